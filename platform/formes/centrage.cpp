/*
 * Centres one window on another by computing an outer corner, then placing the window according to
 * whether it has been created.
 */
#include "platform/formes/centrage.h"

#include <QWidget>

#include "platform/formes/formes.h"
#include "platform/formes/suivifenetre.h"

void CentrerSur(QWidget& fenetre, const QWidget& proprietaire) {
  const QMargins cadreAutour = CadreFenetre(proprietaire);
  QMargins cadre = CadreFenetre(fenetre);
  if (cadre.isNull() && fenetre.isVisible()) cadre = cadreAutour;
  const QRect autour = proprietaire.geometry().marginsAdded(cadreAutour);
  const QSize taille = fenetre.size().grownBy(cadre);
  // An owner at left 100, 800 wide, and a window 300 wide: 100 + 500 / 2 = 350.
  const QPoint coin(autour.left() + (autour.width() - taille.width()) / 2,
                    autour.top() + (autour.height() - taille.height()) / 2);
  // Not made yet: Qt places it from this corner when it makes it.
  if (!fenetre.testAttribute(Qt::WA_WState_Created)) fenetre.move(coin);
  else PlacerInterieur(fenetre, coin + QPoint(cadre.left(), cadre.top()));
}
