#include "lecture/frminfotitre.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "lecture/ecoute.h"
#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"

namespace {

struct PlaceLabel {
  int Index;
  const char* Legende;
  int Haut, Hauteur;
  bool Gras;
};

constexpr int LargeurDessin = 559, HauteurDessin = 253;

constexpr PlaceLabel Places[] = {
    {4, "Titre", 8, 17, true},  {0, "Titre", 24, 33, false},   {5, "Nom du fichier", 64, 17, true},
    {1, "Titre", 80, 65, false}, {6, "Taille", 152, 17, true}, {2, "Titre", 168, 33, false},
    {7, "Nom du CD", 208, 17, true}, {3, "Titre", 224, 33, false},
};

}  // namespace

FrmInfoTitre::FrmInfoTitre(QWidget* proprietaire)
    : QWidget(proprietaire, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("FrmInfoTitre"));
  setWindowTitle(QStringLiteral("Informations sur le titre"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(LargeurDessin, HauteurDessin);
  for (const PlaceLabel& place : Places) {
    auto* label = new QLabel(QString::fromUtf8(place.Legende), this);
    label->setObjectName(QStringLiteral("LabelInfoTitre1(%1)").arg(place.Index));
    label->setGeometry(8, place.Haut, 545, place.Hauteur);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // A title or a path is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont police = label->font();
    police.setBold(place.Gras);
    label->setFont(police);
    // A release over a label reaches the window, which closes.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelInfoTitre1[place.Index] = label;
  }
}

void FrmInfoTitre::Afficher(const InfosTitre& infos, const QWidget& proprietaire, int hauteurTwips) {
  LabelInfoTitre1[0]->setText(infos.Nom);
  LabelInfoTitre1[1]->setText(infos.Chemin);
  LabelInfoTitre1[2]->setText(infos.TexteTaille);
  LabelInfoTitre1[3]->setText(infos.Compilation);
  const auto donnerHauteur = [&] {
    const int cadre = frameGeometry().height() - height();
    setFixedHeight(hauteurTwips > 0 ? std::max(1, hauteurTwips / TwipsParPixel - cadre) : HauteurDessin);
  };
  donnerHauteur();
  // Shown first so that its frame is known when it is cut and centred.
  show();
  donnerHauteur();
  CentrerSur(*this, proprietaire);
  raise();
}

void FrmInfoTitre::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  close();
}
