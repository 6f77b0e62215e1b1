#include "lecture/frminfotitre.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "lecture/ecoute.h"
#include "lecture/texteproprietes.h"
#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"
#include "platform/formes/texteajuste.h"

namespace {

using PlaceLabel = FrmInfoTitre::PlaceLabel;

constexpr int LargeurDessin = 559, HauteurDessin = 253;
// How long after it is shown the window manager may still place the window.
constexpr qint64 PlacementFenetre = 1000;  // ms

constexpr PlaceLabel Places[] = {
    {4, "Titre", 8, 17, true},  {0, "Titre", 24, 33, false},   {5, "Nom du fichier", 64, 17, true},
    {1, "Titre", 80, 65, false}, {6, "Taille", 152, 17, true}, {2, "Titre", 168, 33, false},
    {7, "Nom du CD", 208, 17, true}, {3, "Titre", 224, 33, false},
};
// The duration and the quality come under the size, one line each, headed as the others; the
// CD name moves down by what they take.
constexpr int HautProprietes = 208;
constexpr PlaceLabel PlacesProprietes[] = {{10, "Durée", 0, 17, true}, {8, "Titre", 0, 17, false},
                                           {11, "Qualité", 0, 17, true}, {9, "Titre", 0, 17, false}};
// From a heading's bottom to its value's top, and from a value's bottom to the next heading.
constexpr int SousTitre = -1, EntreLignes = 7;

}  // namespace

FrmInfoTitre::FrmInfoTitre(QWidget* proprietaire)
    : QWidget(proprietaire, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("FrmInfoTitre"));
  setWindowTitle(QStringLiteral("Informations sur le titre"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  QFont gras = font();
  gras.setBold(true);
  // Each line as high as its font needs, never less than the design's.
  const int ligneTitre = std::max(17, QFontMetrics(gras).height()), ligneValeur = std::max(17, fontMetrics().height());
  int haut = HautProprietes;
  for (PlaceLabel place : PlacesProprietes) {
    place.Haut = haut;
    place.Hauteur = place.Gras ? ligneTitre : ligneValeur;
    haut += place.Hauteur + (place.Gras ? SousTitre : EntreLignes);
    places.push_back(place);
  }
  ajoutProprietes = haut - HautProprietes;
  for (PlaceLabel place : Places) {
    if (place.Haut >= HautProprietes) place.Haut += ajoutProprietes;
    places.push_back(place);
  }
  setFixedSize(LargeurDessin, HauteurDessin + ajoutProprietes);
  for (const PlaceLabel& place : places) {
    auto* label = new QLabel(QString::fromUtf8(place.Legende), this);
    label->setObjectName(QStringLiteral("LabelInfoTitre1(%1)").arg(place.Index));
    label->setGeometry(8, place.Haut, 545, place.Hauteur);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Its rows are made whole by Disposer.
    label->setWordWrap(!place.Gras);
    // A title or a path is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont police = label->font();
    police.setBold(place.Gras);
    label->setFont(police);
    // A release over a label reaches the window, which closes.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelInfoTitre1[place.Index] = label;
  }
  // Framed some time after it is shown: cut and centred again with its frame.
  QuandEncadree(*this, [this] {
      if (!isVisible()) return;
    DonnerHauteur();
    Disposer();
    if (ouvreur) CentrerSur(*this, *ouvreur);
  });
}

void FrmInfoTitre::Afficher(const InfosTitre& infos, const QWidget& proprietaire, int hauteurTwips) {
  valeurs = {infos.Nom, infos.Chemin, infos.TexteTaille, infos.Compilation};
  valeurs[8] = TexteDuree(infos.Proprietes.DureeMs);
  valeurs[9] = TexteQualite(infos.Proprietes);
  ouvreur = &proprietaire;
  hauteurDemandee = hauteurTwips;
  depuisAffichage.start();
  DonnerHauteur();
  Disposer();
  show();
  DonnerHauteur();
  Disposer();
  CentrerSur(*this, proprietaire);
  raise();
}

void FrmInfoTitre::DonnerHauteur() {
  const QMargins cadre = CadreFenetre(*this);
  // A height asked for was the design's: the lines of the properties add theirs to it, and
  // they show whole however much of it the frame takes.
  setFixedHeight(hauteurDemandee > 0
                     ? std::max(HautProprietes + ajoutProprietes,
                                hauteurDemandee / TwipsParPixel - cadre.top() - cadre.bottom() + ajoutProprietes)
                     : HauteurDessin + ajoutProprietes);
}

void FrmInfoTitre::Disposer() {
  for (const PlaceLabel& place : places) {
    QLabel* label = LabelInfoTitre1[place.Index];
    const QString texte = place.Gras ? QString::fromUtf8(place.Legende) : valeurs[place.Index];
    // What the window leaves of the label; a heading is one line, whatever its design height.
    const int bas = place.Gras ? height() : std::min(height(), place.Haut + place.Hauteur);
    const QSize visible(label->contentsRect().width(), bas - place.Haut);
    const TexteAjuste ajuste = AjusterTexte(texte, label->font(), visible.expandedTo({0, 0}), int(label->alignment()));
    // A heading is shown whole or not at all; a value in its whole lines, all of it in the tooltip.
    label->setText(ajuste.Texte);
    label->setToolTip(ajuste.Coupe && !place.Gras ? texte : QString());
    label->setVisible(!ajuste.Texte.isEmpty() && !(place.Gras && ajuste.Coupe));
  }
}

void FrmInfoTitre::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // A shown window gets the height it is given some time later.
  if (!isVisible()) return;
  Disposer();
  if (ouvreur) CentrerSur(*this, *ouvreur);
}

void FrmInfoTitre::moveEvent(QMoveEvent* evenement) {
  QWidget::moveEvent(evenement);
  // The window manager may place it its own way once it has framed it.
  if (isVisible() && ouvreur && depuisAffichage.isValid() && depuisAffichage.elapsed() < PlacementFenetre)
    CentrerSur(*this, *ouvreur);
}

void FrmInfoTitre::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  close();
}
