/*
 * Centres one frame on the other: an owner at left 100 and 400 wide puts a 200-wide window at 100
 * + 200 / 2 = 200.
 */
#include "platform/formes/centrage.h"

#include <QWidget>

void CentrerSur(QWidget& fenetre, const QWidget& proprietaire) {
  const QRect autour = proprietaire.frameGeometry();
  const QSize taille = fenetre.frameGeometry().size();
  // For a window, move() places the frame.
  fenetre.move(autour.left() + (autour.width() - taille.width()) / 2,
               autour.top() + (autour.height() - taille.height()) / 2);
}
