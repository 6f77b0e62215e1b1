/*
 * Builds the modal window that collects the settings of a CD copy and exchanges them with the
 * shared Etat. Demander drives a session: it marks the copy as abandoned, has Remplir load the
 * controls from Etat, then runs the dialog. Until OK is pressed, choices live in the controls;
 * ComCopierOK_Click then writes them to Etat and clears Abandon, which Demander reads as its
 * result. The destination combo and the folder tree must agree, so changes of drive go through
 * handlers that remember in lecteurMontre the last drive opened and return to a usable one after a
 * failure.
 */
#include "compare/frmcdcopy.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "compare/arbredossiers.h"
#include "compare/filtrecopie.h"
#include "core/demarrage.h"
#include "core/reessai.h"
#include "lecture/selecteurformatsfenetre.h"
#include "platform/formes/bouton.h"
#include "platform/formes/cadretexte.h"
#include "platform/formes/centrage.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "platform/formes/textefixe.h"
#include "platform/formes/utilisateurfenetre.h"
#include "scan/lecteurslist.h"

namespace {

constexpr int LargeurGauche = 440;
constexpr int LargeurDroite = 280;
constexpr int HauteurArbre = 230;

// Legende is a radio button's caption and Bulle its tooltip, both UTF-8 and decoded with fromUtf8
// in the constructor.
struct Option {
  const char* Legende;
  const char* Bulle;
};
// The order carries meaning: entries 0 to 2 go to Frame1 and 3 to 5 to Frame2, and the rank inside
// its group is the number stored in OptionIgnorer or OptionDoublons. Moving an entry changes what
// a saved option selects.
const std::array<Option, 6> Options = {{
    {"Copier tous les fichiers musicaux", "Ne tient pas compte des fichiers déjà catalogués par Tunevault Audio"},
    {"Ignorer les fichiers dont le titre est déjà mémorisé",
     "Les morceaux déjà catalogués par Tunevault Audio sont ignorés"},
    {"Ignorer les fichiers dont le titre et sa taille sont déjà mémorisés",
     "Les morceaux déjà catalogués par Tunevault Audio sont ignorés seulement si leurs tailles sont similaires"},
    {"Copier tous les fichiers", "Ne tient pas compte des fichiers présents plusieurs fois sur le CD source"},
    {"Copier une seule fois les fichiers dont le titre est le même",
     "Si plusieurs morceaux portent le même nom sur le CD source, un seul est copié"},
    {"Copier une seule fois les fichiers dont le titre et sa taille sont les mêmes",
     "Si plusieurs morceaux portent le même nom sur le CD source et que leurs tailles sont similaires, un seul est "
     "copié"},
}};

}  // namespace

// The window owns a UtilisateurFenetre when the caller gives no Utilisateur. The reference
// `utilisateur` binds to *boites in that case, so boites must stay declared before it in the
// class: members are initialised in declaration order.
FrmCDcopy::FrmCDcopy(Etat& etat, QWidget& principale, Utilisateur* utilisateurDonne)
    : QDialog(&principale, DialogueFixe),
      etat(etat),
      principale(principale),
      boites(utilisateurDonne ? nullptr : std::make_unique<UtilisateurFenetre>()),
      utilisateur(utilisateurDonne ? *utilisateurDonne : *boites) {
  setObjectName(QStringLiteral("FrmCDcopy"));
  setWindowTitle(QStringLiteral("Copie de CD musical vers le disque dur"));
  if (boites) boites->ChoisirProprietaire(this);

  const CadreTexte source =
      CadreAvecTexte(this, "FrameSource", "Source", "LabelSource", TexteChoixLecteur, LargeurGauche - 20);
  FrameSource = source.Cadre;
  LabelSource = source.Texte;
  DriveSource =
      Nommer(new ListeLecteurs(FrameSource), "DriveSource", "Lecteur source contenant les fichiers à copier");
  source.Pile->addWidget(DriveSource);

  const CadreTexte destination =
      CadreAvecTexte(this, "FrameDestin", "Destination", "LabelDestin",
                     "Sélectionnez le chemin de destination où seront copiés les fichiers musicaux du lecteur source",
                     LargeurDroite - 20);
  FrameDestin = destination.Cadre;
  LabelDestin = destination.Texte;
  Drivedestin = Nommer(new ListeLecteurs(FrameDestin), "Drivedestin",
                       "Lecteur destination où doivent être copiés les fichiers");
  DirDestin = Nommer(new ArbreDossiers(FrameDestin), "DirDestin", "Chemin où doivent être copiés les fichiers");
  DirDestin->setFixedHeight(HauteurArbre);
  // Without a file service the tree gets none, and Remplir likewise skips both drive lists.
  if (etat.Fso) DirDestin->ChoisirService(*etat.Fso);
  destination.Pile->addWidget(Drivedestin);
  destination.Pile->addWidget(DirDestin, 1);

  // Each frame is its own group: one button chosen in each.
  Frame1 = Nommer(new QGroupBox(QStringLiteral("Fichiers à copier"), this), "Frame1");
  Frame2 = Nommer(new QGroupBox(QStringLiteral("Titres en double sur Source"), this), "Frame2");
  auto* groupe1 = new QVBoxLayout(Frame1);
  auto* groupe2 = new QVBoxLayout(Frame2);
  // The index maps straight to the stored option: button 1 stands for OptionIgnorer = 1, button 4
  // for OptionDoublons = 1 (4 - 3).
  for (int i = 0; i < 6; ++i) {
    QGroupBox* cadre = i < 3 ? Frame1 : Frame2;
    auto* bouton = new QRadioButton(QString::fromUtf8(Options[i].Legende), cadre);
    bouton->setObjectName(QStringLiteral("OptionCopier(%1)").arg(i));
    bouton->setToolTip(QString::fromUtf8(Options[i].Bulle));
    (i < 3 ? groupe1 : groupe2)->addWidget(bouton);
    OptionCopier[i] = bouton;
  }

  FrameType = Nommer(new QGroupBox(QStringLiteral("Type de fichiers à copier"), this), "FrameType");
  Formats = new SelecteurFormats(etat, FrameType, 1);
  auto* types = new QHBoxLayout(FrameType);
  types->addWidget(Formats->CommandExtMoins);
  // Hidden boxes and arrows keep their place, so the window keeps its size whatever the table.
  for (QCheckBox* boite : Formats->CheckFormat) {
    GarderPlace(boite);
    types->addWidget(boite);
  }
  types->addWidget(Formats->CommandExtPlus);
  for (QPushButton* fleche : {Formats->CommandExtMoins, Formats->CommandExtPlus}) {
    GarderPlace(fleche);
    fleche->setFixedWidth(24);
  }

  CheckRepert = Nommer(new QCheckBox(QStringLiteral("Ne pas créer les répertoires lors de la copie"), this),
                       "CheckRepert",
                       "Décochée : recréer l'arborescence d'origine lors de la copie / cochée : copier juste les "
                       "fichiers");
  Label1 = Nommer(new QLabel(QStringLiteral("Rechercher"), this), "Label1");
  TextCopy = Nommer(new QLineEdit(this), "TextCopy",
                    "Texte à trouver (sur le nom du morceau ou le chemin du fichier) pour que le fichier soit copié");
  // The box already shows what FiltreCopie keeps: a double quote, typed or pasted, becomes an
  // apostrophe; line breaks are dropped.
  TextCopy->setValidator(new FiltreSaisie(TextCopy, {}, GuillemetFiltre, RemplacantGuillemetFiltre));
  ComCopierOK = Bouton(this, "ComCopierOK", "OK", "Passe à l'étape suivante");
  CommandAnnuler = Bouton(this, "CommandAnnuler", "Annuler", "Revient à l'écran principal");
  ComCopierOK->setDefault(true);

  auto* disposition = new QGridLayout(this);
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(FrameSource);
  gauche->addWidget(Frame1);
  gauche->addWidget(Frame2);
  gauche->addStretch(1);
  disposition->addLayout(gauche, 0, 0);
  disposition->addWidget(FrameDestin, 0, 1);
  disposition->addWidget(FrameType, 1, 0, 1, 2);
  disposition->addWidget(CheckRepert, 2, 0, 1, 2);
  auto* recherche = new QHBoxLayout;
  recherche->addWidget(Label1);
  recherche->addWidget(TextCopy, 1);
  disposition->addLayout(recherche, 3, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(ComCopierOK);
  boutons->addWidget(CommandAnnuler);
  disposition->addLayout(boutons, 4, 0, 1, 2);
  // Taken once the whole layout is in place, since the size hint is computed from it.
  setFixedSize(sizeHint());

  // DriveSource has no handler: its choice is simply read when OK is pressed. The destination
  // needs one because the folder tree has to follow it.
  connect(Drivedestin, &QComboBox::currentIndexChanged, this, &FrmCDcopy::Drivedestin_Change);
  connect(ComCopierOK, &QPushButton::clicked, this, &FrmCDcopy::ComCopierOK_Click);
  connect(CommandAnnuler, &QPushButton::clicked, this, &FrmCDcopy::CommandAnnuler_Click);
}

// Defined here, where UtilisateurFenetre is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
FrmCDcopy::~FrmCDcopy() = default;

void FrmCDcopy::Remplir() {
  // Values above 2 fall back to the last button of the group, which keeps the index inside the
  // array: OptionIgnorer = 7 checks button 2, OptionDoublons = 7 checks button 5.
  OptionCopier[std::min<int>(etat.OptionIgnorer, 2)]->setChecked(true);
  OptionCopier[3 + std::min<int>(etat.OptionDoublons, 2)]->setChecked(true);
  CheckRepert->setChecked(etat.SansRepertoires != 0);
  if (etat.Fso) {
    DriveSource->Remplir(*etat.Fso);
    DriveSource->ChoisirLecteur(etat.LecteurCD);
    // Filling the list changes its current index, which would run Drivedestin_Change and could
    // question the user about a drive nobody picked. ChoisirDestination opens the drive afterwards
    // without asking.
    const QSignalBlocker sansChangement(Drivedestin);
    Drivedestin->Remplir(*etat.Fso);
  }
  ChoisirDestination(etat.LecteurDestination);
  // Must follow the choice of drive, because opening a drive shows its root.
  if (!etat.DossierDestination.isEmpty()) DirDestin->ChoisirDossier(etat.DossierDestination);
  RemplirFormats();
}

void FrmCDcopy::ChoisirDestination(const QString& sauve) {
  // The saved drive, else the program's own drive, else the first drive that can be read.
  QStringList candidats;
  // Candidates are tried in order of preference. The same drive may appear twice, which costs a
  // second attempt at most.
  if (!sauve.isEmpty()) candidats << sauve;
  if (etat.Fso)
    if (const std::optional<QString> appli = etat.Fso->CheminLecteur(etat.CheminAppli)) candidats << appli->left(2);
  for (int i = 0; i < Drivedestin->count(); ++i) candidats << Drivedestin->itemText(i);
  for (const QString& candidat : candidats) {
    const QSignalBlocker sansChangement(Drivedestin);
    // The combo is moved first because EssayerLecteur records its current text; a drive that is
    // not in the list is passed over, and one that cannot be opened leads to the next candidate.
    if (!Drivedestin->ChoisirLecteur(candidat)) continue;
    if (EssayerLecteur(candidat)) return;
  }
}

// Expects the drive to be selected in Drivedestin already, as lecteurMontre takes the combo's
// text, not the argument. On failure lecteurMontre keeps its former value.
bool FrmCDcopy::EssayerLecteur(const QString& lecteur) {
  try {
    DirDestin->OuvrirLecteur(lecteur);
  } catch (const ErreurES&) {
    return false;
  }
  lecteurMontre = Drivedestin->currentText();
  return true;
}

void FrmCDcopy::RemplirFormats() {
  const int dernier = etat.Formats.DernierFormat;
  // DernierFormat is an index, not a count: with 2 there, boxes 0, 1 and 2 are shown, as far as
  // there are boxes.
  for (int i = 0; i < NombreBoitesFormats; ++i) Formats->CheckFormat[i]->setVisible(i <= dernier);
  // The arrows are there only when there are more formats than boxes.
  const bool fleches = dernier >= NombreBoitesFormats;
  Formats->CommandExtMoins->setVisible(fleches);
  Formats->CommandExtPlus->setVisible(fleches);
  Formats->CommandExtMoins->setEnabled(etat.DecalageFormats > 0);
  // The last useful offset puts the final format in the final box. With N boxes and a last index
  // of N + 2, that is N + 2 - (N - 1) = 3, so the arrow is enabled at offsets 0 to 2 and disabled
  // at 3.
  Formats->CommandExtPlus->setEnabled(fleches && etat.DecalageFormats < dernier - (NombreBoitesFormats - 1));
  Formats->AfficherFormats();
}

bool FrmCDcopy::Demander() {
  const int decalage = etat.DecalageFormats;
  etat.DecalageFormats = 0;
  // Set before the window opens, so that leaving it other than by OK counts as a refusal.
  etat.Abandon = 1;
  Remplir();
  CentrerSur(*this, principale);
  exec();
  principale.update();
  etat.DecalageFormats = decalage;
  return etat.Abandon == 0;
}

void FrmCDcopy::Drivedestin_Change() {
  const QString choisi = Drivedestin->currentText();
  // The combo has no text when nothing is selected, for instance with an empty list.
  if (choisi.isEmpty()) return;
  // Unlike EssayerLecteur, this goes through the retry question, since the user chose this drive.
  // A false result means the drive was given up.
  if (AvecReessai(utilisateur, [&] { DirDestin->OuvrirLecteur(choisi); })) {
    lecteurMontre = choisi;
    return;
  }
  // Back to the destination of the last confirmed copy, or to the drive shown before when
  // that one is not there or is the one that failed.
  const QSignalBlocker sansChangement(Drivedestin);
  const QString sauve = etat.LecteurDestination;
  // Just the letter and colon are compared, so "d:" and "D:\" count as the same drive. The tests
  // run left to right: the combo moves to the saved drive once it is known to differ from the
  // failed one.
  const bool sauveUtilisable = !sauve.isEmpty() && sauve.left(2).compare(choisi.left(2), Qt::CaseInsensitive) != 0 &&
                               Drivedestin->ChoisirLecteur(sauve);
  // When the tree is already on the saved drive it is left alone; reopening it would return to the
  // root and lose the folder selected there.
  const bool memeLecteur = sauveUtilisable && sauve.left(2).compare(DirDestin->Lecteur(), Qt::CaseInsensitive) == 0;
  if (sauveUtilisable && (memeLecteur || EssayerLecteur(sauve))) return;
  // Signals are still blocked here, so putting the combo back does not start this handler again.
  Drivedestin->ChoisirLecteur(lecteurMontre);
}

void FrmCDcopy::ComCopierOK_Click() {
  etat.LecteurCD = DriveSource->LecteurChoisi();
  etat.FiltreTexte = FiltreCopie(TextCopy->text());
  // Besides serving the copy, this becomes the drive offered next time and the first fallback in
  // Drivedestin_Change.
  etat.LecteurDestination = Drivedestin->currentText();
  etat.DossierDestination = DirDestin->Chemin();
  etat.SansRepertoires = CheckRepert->isChecked() ? 1 : 0;
  // One pass reads both groups: i is the value for the first and, through button i + 3, for the
  // second. Button 5 checked gives OptionDoublons = 2.
  for (int i = 0; i < 3; ++i) {
    if (OptionCopier[i]->isChecked()) etat.OptionIgnorer = static_cast<uint8_t>(i);
    if (OptionCopier[i + 3]->isChecked()) etat.OptionDoublons = static_cast<uint8_t>(i);
  }
  etat.Abandon = 0;
  QDialog::accept();
}

// Calls the base class by name: a plain reject() would reach the override below, which calls back
// here without end.
void FrmCDcopy::CommandAnnuler_Click() { QDialog::reject(); }

void FrmCDcopy::reject() { CommandAnnuler_Click(); }

// The close box acts like "Annuler" and, as if the window were unloaded, loses the filter text.
void FrmCDcopy::closeEvent(QCloseEvent* evenement) {
  // Emptied before the dialog ends. Abandon still holds the 1 set by Demander, so closing reports
  // a refusal.
  TextCopy->clear();
  CommandAnnuler_Click();
  evenement->accept();
}
