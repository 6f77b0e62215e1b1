#include <QAction>

#include "compare/analysecd.h"
#include "compare/choixlecteur.h"
#include "compare/frminforech.h"
#include "compare/frmrechcd.h"
#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "platform/lecteurs/lecteurs.h"
#include "scan/lecteurslist.h"

// The search of a new CD for the tracks already catalogued.

void FrmMP3::ConnecterRecherche() { connect(menuRechCD, &QAction::triggered, this, &FrmMP3::menuRechCD_Click); }

void FrmMP3::menuRechCD_Click() {
  const QString precedent = etat.LecteurCD;
  etat.Abandon = 1;
  try {
    // Made afresh for each use, with the search's own texts.
    FrmRechCD choix(etat, *this);
    choix.DriveRech->ChoisirLecteur(etat.LecteurCD);
    choix.exec();
  } catch (const ErreurES&) {
    // The drives could not be listed: there is nothing to choose, the search does not start.
  }
  repaint();
  if (etat.Abandon == 1) return;
  etat.Abandon = 0;
  hide();
  {
    FrmInfoRech resultats(etat, utilisateur, *List1);
    resultats.Montrer();
    etat.ModeAnalyse = ModeRecherche;
    ConfierUtilisateur(resultats, resultats.Label2, resultats.BarreProgression, {&resultats});
    const QString resume = AnalyserCD(etat, utilisateur, resultats);
    // From here Label2 keeps the summary, and the window its pointer: a playlist written
    // from the lists shows no progress of its own.
    FinirProgression();
    if (etat.Abandon != 1) {
      resultats.MontrerResume(resume);
      resultats.AttendreFin();
    }
    ReprendreUtilisateur();
    resultats.EnregistrerGeometrie();
  }
  // Only a searched CD-ROM drive becomes the program's.
  etat.LecteurCD = etat.Fso ? LecteurCDApresChoix(*etat.Fso, etat.LecteurCD, precedent) : precedent;
  RemettreLabel2();
  show();
  activateWindow();
}
