#include "mainwindow/frmmp3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "core/demarrage.h"
#include "mainwindow/fermeture.h"
#include "platform/formes/formes.h"

namespace {

template <typename T>
T* Nomme(T* controle, const char* nom) {
  controle->setObjectName(QString::fromLatin1(nom));
  return controle;
}

// A colour value with the top bit set names a system colour: the list keeps its palette.
void AppliquerCouleur(QWidget* liste, QPalette::ColorRole role, int32_t valeur) {
  if (valeur < 0) return;
  QPalette palette = liste->palette();
  palette.setColor(role, QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF));
  liste->setPalette(palette);
}

}  // namespace

FrmMP3::FrmMP3(Etat& etat) : etat(etat) {
  setObjectName(QStringLiteral("FrmMP3"));
  setWindowTitle(QStringLiteral("Tunevault Audio v1.2d"));
  auto* centre = new QWidget(this);
  setCentralWidget(centre);

  List1 = Nomme(new QListWidget(centre), "List1");
  List1->setToolTip(QStringLiteral("Cliquez pour sélectionner les morceaux de ce CD"));
  List1->setGeometry(128, 32, 153, 251);
  Label1 = Nomme(new QLabel(QStringLiteral("Aucun morceau."), centre), "Label1");
  Label1->setGeometry(544, 304, 78, 13);
  Label1->adjustSize();

  menufichier = Nomme(menuBar()->addMenu(QStringLiteral("&Fichier")), "menufichier");
  menuquitter = Nomme(menufichier->addAction(QStringLiteral("&Quitter")), "menuquitter");
  connect(menuquitter, &QAction::triggered, this, &FrmMP3::menuquitter_Click);

  resize(642, 434 + menuBar()->sizeHint().height());
}

void FrmMP3::AppliquerReglages(const ReglagesAffichage& lus) {
  reglages = lus;
  QFont police(reglages.Police);
  police.setPointSize(reglages.TaillePolice);
  police.setBold(reglages.Gras);
  police.setItalic(reglages.Italique);
  List1->setFont(police);
  AppliquerCouleur(List1, QPalette::Text, reglages.CouleurTexte);
  AppliquerCouleur(List1, QPalette::Base, reglages.CouleurFond);
  DonnerTailleExterieure(*this, etat.LargeurPrincipale, etat.HauteurPrincipale);
  List1->resize(etat.LargeurListeCD / TwipsParPixel, List1->height());
}

void FrmMP3::RemplirListeCD(const QStringList& lignes) {
  List1->clear();
  List1->addItems(lignes);
  List1->setCurrentRow(-1);
}

void FrmMP3::Montrer() {
  // The frame is known once the window exists: the saved outer size is applied again then.
  create();
  DonnerTailleExterieure(*this, etat.LargeurPrincipale, etat.HauteurPrincipale);
  if (etat.EtatPrincipale == 2) showMaximized();
  else if (etat.EtatPrincipale == 1) showMinimized();
  else show();
}

void FrmMP3::menuquitter_Click() { close(); }

void FrmMP3::EnregistrerTailles() {
  etat.EtatPrincipale = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  // The normal geometry is what a maximised window comes back to.
  etat.HauteurPrincipale = HauteurExterieureTwips(*this);
  etat.LargeurPrincipale = LargeurExterieureTwips(*this);
  etat.LargeurListeCD = List1->width() * TwipsParPixel;
}

ReglagesAffichage FrmMP3::LireControles() const {
  ReglagesAffichage lus = reglages;
  const QFont police = List1->font();
  lus.Police = police.family();
  lus.Gras = police.bold();
  lus.Italique = police.italic();
  lus.TaillePolice = qRound(police.pointSizeF());
  return lus;
}

void FrmMP3::closeEvent(QCloseEvent* evenement) {
  if (!fermee) {
    fermee = true;
    EnregistrerTailles();
    if (!FermerProgramme(etat, LireControles()))
      MontrerErreur(this, QStringLiteral("Les réglages n'ont pas pu être enregistrés dans \"%1\".")
                              .arg(etat.CheminAppli + NomFichierReglages));
    QCoreApplication::quit();
  }
  evenement->accept();
}
