/*
 * Shows the modal window in which the user adds, removes or resets the audio extensions. The
 * edition object holds the rows and the chosen one, and the list widget mirrors it row for row, so
 * a row number means the same in both. Handlers that rebuild or alter the list block its signals
 * meanwhile, so that ListExt_Click reacts to the user's choices and not to the window's own
 * updates. Choosing a row turns Supprimer on and Ajouter off; a click in the text box drops that
 * choice again.
 */
#include "settings/frmextension.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

#include "platform/formes/boite.h"
#include "platform/formes/bouton.h"
#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "platform/formes/textefixe.h"

namespace {

// Acts on the text that enters the box, pasted or dropped as well as typed.
class FiltreExtension : public QValidator {
 public:
  using QValidator::QValidator;
  // Never refuses: it corrects the text and cursor in place and accepts the result, so "mp3!"
  // becomes "MP3" instead of being blocked.
  State validate(QString& texte, int& position) const override {
    FiltrerExtension(texte, position);
    return Acceptable;
  }
};

}  // namespace

FrmExtension::FrmExtension(TableFormats& formats, QWidget& proprietaire)
    : QDialog(&proprietaire, DialogueFixe), edition(formats), proprietaire(proprietaire) {
  setObjectName(QStringLiteral("FrmExtension"));
  setWindowTitle(TitreExtensions);
  setModal(true);
  LabelExt = TexteFixe(this, "LabelExt",
                       "Tunevault Audio gère la plupart des extensions audio (MP3, MOD, WAV...). Vous pouvez "
                       "ajouter les nouveaux formats de votre choix.",
                       360);
  LabelExt2[0] = Nommer(new QLabel(QStringLiteral("Extensions"), this), "LabelExt2(0)");
  LabelExt2[1] = Nommer(new QLabel(QStringLiteral("Nouvelle extension"), this), "LabelExt2(1)");
  ListExt = Nommer(new QListWidget(this), "ListExt", "Cliquez pour sélectionner une extension");
  ListExt->setSelectionMode(QAbstractItemView::SingleSelection);
  Text1 = Nommer(new QLineEdit(this), "Text1", "Entrez ici la nouvelle extension");
  // The box is the validator's parent and deletes it.
  Text1->setValidator(new FiltreExtension(Text1));
  CommandAjoutExt = Bouton(this, "CommandAjoutExt", "Ajouter", "Ajoute l'extension");
  CommandSupprExt = Bouton(this, "CommandSupprExt", "Supprimer", "Supprime l'extension sélectionnée");
  CommandDefault = Bouton(this, "CommandDefault", "Réinitialiser les extensions par défaut",
                          "Remet la liste des extensions à jour, comme au 1er lancement de Tunevault Audio");
  CommandFermExt = Bouton(this, "CommandFermExt", "Fermer", "Revient à l'écran principal");
  // Enter in the text box clicks Ajouter, and does nothing while that button is disabled.
  CommandAjoutExt->setDefault(true);
  CommandAjoutExt->setEnabled(false);
  CommandSupprExt->setEnabled(false);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(LabelExt);
  auto* milieu = new QGridLayout;
  milieu->addWidget(LabelExt2[0], 0, 0);
  milieu->addWidget(ListExt, 1, 0, 5, 1);
  milieu->addWidget(LabelExt2[1], 0, 1);
  milieu->addWidget(Text1, 1, 1);
  milieu->addWidget(CommandAjoutExt, 2, 1);
  milieu->addWidget(CommandSupprExt, 3, 1);
  // The empty row 4 takes the spare height, which keeps Fermer level with the bottom of the list.
  milieu->setRowStretch(4, 1);
  milieu->addWidget(CommandFermExt, 5, 1);
  disposition->addLayout(milieu);
  disposition->addWidget(CommandDefault);
  ListExt->setMinimumHeight(180);
  // Comes after the layout and the list's minimum height, since the size hint is computed from
  // them.
  setFixedSize(sizeHint());

  connect(Text1, &QLineEdit::textChanged, this, &FrmExtension::Text1_Change);
  // QLineEdit has no click signal, so eventFilter watches for the press and calls Text1_Click.
  Text1->installEventFilter(this);
  // The arrow keys choose a row as a click does.
  connect(ListExt, &QListWidget::itemSelectionChanged, this, &FrmExtension::ListExt_Click);
  connect(CommandAjoutExt, &QPushButton::clicked, this, &FrmExtension::CommandAjoutExt_Click);
  connect(CommandSupprExt, &QPushButton::clicked, this, &FrmExtension::CommandSupprExt_Click);
  connect(CommandDefault, &QPushButton::clicked, this, &FrmExtension::CommandDefault_Click);
  // Escape and the close box reject as this button does.
  connect(CommandFermExt, &QPushButton::clicked, this, &QDialog::reject);
  RemplirListExt();
  Text1->setFocus();
  CentrerSur(*this, proprietaire);
}

void FrmExtension::RemplirListExt() {
  // Without this, a selection change during the refill could reach ListExt_Click and overwrite the
  // chosen row before it is read below.
  const QSignalBlocker silence(ListExt);
  ListExt->clear();
  ListExt->addItems(edition.Lignes());
  ListExt->setCurrentRow(edition.LigneChoisie());
  CommandSupprExt->setEnabled(edition.SuppressionPossible());
}

// Looks at the text alone, so typing turns the button on even while a row is chosen.
void FrmExtension::Text1_Change() { CommandAjoutExt->setEnabled(AjoutExtensionPossible(Text1->text())); }

void FrmExtension::Text1_Click() {
  // If a row was selected, this already runs ListExt_Click, which finds no selection and stores
  // -1; the calls below give the same result when no signal is sent.
  ListExt->clearSelection();
  ListExt->setCurrentRow(-1);
  edition.ChoisirLigne(-1);
  CommandSupprExt->setEnabled(false);
  CommandAjoutExt->setEnabled(AjoutExtensionPossible(Text1->text()));
}

void FrmExtension::ListExt_Click() {
  const QList<QListWidgetItem*> choisis = ListExt->selectedItems();
  // Reads the selection and not the current row, because a list can have a current row that isn't
  // selected.
  edition.ChoisirLigne(choisis.isEmpty() ? -1 : ListExt->row(choisis.first()));
  CommandSupprExt->setEnabled(edition.SuppressionPossible());
  // Only turns the button off; turning it on again is left to the text box's handlers.
  if (edition.SuppressionPossible()) CommandAjoutExt->setEnabled(false);
}

void FrmExtension::CommandAjoutExt_Click() {
  // On a refusal the text stays in the box for correction; the Invalide case shows no message.
  const AjoutFormat ajout = edition.Ajouter(Text1->text());
  switch (ajout.Resultat) {
    case ResultatAjoutFormat::Existant:
      MontrerBoite(this, QMessageBox::Information, TitreNouveauFormat, TexteFormatExistant);
      return;
    case ResultatAjoutFormat::TropDeFormats:
      MontrerBoite(this, QMessageBox::Information, TitreNouveauFormat, TexteTropDeFormats);
      return;
    case ResultatAjoutFormat::Invalide:
      return;
    case ResultatAjoutFormat::Ajoute:
      break;
  }
  {
    const QSignalBlocker silence(ListExt);
    // Inserted at the index edition reports, to keep both lists aligned: OGG added to MP3 and WAV
    // goes in at row 1.
    ListExt->insertItem(ajout.Ligne, edition.Lignes()[ajout.Ligne]);
  }
  ListExt->scrollToItem(ListExt->item(ajout.Ligne));
  // Clearing sends textChanged, and Text1_Change then disables Ajouter.
  Text1->clear();
  Text1->setFocus();
}

void FrmExtension::CommandSupprExt_Click() {
  // Read first, because Supprimer forgets the chosen row.
  const int ligne = edition.LigneChoisie();
  if (!edition.Supprimer()) return;
  {
    const QSignalBlocker silence(ListExt);
    // takeItem hands the item over to the caller, who must delete it.
    delete ListExt->takeItem(ligne);
    ListExt->clearSelection();
    // Qt may make a neighbour current when a row goes, whereas edition now has none chosen.
    ListExt->setCurrentRow(-1);
  }
  CommandSupprExt->setEnabled(false);
}

void FrmExtension::CommandDefault_Click() {
  edition.Reinitialiser();
  // No row is chosen after the reset, so the refill also disables Supprimer.
  RemplirListExt();
}

// Only watches the press and passes the event on, so the box still places its cursor. The type is
// tested before the cast, which is valid for mouse events alone.
bool FrmExtension::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == Text1 && evenement->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton)
    Text1_Click();
  return QDialog::eventFilter(objet, evenement);
}

void FrmExtension::showEvent(QShowEvent* evenement) {
  QDialog::showEvent(evenement);
  // Worked out again at each showing, so a move of the owner since construction is followed.
  CentrerSur(*this, proprietaire);
}
