#include "compare/geometrieresultats.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <algorithm>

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

int HauteurDessinEtat(const QLabel& label, int lignesDessin) {
  return lignesDessin * label.fontMetrics().lineSpacing() + 2;
}

int HauteurEtat(const QLabel& label, int largeur, int lignesDessin) {
  return std::max(HauteurDessinEtat(label, lignesDessin), label.heightForWidth(largeur));
}

void DonnerMinimumResultats(QWidget& fenetre, int surplus) {
  DonnerMinimumExterieur(fenetre, LargeurMinResultats, HauteurMinResultats + std::max(0, surplus) * TwipsParPixel);
}

bool EtatARedimensionner(const QEvent& evenement, const QLabel& label, int lignesDessin) {
  return evenement.type() == QEvent::LayoutRequest &&
         HauteurEtat(label, label.width(), lignesDessin) != label.height();
}
