#include "compare/geometrieresultats.h"

#include <QWidget>

#include "platform/formes/formes.h"

void MontrerSelonGeometrie(QWidget& fenetre, const GeometrieFenetre& geometrie) {
  if (geometrie.Hauteur <= 0 || geometrie.Largeur <= 0)
    fenetre.resize(EnPixels(LargeurDessinResultats), EnPixels(HauteurDessinResultats));
  else DonnerTailleExterieure(fenetre, geometrie.Largeur, geometrie.Hauteur);
  if (geometrie.EtatFenetre == 2) fenetre.showMaximized();
  else fenetre.showNormal();
  fenetre.repaint();
}

void EnregistrerGeometrie(const QWidget& fenetre, const GeometrieFenetre& geometrie) {
  geometrie.EtatFenetre = fenetre.isMinimized() ? 1 : fenetre.isMaximized() ? 2 : 0;
  geometrie.Hauteur = HauteurExterieureTwips(fenetre);
  geometrie.Largeur = LargeurExterieureTwips(fenetre);
}
