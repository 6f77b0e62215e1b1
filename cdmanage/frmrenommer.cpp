/*
 * Shows a dialog that renames one CD of a list widget shared with its caller. The scroll bar's
 * value is a row number in that list: moving it copies the row's name into both boxes, and editing
 * the new name decides whether the rename button is enabled. The button hands the old and new
 * names to RenommerCD, which does the renaming and reports success. The dialog then reads the list
 * again, so RenommerCD must have updated the list before it returns.
 */
#include "cdmanage/frmrenommer.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "cdmanage/nomcd.h"
#include "platform/formes/bouton.h"
#include "platform/formes/centrage.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"

namespace {

// The bar walks the list's CDs, its first row (every CD) left aside, from the current one.
void SuivreListe(QScrollBar& barre, const QListWidget& liste) {
  // Five rows give the range 1 to 4. An empty list or the first row alone gives 1 to 1, where no
  // CD exists.
  barre.setRange(1, std::max(1, liste.count() - 1));
  // The bar clamps to its range, so a current row of 0 or -1 becomes 1.
  barre.setValue(liste.currentRow());
}

}  // namespace

// The list is kept by reference and must outlive the dialog.
FrmRenommer::FrmRenommer(QListWidget& List1, QWidget& principale)
    : QDialog(&principale, DialogueFixe), List1(List1) {
  setObjectName(QStringLiteral("FrmRenommer"));
  setWindowTitle(QStringLiteral("Renommer CD musical"));
  Label3 = Nommer(new QLabel(QStringLiteral("Sélectionnez le nom de CD à renommer puis changez son nom."), this), "Label3");
  Label1 = Nommer(new QLabel(QStringLiteral("Ancien nom de CD"), this), "Label1");
  TextRenAncien = Nommer(new QLineEdit(this), "TextRenAncien", "Nom du CD à renommer");
  TextRenAncien->setEnabled(false);
  HScroll1 = Nommer(new QScrollBar(Qt::Horizontal, this), "HScroll1");
  Label2 = Nommer(new QLabel(QStringLiteral("Nouveau nom de CD"), this), "Label2");
  TextRenNouveau = Nommer(new QLineEdit(this), "TextRenNouveau", "Remplacer l'ancien nom de CD par celui-ci");
  // The new-CD window's rule, typed or pasted: a longer name would leave NomCompil no room.
  TextRenNouveau->setValidator(new FiltreSaisie(TextRenNouveau, RefusesNomCD, {}, {}, LongueurMaxNomCD));
  TextRenNouveau->setMaxLength(LongueurMaxNomCD);
  CommandRenommer = Bouton(this, "CommandRenommer", "Renommer", "Remplace l'ancien nom de CD par le nouveau");
  CommandRenOK = Bouton(this, "CommandRenOK", "Fermer", "Revient à l'écran principal");
  CommandRenommer->setDefault(true);
  // Without this, the close button would become the default on taking focus, and Enter would close
  // instead of rename.
  CommandRenOK->setAutoDefault(false);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Label3, 0, 0, 1, 2);
  grille->addWidget(Label1, 1, 0);
  grille->addWidget(TextRenAncien, 1, 1);
  grille->addWidget(HScroll1, 2, 1);
  grille->addWidget(Label2, 3, 0);
  grille->addWidget(TextRenNouveau, 3, 1);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(CommandRenommer);
  boutons->addWidget(CommandRenOK);
  grille->addLayout(boutons, 4, 0, 1, 2);
  TextRenNouveau->setMinimumWidth(TextRenNouveau->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 25);

  connect(HScroll1, &QScrollBar::valueChanged, this, &FrmRenommer::HScroll1_Change);
  connect(TextRenNouveau, &QLineEdit::textChanged, this, &FrmRenommer::TextRenNouveau_Change);
  connect(CommandRenommer, &QPushButton::clicked, this, &FrmRenommer::CommandRenommer_Click);
  connect(CommandRenOK, &QPushButton::clicked, this, &QDialog::reject);
  Form_Load();
  adjustSize();
  setFixedSize(size());
  CentrerSur(*this, principale);
}

void FrmRenommer::Form_Load() {
  // Setting the range and value could each emit valueChanged, or neither if nothing moves;
  // blocking them and calling the handler once fills the boxes in both cases.
  const QSignalBlocker silence(HScroll1);
  SuivreListe(*HScroll1, List1);
  HScroll1_Change();
}

void FrmRenommer::HScroll1_Change() {
  // item() gives null past the last row, as when the list holds no CD; both boxes are then
  // emptied.
  const QListWidgetItem* ligne = List1.item(HScroll1->value());
  const QString nom = ligne ? ligne->text() : QString();
  TextRenAncien->setText(nom);
  TextRenNouveau->setText(nom);
  TextRenNouveau->end(false);
  // textChanged stays silent when the text is the same, as with an empty name at opening, so the
  // button's state is set here directly.
  TextRenNouveau_Change();
}

void FrmRenommer::TextRenNouveau_Change() { CommandRenommer->setEnabled(!TextRenNouveau->text().trimmed().isEmpty()); }

void FrmRenommer::CommandRenommer_Click() {
  if (!CommandRenommer->isEnabled() || !RenommerCD) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Written back so that the box shows exactly the name passed on.
  TextRenNouveau->setText(TextRenNouveau->text().trimmed());
  if (RenommerCD(TextRenAncien->text(), TextRenNouveau->text())) {
    // The list was rebuilt with the new name selected: the bar follows it.
    const QSignalBlocker silence(HScroll1);
    // The renamed CD may now be on another row. With signals live, the bar would run its handler
    // and refill both boxes.
    SuivreListe(*HScroll1, List1);
    TextRenAncien->setText(List1.currentItem() ? List1.currentItem()->text() : QString());
  }
  // Reached on success and refusal alike, since each override cursor set needs one restore.
  QApplication::restoreOverrideCursor();
}
