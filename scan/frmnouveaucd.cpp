/*
 * Builds the dialog that takes a CD name and a source drive, and guards its closing while a
 * cataloguing runs. The constructor creates the widgets, lists the drives, then sizes and centres
 * the window; LegendesRescan may afterwards swap the captions and size it again. Cancel and Escape
 * both lead to close(), so closeEvent is the one place that clears NouveauCDOuvert and emits
 * Dechargee. The flag set by Occuper blocks that path until it is cleared. OK is only enabled or
 * disabled here: no slot of this class is connected to it.
 */
#include "scan/frmnouveaucd.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/demarrage.h"
#include "platform/formes/bouton.h"
#include "platform/formes/cadretexte.h"
#include "platform/formes/centrage.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "platform/formes/textefixe.h"
#include "scan/lecteurslist.h"
#include "scan/listerfichiers.h"
#include "tags/texte.h"

namespace {

constexpr int LongueurMaxNomCD = 49;
// The nine characters Windows refuses in a file name.
const QString RefusesNomCD = QStringLiteral("\\/:*?<>|\"");
constexpr int LargeurTextes = 380;

}  // namespace

FrmNouveauCD::FrmNouveauCD(Etat& etat, QWidget& principale)
    : QDialog(nullptr, DialogueFixe),
      etat(etat),
      principale(&principale) {
  setObjectName(QStringLiteral("FrmNouveauCD"));
  setWindowTitle(QStringLiteral("Nouveau CD musical"));

  const CadreTexte nom = CadreAvecTexte(this, "FrameNom", "Nom du CD", "LabelNouveauNom",
                                        "Donnez un nom à la liste de morceaux du lecteur source", LargeurTextes);
  FrameNom = nom.Cadre;
  LabelNouveauNom = nom.Texte;
  TextNouveau =
      Nommer(new QLineEdit(FrameNom), "TextNouveau", "Entrez ici le nom du CD à afficher sous Tunevault Audio");
  TextNouveau->setValidator(new FiltreSaisie(TextNouveau, RefusesNomCD, {}, {}, LongueurMaxNomCD));
  TextNouveau->setMaxLength(LongueurMaxNomCD);
  nom.Pile->addWidget(TextNouveau);

  const CadreTexte source = CadreAvecTexte(this, "FrameNouveauDrive", "Source", "LabelNouveauDrive",
                                           TexteChoixLecteur, LargeurTextes);
  FrameNouveauDrive = source.Cadre;
  LabelNouveauDrive = source.Texte;
  DriveNouveau = Nommer(new ListeLecteurs(FrameNouveauDrive), "DriveNouveau",
                       "Lecteur source contenant les fichiers à mémoriser");
  source.Pile->addWidget(DriveNouveau);

  Label1 = TexteFixe(this, "Label1",
                     "Tunevault Audio va scanner votre lecteur source et faire une liste de tous les fichiers "
                     "musicaux s'y trouvant (.MP3, .XM,...).",
                     LargeurTextes);
  LabelPatientez = Nommer(new QLabel(TexteLecture, this), "LabelPatientez");
  BarreProgression = Nommer(new QProgressBar(this), "BarreProgression");
  // Progress is given as a percentage, from 0 to 100.
  BarreProgression->setRange(0, 100);
  BarreProgression->setTextVisible(false);
  BarreProgression->setFixedWidth(100);
  // The wait text and the bar keep their place while hidden, so the window never resizes.
  for (QWidget* attente : std::initializer_list<QWidget*>{LabelPatientez, BarreProgression}) {
    GarderPlace(attente);
    attente->hide();
  }

  CommandNouveauOK = Bouton(this, "CommandNouveauOK", "OK", "Démarrer le scan du CD");
  CommandNouveauAnnuler = Bouton(this, "CommandNouveauAnnuler", "Annuler", "Revient à l'écran principal");
  // Enter presses OK, but only while it is visible and enabled: an empty name or a running
  // cataloguing makes the key do nothing.
  CommandNouveauOK->setDefault(true);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FrameNom);
  disposition->addWidget(FrameNouveauDrive);
  disposition->addWidget(Label1);
  auto* attente = new QHBoxLayout;
  attente->addWidget(LabelPatientez, 1);
  attente->addWidget(BarreProgression);
  disposition->addLayout(attente);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(CommandNouveauOK);
  boutons->addWidget(CommandNouveauAnnuler);
  disposition->addLayout(boutons);

  connect(TextNouveau, &QLineEdit::textChanged, this, &FrmNouveauCD::TextNouveau_Change);
  connect(CommandNouveauAnnuler, &QPushButton::clicked, this, &FrmNouveauCD::CommandNouveauAnnuler_Click);

  // What the window shows as it opens.
  if (etat.Fso) DriveNouveau->Remplir(*etat.Fso);
  // The box starts empty and has emitted no textChanged, so the slot is called by hand to give OK
  // its first state.
  TextNouveau_Change();
  Ajuster();
  // Kept above the main window without being its child.
  winId();
  // A widget has no window handle until its native window exists; winId() creates it, so it must
  // come first. If the main window has no handle yet, no link is made.
  if (principale.windowHandle()) windowHandle()->setTransientParent(principale.windowHandle());
}

void FrmNouveauCD::LegendesRescan() {
  setWindowTitle(QStringLiteral("Re-scanner CD musical"));
  Label1->setText(QStringLiteral("Tunevault Audio va re-scanner votre lecteur source et mettre à jour la liste de "
                                 "tous les fichiers musicaux s'y trouvant."));
  LabelNouveauDrive->setText(
      QStringLiteral("Lecteur à re-scanner. Le CD doit être inséré dans ce lecteur si le support est de type CD"));
  LabelNouveauNom->setText(QStringLiteral("Nom du CD à re-scanner. La liste portant ce nom va être mise à jour"));
  // The longer captions may take more lines.
  Ajuster();
}

void FrmNouveauCD::Ajuster() {
  // A frame not shown yet does not pass its labels' new heights up by itself.
  for (QGroupBox* cadre : {FrameNom, FrameNouveauDrive}) cadre->updateGeometry();
  // The fixed size is both minimum and maximum, so it must be computed again whenever the captions
  // change. Centring comes after it because it depends on the new size.
  setFixedSize(sizeHint());
  // The pointer is null once the main window has been destroyed; the dialog is then left where it
  // is.
  if (principale) CentrerSur(*this, *principale);
}

// The flag goes up before the buttons are hidden and the window repainted, and every close request
// tests it. The caller must pass false when the work ends, or the window stays impossible to
// close.
void FrmNouveauCD::Occuper(bool oui) {
  occupee = oui;
  CommandNouveauOK->setVisible(!oui);
  CommandNouveauAnnuler->setVisible(!oui);
  // Shown at once: the cataloguing that follows paints only at its progress points.
  if (oui) repaint();
}

void FrmNouveauCD::TextNouveau_Change() {
  // Runs at each change of the text: a name that SansEspaces reduces to nothing keeps OK disabled.
  CommandNouveauOK->setEnabled(!SansEspaces(TextNouveau->text()).isEmpty());
}

void FrmNouveauCD::CommandNouveauAnnuler_Click() { close(); }

// QDialog::reject would hide the window without a close event, leaving NouveauCDOuvert set and
// Dechargee unsent. Going through close() avoids that.
void FrmNouveauCD::reject() {
  if (!occupee) CommandNouveauAnnuler_Click();
}

void FrmNouveauCD::closeEvent(QCloseEvent* evenement) {
  // The cataloguing lets events run: a close request must wait for its end.
  if (occupee) {
    evenement->ignore();
    return;
  }
  // The state is cleared before the signal, so a slot of Dechargee already sees the window as
  // closed. QDialog::closeEvent is not called: it would call reject(), which leads back to
  // close().
  etat.NouveauCDOuvert = 0;
  evenement->accept();
  emit Dechargee();
}
