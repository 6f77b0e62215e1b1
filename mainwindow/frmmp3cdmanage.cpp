/*
 * Two menu actions, or a double click on a CD's row, lead to renaming or deleting. Renaming opens
 * a separate window, hides this one and gets its work done through RenommerCD, handed over as a
 * function. Deleting runs in one go after a confirmation, then goes through Demarrer again to
 * refill List1. Both turn back on a read-only catalogue and empty Data1 before the database work.
 */
#include <QAction>
#include <QListWidget>

#include "cdmanage/frmrenommer.h"
#include "cdmanage/renommercd.h"
#include "cdmanage/supprimercd.h"
#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/listemorceaux.h"
#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"
#include "platform/sqlite/erreursqlite.h"

// The main window's renaming and deletion of catalogued CDs.

namespace {

// A catalogue that cannot change is told before anything is asked.
bool CatalogueFige(Etat& etat, QWidget* fenetre) {
  if (!etat.BaseCatalogue->LectureSeule()) return false;
  MontrerErreur(fenetre, TexteLectureSeule);
  return true;
}

}  // namespace

void FrmMP3::ConnecterCD() {
  connect(menurenomme, &QAction::triggered, this, &FrmMP3::menurenomme_Click);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* ligne) {
    if (List1->row(ligne) >= 1) menurenomme_Click();
  });
  connect(menusupprimer, &QAction::triggered, this, &FrmMP3::SupprimerCD);
}

void FrmMP3::menurenomme_Click() {
  // The pointer stays set until the dialog finishes, so a second request brings the open window
  // forward instead of making another.
  if (renommer) {
    renommer->raise();
    renommer->activateWindow();
    return;
  }
  // Row -1 is no choice and row 0 stands for all the CDs, so only rows from 1 on have a name to
  // change.
  if (List1->currentRow() < 1 || CatalogueFige(etat, this)) return;
  renommer = new FrmRenommer(*List1, *this);
  renommer->setAttribute(Qt::WA_DeleteOnClose);
  renommer->RenommerCD = [this](const QString& ancien, const QString& nouveau) { return RenommerCD(ancien, nouveau); };
  connect(renommer, &QDialog::finished, this, [this] {
    // The dialog deletes itself on closing: a pointer left set would make the next request use a
    // dead window.
    renommer = nullptr;
    show();
    activateWindow();
  });
  renommer->show();
  // Its frame is known once shown.
  CentrerSur(*renommer, *this);
  hide();
  renommer->activateWindow();
}

bool FrmMP3::RenommerCD(const QString& ancien, const QString& nouveau) {
  // The list's open statements go before the rows change under them.
  Data1->Vider();
  utilisateur.ChoisirProprietaire(renommer);
  bool renomme = false;
  try {
    ::RenommerCD(etat, utilisateur, ancien, nouveau);
    // An abandoned renaming ends without an exception, so the flag is read here and cleared below,
    // ready for the next operation.
    renomme = etat.Abandon != 1;
    if (renomme) RemplirListeCD(LignesListeCD(etat));
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(renommer, erreur.Message);
  }
  utilisateur.ChoisirProprietaire(this);
  etat.Abandon = 0;
  if (renomme) ChoisirCD(nouveau);
  else ActualiserListe();
  return renomme;
}

void FrmMP3::SupprimerCD() {
  const int ligne = List1->currentRow();
  // Row 0 is accepted here, unlike for renaming: it asks for the deletion of all the CDs.
  if (ligne < 0 || CatalogueFige(etat, this)) return;
  const QString nom = List1->item(ligne)->text();
  const bool tous = ligne == 0;
  if (!ConfirmerSuppression(utilisateur, tous, nom)) return;
  Data1->Vider();
  try {
    EffacerCD(etat, utilisateur, tous, nom);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
  // The emptied list stays unavailable until a row of List1 is picked.
  DBList2->setEnabled(false);
  // Raised only around this new start, and lowered after the catch so that an SQLite error does
  // not leave it up.
  etat.Redemarrage = 1;
  for (QWidget* controle : std::initializer_list<QWidget*>{Command1, comcopier, comsave, Check1, Check3, Option1,
                                                            Option2, Option3, Label3, ComboRech})
    controle->setEnabled(false);
  for (QAction* action : {menucopier, menuactualiser, menurenrigtre, menusupprimer, menurenomme, menuscan})
    action->setEnabled(false);
  Label1->setText(AucunMorceau);
  Label1->adjustSize();
  try {
    RemplirListeCD(Demarrer(etat));
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
  etat.Redemarrage = 0;
  Form_Resize();
}
