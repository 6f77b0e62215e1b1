#include <QEventLoop>
#include <QLineEdit>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "platform/formes/boite.h"
#include "platform/formes/formes.h"
#include "platform/lecteurs/erreures.h"
#include "platform/sqlite/erreursqlite.h"
#include "scan/cataloguercd.h"
#include "scan/frmnouveaucd.h"
#include "scan/frmtroplong.h"
#include "scan/lecteurslist.h"
#include "scan/rescannercd.h"
#include "tags/texte.h"

// The main window's cataloguing of a new CD and re-scan of a known one.

namespace {

// A catalogue that cannot change is told before anything is asked.
bool RefusLectureSeule(Etat& etat, QWidget* fenetre) {
  if (!etat.BaseCatalogue->LectureSeule()) return false;
  MontrerErreur(fenetre, TexteLectureSeule);
  return true;
}

// Names the walk could not read are never left out silently.
void SignalerNomsIllisibles(const Etat& etat, QWidget* fenetre) {
  if (etat.NomsIllisibles.isEmpty()) return;
  MontrerBoite(fenetre, QMessageBox::Information, QStringLiteral("Tunevault Audio"),
               QStringLiteral("%1 fichier(s) au nom illisible (codage autre que UTF-8) n'ont pas été catalogués.")
                   .arg(etat.NomsIllisibles.size()));
}

}  // namespace

void FrmMP3::ComNouveau_Click() {
  if (nouveauCD || RefusLectureSeule(etat, this)) return;
  const QString precedent = etat.LecteurCD;
  nouveauCD = std::make_unique<FrmNouveauCD>(etat, *this);
  FrmNouveauCD& fenetre = *nouveauCD;
  connect(fenetre.CommandNouveauOK, &QPushButton::clicked, this, &FrmMP3::CommandNouveauOK_Click);
  fenetre.LabelPatientez->hide();
  fenetre.DriveNouveau->ChoisirLecteur(etat.LecteurCD);
  fenetre.TextNouveau->setText(etat.NomCD);
  fenetre.TextNouveau->end(false);

  etat.NouveauCDOuvert = 1;
  setEnabled(false);
  QEventLoop attente;
  connect(&fenetre, &FrmNouveauCD::Dechargee, &attente, &QEventLoop::quit);
  fenetre.show();
  fenetre.activateWindow();
  if (etat.NouveauCDOuvert != 0) attente.exec();
  // The OK handler has returned by now: the window can go.
  nouveauCD.reset();
  setEnabled(true);
  activateWindow();

  // A drive that cannot be read, like one that is not a CD-ROM drive, gives the previous one back.
  try {
    if (etat.Fso->LecteurParNom(etat.LecteurCD.left(2)).Type != LecteurCdrom) etat.LecteurCD = precedent;
  } catch (const ErreurES&) {
    etat.LecteurCD = precedent;
  }
  RemettreLabel2();
}

void FrmMP3::CommandNouveauOK_Click() {
  if (!nouveauCD || nouveauCD->Occupee()) return;
  FrmNouveauCD& fenetre = *nouveauCD;
  etat.Redemarrage = 1;
  fenetre.Occuper(true);
  etat.NomCD = SansEspaces(fenetre.TextNouveau->text());
  const QString precedent = etat.LecteurCD;
  etat.LecteurCD = fenetre.DriveNouveau->LecteurChoisi();
  const QString nomCree = etat.NomCD;

  LancerCatalogue(fenetre);
  try {
    RemplirListeCD(Demarrer(etat));
    ChoisirCD(nomCree);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(&fenetre, erreur.Message);
  }
  etat.Redemarrage = 0;
  fenetre.Occuper(false);
  fenetre.close();
  repaint();
  // A drive text with a volume label is no CD-ROM drive.
  if (etat.LecteurCD.size() >= 3) etat.LecteurCD = precedent;
}

void FrmMP3::RescannerCD() {
  if (nouveauCD || List1->currentRow() < 1 || RefusLectureSeule(etat, this)) return;
  const EtatAvantRescan avant = MemoriserAvantRescan(etat);
  bool lancer = false;
  try {
    lancer = PreparerRescan(etat, utilisateur, List1->currentItem()->text());
  } catch (const ErreurES& erreur) {
    MontrerErreur(this, erreur.Description);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
  if (!lancer) {
    RestaurerRescan(etat, avant);
    return;
  }

  nouveauCD = std::make_unique<FrmNouveauCD>(etat, *this);
  FrmNouveauCD& fenetre = *nouveauCD;
  fenetre.LegendesRescan();
  fenetre.TextNouveau->setText(etat.NomCD);
  fenetre.DriveNouveau->ChoisirLecteur(etat.LecteurCD);
  fenetre.DriveNouveau->setEnabled(false);
  fenetre.TextNouveau->setEnabled(false);
  fenetre.Occuper(true);
  setEnabled(false);
  fenetre.show();
  LancerCatalogue(fenetre);
  fenetre.Occuper(false);
  fenetre.close();
  nouveauCD.reset();
  setEnabled(true);
  activateWindow();
  ActualiserListe();
  RestaurerRescan(etat, avant);
}

void FrmMP3::LancerCatalogue(FrmNouveauCD& fenetre) {
  ConfierUtilisateur(fenetre, fenetre.LabelPatientez, fenetre.BarreProgression, {&fenetre, this});
  // A wait for another program's write can be given up with the window's own cancel button.
  utilisateur.ChoisirBoutonAttente(fenetre.CommandNouveauAnnuler);
  utilisateur.ChoisirFenetreNomLong([this, &fenetre](const QString& chemin, const QString& prefixe,
                                                     const QString& propose) {
    // Only the long-name window stays on screen while it waits.
    hide();
    fenetre.hide();
    const Utilisateur::ReponseNomLong reponse = DemanderNomLong(fenetre, chemin, prefixe, propose);
    show();
    fenetre.show();
    return reponse;
  });
  etat.NomsIllisibles.clear();
  try {
    CataloguerCD(etat, utilisateur);
  } catch (const ErreurES& erreur) {
    MontrerErreur(&fenetre, erreur.Description);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(&fenetre, erreur.Message);
  }
  if (etat.Abandon != 1) SignalerNomsIllisibles(etat, &fenetre);
  ReprendreUtilisateur();
}

void FrmMP3::ChoisirCD(const QString& nom) {
  for (int ligne = 1; ligne < List1->count(); ++ligne) {
    if (List1->item(ligne)->text() != nom) continue;
    // setCurrentRow runs List1_Click through currentRowChanged.
    List1->setCurrentRow(ligne);
    return;
  }
}

void FrmMP3::RemettreLabel2() {
  Label2->setText(etat.LecteurCD.left(1) + QStringLiteral(":\\"));
  Label2->adjustSize();
  Label2->repaint();
}
