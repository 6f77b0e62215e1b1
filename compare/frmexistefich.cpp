/*
 * Asks for a new file name when the wanted one is taken, and does not return without an answer.
 * DemanderNomExistant creates the window, fills it through Preparer and waits in Demander. Each
 * edit re-evaluates the name with NomFichierSimple to enable or disable both buttons, and Repondre
 * checks it once more before storing the answer. That stored `reponse` is what ends the wait, so
 * closing or Escape cannot stand in for a choice.
 */
#include "compare/frmexistefich.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compare/copiecd.h"
#include "platform/formes/bouton.h"
#include "platform/formes/centrage.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "platform/formes/textefixe.h"

namespace {

// Characters handed to the input filter of the new name. Names such as "." or an empty one contain
// none of them, so NomFichierSimple is still needed.
const QString RefusesNomFichier = QStringLiteral("\\/:*?<>|\"");
constexpr int LargeurTexte = 480;

}  // namespace

FrmExisteFich::FrmExisteFich(QWidget& proprietaire)
    : QDialog(&proprietaire, DialogueSansFermeture), proprietaire(proprietaire) {
  setObjectName(QStringLiteral("FrmExisteFich"));
  setWindowTitle(QStringLiteral("Impossible de copier / Fichier Existant"));
  setModal(true);
  LabelExistefich = TexteFixe(this, "LabelExistefich",
                              "Le fichier à copier existe déjà sur le disque. Veuillez donner un autre nom au "
                              "fichier pour le copier sans effacer le fichier existant.",
                              LargeurTexte);
  LabelAncien = Nommer(new QLabel(QStringLiteral("Ancien nom de fichier"), this), "LabelAncien");
  TextAncienNom = Nommer(new QLineEdit(this), "TextAncienNom",
                         "Un fichier portant ce nom existe déjà à l'emplacement où la copie doit s'effectuer");
  TextAncienNom->setEnabled(false);
  LabelNouveauNom = Nommer(new QLabel(QStringLiteral("Nouveau nom de fichier"), this), "LabelNouveauNom");
  TextNouveauNom =
      Nommer(new QLineEdit(this), "TextNouveauNom", "Entrez ici le nouveau nom que doit avoir ce fichier");
  TextNouveauNom->setValidator(new FiltreSaisie(TextNouveauNom, RefusesNomFichier));
  CommandOK =
      Bouton(this, "CommandOK", "Copier en changeant le nom", "Continue la copie en changeant le nom du fichier");
  Command1 =
      Bouton(this, "Command1", "Changer le nom automatiquement pour tous les fichiers existants déjà",
             "Ne plus afficher cette fenêtre, changer le nom automatiquement de tous les fichiers posant ce problème");
  CommandOK->setDefault(true);
  CommandOK->setAutoDefault(true);
  // With autoDefault off, Return pressed while this button has the focus goes to the default
  // CommandOK, so renaming all later files takes a deliberate click or Space.
  Command1->setAutoDefault(false);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(LabelExistefich);
  auto* noms = new QGridLayout;
  noms->addWidget(LabelAncien, 0, 0);
  noms->addWidget(TextAncienNom, 0, 1);
  noms->addWidget(LabelNouveauNom, 1, 0);
  noms->addWidget(TextNouveauNom, 1, 1);
  disposition->addLayout(noms);
  disposition->addWidget(CommandOK);
  disposition->addWidget(Command1);
  setFixedSize(sizeHint());

  connect(TextNouveauNom, &QLineEdit::textChanged, this, &FrmExisteFich::TextNouveauNom_Change);
  connect(CommandOK, &QPushButton::clicked, this, &FrmExisteFich::CommandOK_Click);
  connect(Command1, &QPushButton::clicked, this, &FrmExisteFich::Command1_Click);
  // The box is still empty, so this starts with both buttons disabled.
  TextNouveauNom_Change();
}

void FrmExisteFich::Preparer(const QString& ancien, const QString& propose) {
  TextAncienNom->setText(ancien);
  TextNouveauNom->setText(propose);
  // Called directly because setText emits textChanged only when the text differs from what the box
  // held.
  TextNouveauNom_Change();
  reponse.reset();
}

Utilisateur::ReponseNomExistant FrmExisteFich::Demander() {
  // Clears an earlier answer, which would otherwise end the loop below before the window was
  // shown.
  reponse.reset();
  CentrerSur(*this, proprietaire);
  TextNouveauNom->setFocus();
  TextNouveauNom->selectAll();
  while (!reponse) exec();
  return *reponse;
}

void FrmExisteFich::TextNouveauNom_Change() {
  // The trimmed text is judged, as it is what Repondre returns: " a.mp3 " passes as "a.mp3", and
  // spaces alone are refused.
  const bool permis = NomFichierSimple(TextNouveauNom->text().trimmed());
  CommandOK->setEnabled(permis);
  Command1->setEnabled(permis);
}

void FrmExisteFich::CommandOK_Click() { Repondre(Utilisateur::ChoixNomExistant::Renommer); }
// The name typed still applies to the present file; the choice concerns the clashes after it.
void FrmExisteFich::Command1_Click() { Repondre(Utilisateur::ChoixNomExistant::RenommerTous); }

void FrmExisteFich::Repondre(Utilisateur::ChoixNomExistant choix) {
  // Return reaches the default button even while it is disabled.
  if (!NomFichierSimple(TextNouveauNom->text().trimmed())) return;
  // Stored before accept(), which ends exec(): Demander then finds the answer and leaves its loop.
  reponse = Utilisateur::ReponseNomExistant{choix, TextNouveauNom->text().trimmed()};
  QDialog::accept();
}

void FrmExisteFich::closeEvent(QCloseEvent* evenement) { evenement->ignore(); }

// Escape does nothing: the window has no cancel button.
void FrmExisteFich::reject() {}

Utilisateur::ReponseNomExistant DemanderNomExistant(QWidget& proprietaire, const QString& ancien,
                                                    const QString& propose) {
  // A new window for each question, so no text or answer carries over; the answer is returned by
  // value and outlives it.
  FrmExisteFich fenetre(proprietaire);
  fenetre.Preparer(ancien, propose);
  return fenetre.Demander();
}
