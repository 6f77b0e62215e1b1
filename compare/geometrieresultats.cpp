#include "compare/geometrieresultats.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "platform/formes/formes.h"

namespace {

// The height of a result window's status label for its design lines, in pixels.
int HauteurDessinEtat(const QLabel& label, int lignesDessin) {
  return lignesDessin * label.fontMetrics().lineSpacing() + 2;
}

// The height of the status label at this width: its design lines, or as many as its text
// takes once wrapped.
int HauteurEtat(const QLabel& label, int largeur, int lignesDessin) {
  return std::max(HauteurDessinEtat(label, lignesDessin), label.heightForWidth(largeur));
}

}  // namespace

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

void DonnerMinimumResultats(QWidget& fenetre, int surplus) {
  DonnerMinimumExterieur(fenetre, LargeurMinResultats, HauteurMinResultats + std::max(0, surplus) * TwipsParPixel);
}

bool EtatARedimensionner(const QEvent& evenement, const QLabel& label, int lignesDessin) {
  return evenement.type() == QEvent::LayoutRequest &&
         HauteurEtat(label, label.width(), lignesDessin) != label.height();
}

std::optional<int> TenirEtat(QWidget& fenetre, const QLabel& label, int largeur, int lignesDessin) {
  const int hauteur = HauteurEtat(label, largeur, lignesDessin);
  const QSize avant = fenetre.size();
  DonnerMinimumResultats(fenetre, hauteur - HauteurDessinEtat(label, lignesDessin));
  // Made taller by its minimum, the window was laid out again then.
  if (fenetre.size() != avant) return std::nullopt;
  return hauteur;
}
