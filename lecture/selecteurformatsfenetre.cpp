/*
 * Puts the format boxes and arrows on a window and ties them to the selection functions. A left
 * click arrives through the clicked signals, a right press through the event filter, as clicked is
 * not emitted for that button. Both change Etat first, then the widgets are redrawn from it and a
 * signal tells the window. BloquerClicFormat, kept in Etat, separates a redraw from a choice of
 * the user.
 */
#include "lecture/selecteurformatsfenetre.h"

#include <QMouseEvent>

#include "core/demarrage.h"
#include "platform/formes/legendeelidee.h"
#include "platform/formes/nommer.h"

namespace {
const QString BulleFormat =
    QStringLiteral("(Dé)sélectionne ce format audio / clic gauche : ajoute-supprime / Clic droit : un seul-tous");

QPushButton* Fleche(QWidget* fenetre, const QString& nom, QRect place, const char* legende, const char* bulle) {
  auto* bouton = Nommer(new QPushButton(QString::fromLatin1(legende), fenetre), nom, bulle);
  QFont police = bouton->font();
  police.setBold(true);
  bouton->setFont(police);
  bouton->setGeometry(place);
  return bouton;
}
}  // namespace

SelecteurFormats::SelecteurFormats(Etat& etat, QWidget* fenetre, int rangee)
    : QObject(fenetre), etat(etat), rangee(rangee) {
  CommandExtMoins = Fleche(fenetre, NomFlecheMoins, PlaceFlecheMoins, "<",
                           "Clic gauche : format précédent / Clic droit : premier format");
  CommandExtPlus = Fleche(fenetre, NomFlechePlus, PlaceFlechePlus, ">",
                          "Clic gauche : format suivant / Clic droit : dernier format");
  CommandExtMoins->setEnabled(false);
  for (int i = 0; i < NombreBoitesFormats; ++i) {
    auto* boite = new CaseElidee(fenetre);
    boite->setObjectName(NomBoiteFormat(i));
    boite->setToolTip(BulleFormat);
    boite->setGeometry(PlaceBoiteFormat(i));
    boite->installEventFilter(this);
    // clicked comes from the user or from click(), not from setChecked, so a redraw does not enter
    // here by itself.
    connect(boite, &QCheckBox::clicked, this, [this, i] { CheckFormat_Click(i); });
    CheckFormat[i] = boite;
  }
  CommandExtMoins->installEventFilter(this);
  CommandExtPlus->installEventFilter(this);
  connect(CommandExtMoins, &QPushButton::clicked, this, [this] { Fleches(FormatPrecedent(this->etat)); });
  connect(CommandExtPlus, &QPushButton::clicked, this, [this] { Fleches(FormatSuivant(this->etat)); });
}

void SelecteurFormats::AfficherFormats() {
  // While this is 1, ClicFormat writes nothing and returns false, so the ticks set below emit no
  // SelectionModifiee.
  etat.BloquerClicFormat = 1;
  MontrerFormats();
  etat.BloquerClicFormat = 0;
}

void SelecteurFormats::MontrerFormats() {
  const std::vector<BoiteFormat> boites = BoitesFormats(etat, rangee);
  for (size_t i = 0; i < boites.size(); ++i) {
    CheckFormat[i]->setText(boites[i].Legende);
    if (CheckFormat[i]->isChecked() != boites[i].Coche) {
      CheckFormat[i]->setChecked(boites[i].Coche);
      // Called by hand because setChecked emits no clicked. Unblocked, it writes back the value
      // just read and emits SelectionModifiee for each box whose tick changed.
      CheckFormat_Click(static_cast<int>(i));
    }
  }
}

void SelecteurFormats::CheckFormat_Click(int boite) {
  if (ClicFormat(etat, rangee, boite, CheckFormat[boite]->isChecked())) emit SelectionModifiee();
}

void SelecteurFormats::CheckFormat_AppuiDroit(int boite) {
  // The right press has not toggled the box, so isChecked still gives the tick the user saw.
  AppuiDroitFormat(etat, rangee, boite, CheckFormat[boite]->isChecked());
  AfficherFormats();
  CheckFormat[boite]->setFocus();
  emit SelectionModifiee();
}

void SelecteurFormats::Fleches(const EtatFleches& fleches) {
  etat.BloquerClicFormat = 1;
  CommandExtMoins->setEnabled(fleches.MoinsActif);
  CommandExtPlus->setEnabled(fleches.PlusActif);
  // Also sets BloquerClicFormat back to 0, so the signal below is emitted with clicks accepted
  // again.
  AfficherFormats();
  emit LegendesChangees();
}

bool SelecteurFormats::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() != QEvent::MouseButtonPress ||
      static_cast<QMouseEvent*>(evenement)->button() != Qt::RightButton)
    return false;
  auto* bouton = qobject_cast<QAbstractButton*>(objet);
  if (!bouton || !bouton->isEnabled()) return false;
  if (bouton == CommandExtMoins) Fleches(PremierFormat(etat));
  else if (bouton == CommandExtPlus) Fleches(DernierFormatVisible(etat));
  else
    for (int i = 0; i < NombreBoitesFormats; ++i)
      if (bouton == CheckFormat[i]) CheckFormat_AppuiDroit(i);
  // The press stops here and does not reach the button's own handling.
  return true;
}
