/*
 * Applies and reads back a result window's saved outer size and state.
 */
#include "compare/geometrieresultats.h"

#include <QWidget>

#include "platform/formes/formes.h"

void MontrerSelonGeometrie(QWidget& fenetre, const GeometrieFenetre& geometrie, QSize interieurDessin) {
  // One missing dimension is enough to drop both.
  if (geometrie.Hauteur <= 0 || geometrie.Largeur <= 0) fenetre.resize(interieurDessin);
  else DonnerTailleExterieure(fenetre, geometrie.Largeur, geometrie.Hauteur);
  if (geometrie.EtatFenetre == 2) fenetre.showMaximized();
  else fenetre.showNormal();
}

GeometrieFenetre LireGeometrie(const QWidget& fenetre) {
  GeometrieFenetre lue;
  // Minimised is tested first, so a maximised window that was then minimised gives 1 and reopens
  // normal.
  lue.EtatFenetre = fenetre.isMinimized() ? 1 : fenetre.isMaximized() ? 2 : 0;
  lue.Hauteur = HauteurExterieureTwips(fenetre);
  lue.Largeur = LargeurExterieureTwips(fenetre);
  return lue;
}
