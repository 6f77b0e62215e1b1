/*
 * Builds and drives the modal window that lists the external players and edits them through two
 * text boxes. The data lives in the state passed in: the handlers change it through the functions
 * of settings/players.h and the rows are then rebuilt from it, so a row is only a view that
 * carries an entry number. Selecting a row copies its entry into the boxes, and adding or removing
 * works from the texts found there. PlayerCourantChange goes out after a successful add, removal
 * or choice. Leaving through CommandOK applies the selected row; leaving by the close box does
 * not.
 */
#include "settings/frmplayers.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/demarrage.h"
#include "platform/formes/bouton.h"
#include "platform/formes/boite.h"
#include "platform/formes/centrage.h"
#include "platform/formes/dialogues.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "platform/formes/textefixe.h"
#include "settings/players.h"

namespace {

// The executable filter is no name pattern: under it the dialog's model lists every name
// and this proxy keeps the folders and the files that can be run.
class FiltreExecutables : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // Turns the filter on or off and has the rows judged again. Name patterns left in the source
  // model would hide files before this proxy sees them, so they are cleared first.
  void Choisir(bool executables) {
    actif = executables;
    if (actif)
      if (auto* modele = qobject_cast<QFileSystemModel*>(sourceModel())) modele->setNameFilters({});
    invalidateFilter();
  }

 protected:
  // Judges a row by the file behind it. Folders pass so that the user can go down into them, and
  // because a rejected parent folder would hide all it contains.
  bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override {
    if (!actif) return true;
    auto* modele = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!modele) return true;
    const QFileInfo fichier(modele->filePath(modele->index(ligne, 0, parent)));
    return fichier.isDir() || fichier.isExecutable();
  }

 private:
  bool actif = false;
};

}  // namespace

FrmPlayers::FrmPlayers(Etat& etat, QWidget& proprietaire)
    : QDialog(&proprietaire, DialogueFixe), etat(etat), proprietaire(proprietaire) {
  setObjectName(QStringLiteral("FrmPlayers"));
  setWindowTitle(TitrePlayers);
  setModal(true);
  Label3 = TexteFixe(this, "Label3",
                     "Tunevault Audio utilise des logiciels externes pour lire les fichiers musicaux. Choisissez "
                     "ceux que vous utilisez  (Winamp, Sonique, Windows Media player...).",
                     480);
  Label4 = Nommer(new QLabel(QStringLiteral("Lecteurs Audio"), this), "Label4");
  ListPlayers = Nommer(new QListWidget(this), "ListPlayers", "Cliquez pour sélectionner un lecteur audio");
  Label1 = Nommer(new QLabel(QStringLiteral("Nom"), this), "Label1");
  TextNom = Nommer(new QLineEdit(this), "TextNom", "Entrez ici le nom du lecteur audio affiché par Tunevault Audio");
  Label2 = Nommer(new QLabel(QStringLiteral("Chemin"), this), "Label2");
  TextChemin = Nommer(new QLineEdit(this), "TextChemin", "Entrez ici le chemin du lecteur audio");
  Picture1 = Nommer(new QToolButton(this), "Picture1", "Parcourir");
  Picture1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  CommandAjouter = Bouton(this, "CommandAjouter", "Ajouter", "Ajoute/modifie le lecteur audio");
  CommandSupprimer = Bouton(this, "CommandSupprimer", "Supprimer", "Supprime le lecteur audio sélectionné");
  CommandOK = Bouton(this, "CommandOK", "Fermer", "Revient à l'écran principal");
  // Enter pressed in a box clicks the default button, and does nothing while that button is
  // disabled.
  CommandAjouter->setDefault(true);
  CommandAjouter->setEnabled(false);
  CommandSupprimer->setEnabled(false);
  // Control characters would shift the lines of the settings file; typed or pasted, a path
  // keeps every character its system allows.
  TextNom->setValidator(new FiltreSaisie(TextNom, QString()));
  TextChemin->setValidator(new FiltreSaisie(TextChemin, RefusesCheminNatif));

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(Label3);
  auto* milieu = new QHBoxLayout;
  auto* liste = new QVBoxLayout;
  liste->addWidget(Label4);
  liste->addWidget(ListPlayers);
  milieu->addLayout(liste, 1);
  auto* saisie = new QGridLayout;
  saisie->addWidget(Label1, 0, 0);
  saisie->addWidget(TextNom, 1, 0, 1, 2);
  saisie->addWidget(Label2, 2, 0);
  saisie->addWidget(TextChemin, 3, 0);
  saisie->addWidget(Picture1, 3, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(CommandAjouter);
  boutons->addWidget(CommandSupprimer);
  saisie->addLayout(boutons, 4, 0, 1, 2);
  saisie->setRowStretch(5, 1);
  saisie->addWidget(CommandOK, 6, 0, 1, 2);
  milieu->addLayout(saisie, 1);
  disposition->addLayout(milieu);
  ListPlayers->setMinimumHeight(160);
  // Taken once the layout is complete and the list has its minimum height, and before the centring
  // below, which depends on the final size.
  setFixedSize(sizeHint());

  connect(TextNom, &QLineEdit::textChanged, this, &FrmPlayers::Text_Change);
  connect(TextChemin, &QLineEdit::textChanged, this, &FrmPlayers::Text_Change);
  connect(Picture1, &QToolButton::clicked, this, &FrmPlayers::Picture1_Click);
  // Needed beside itemSelectionChanged: a click on the row already selected changes no selection,
  // yet must put its entry back into boxes edited since. On a new row both signals come, and the
  // second run writes the same texts.
  connect(ListPlayers, &QListWidget::itemClicked, this, &FrmPlayers::ListPlayers_Click);
  // The arrow keys select as a click does; the row a list makes current when it gets the
  // focus is not selected, and chooses nothing.
  connect(ListPlayers, &QListWidget::itemSelectionChanged, this, &FrmPlayers::ListPlayers_Click);
  connect(CommandAjouter, &QPushButton::clicked, this, &FrmPlayers::CommandAjouter_Click);
  connect(CommandSupprimer, &QPushButton::clicked, this, &FrmPlayers::CommandSupprimer_Click);
  connect(CommandOK, &QPushButton::clicked, this, &FrmPlayers::CommandOK_Click);
  RemplirListePlayers();
  TextNom->setFocus();
  CentrerSur(*this, proprietaire);
}

// Rebuilds the rows from the state and leaves none selected. Rows are sorted and entries are not:
// with entry 1 "Vlc" and entry 2 "Mpv", row 0 holds 2, hence the number stored under Qt::UserRole.
// A removal shifts the entries, so the rows must be rebuilt after it.
void FrmPlayers::RemplirListePlayers() {
  // Keeps ListPlayers_Click from running while the rows are being replaced.
  const QSignalBlocker silence(ListPlayers);
  ListPlayers->clear();
  for (const LignePlayer& ligne : LignesPlayers(etat)) {
    auto* rangee = new QListWidgetItem(ligne.Nom, ListPlayers);
    rangee->setData(Qt::UserRole, ligne.Index);
  }
  ListPlayers->setCurrentRow(-1);
}

// Gives 0 for a row outside the list, where item() returns null; no player has entry 0.
int FrmPlayers::IndexLigne(const QListWidget& liste, int ligne) {
  const QListWidgetItem* rangee = liste.item(ligne);
  return rangee ? rangee->data(Qt::UserRole).toInt() : 0;
}

// Runs on changes made by code too, so the button also follows ListPlayers_Click and ViderBoites.
void FrmPlayers::Text_Change() { CommandAjouter->setEnabled(AjoutPossible(TextNom->text(), TextChemin->text())); }

void FrmPlayers::Picture1_Click() {
  QFileDialog dialogue(this, TitreDialoguePlayer, etat.CheminAppli);
  PreparerDialogue(dialogue, "CommonDialog2");
  dialogue.setAcceptMode(QFileDialog::AcceptOpen);
  dialogue.setFileMode(QFileDialog::ExistingFile);
  auto* filtre = new FiltreExecutables(&dialogue);
  // Must come before Choisir, which reaches the dialog's model through sourceModel().
  dialogue.setProxyModel(filtre);
  dialogue.setNameFilters({FiltreExecutable, FiltreTousFichiers});
  // The first filter is in force when the dialog opens, before any signal could tell, so the proxy
  // is turned on by hand.
  filtre->Choisir(true);
  // The dialog has set the chosen filter's patterns when it tells.
  connect(&dialogue, &QFileDialog::filterSelected, filtre,
          [filtre](const QString& choisi) { filtre->Choisir(choisi == FiltreExecutable); });
  if (const auto fichier = FichierChoisi(dialogue)) TextChemin->setText(QDir::toNativeSeparators(*fichier));
}

// Goes by the selection and not by currentRow(), since a row may be current only because the list
// received the focus.
int FrmPlayers::IndexSelectionne() const {
  const QList<QListWidgetItem*> choisis = ListPlayers->selectedItems();
  return choisis.isEmpty() ? 0 : choisis.first()->data(Qt::UserRole).toInt();
}

// Reads entry k itself instead of searching by name, so of two players named "Vlc" the chosen row
// gives its own path.
void FrmPlayers::ListPlayers_Click() {
  const int k = IndexSelectionne();
  if (k == 0) return;
  CommandSupprimer->setEnabled(true);
  TextNom->setText(etat.Players[k][0]);
  TextChemin->setText(etat.Players[k][1]);
}

// AjouterPlayer decides between a new entry and a change to an existing one. A refusal returns
// before anything is cleared, so the user can correct the texts.
void FrmPlayers::CommandAjouter_Click() {
  switch (AjouterPlayer(etat, TextNom->text(), TextChemin->text())) {
    case ResultatAjout::FichierIncorrect:
      MontrerBoite(this, QMessageBox::NoIcon, TitreFichierIncorrect, TexteFichierIncorrect);
      TextChemin->setFocus();
      return;
    case ResultatAjout::TropDePlayers:
      MontrerBoite(this, QMessageBox::Information, TitrePlayers, TexteTropDePlayers);
      return;
    case ResultatAjout::Ajoute:
      break;
  }
  RemplirListePlayers();
  ViderBoites();
  emit PlayerCourantChange();
}

void FrmPlayers::CommandSupprimer_Click() {
  // Copied first because ViderBoites erases them. When they match no player the boxes are still
  // emptied, but the list stays and no signal goes out.
  const QString nom = TextNom->text(), chemin = TextChemin->text();
  ViderBoites();
  if (!SupprimerPlayer(etat, nom, chemin)) return;
  RemplirListePlayers();
  emit PlayerCourantChange();
}

// Each box that held text runs Text_Change when cleared, so CommandAjouter ends up disabled.
void FrmPlayers::ViderBoites() {
  TextNom->clear();
  TextChemin->clear();
  TextNom->setFocus();
}

// With no row selected the current player stays as it is and no signal is emitted.
void FrmPlayers::CommandOK_Click() {
  const int k = IndexSelectionne();
  if (k != 0) {
    ChoisirPlayer(etat, k);
    emit PlayerCourantChange();
  }
  accept();
}

// QDialog calls this on Escape. Passing through the button gives the same effect as a click on it,
// so the dialog ends accepted. CommandOK must stay enabled: click() does nothing on a disabled
// button, and Escape would no longer close the window.
void FrmPlayers::reject() { CommandOK->click(); }

void FrmPlayers::showEvent(QShowEvent* evenement) {
  QDialog::showEvent(evenement);
  CentrerSur(*this, proprietaire);
}

void FrmPlayers::closeEvent(QCloseEvent* evenement) {
  // QDialog would call reject(), which chooses the selected player.
  done(QDialog::Rejected);
  evenement->accept();
}
