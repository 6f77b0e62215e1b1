#include <QAction>

#include "compare/choixlecteur.h"
#include "compare/frmcdcopy.h"
#include "compare/frmexistefich.h"
#include "compare/frminfocopy.h"
#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"

// The copy of a new CD to disk.

void FrmMP3::ConnecterCopie() { connect(menucopierCD, &QAction::triggered, this, &FrmMP3::menucopierCD_Click); }

void FrmMP3::menucopierCD_Click() {
  const int decalage = etat.DecalageFormats;
  const QString precedent = etat.LecteurCD;
  etat.Abandon = 1;
  // Kept hidden between two copies, so the filter text stays; its boxes are its own.
  if (!copieCD) copieCD = std::make_shared<FrmCDcopy>(etat, *this);
  const bool confirme = copieCD->Demander();
  repaint();
  if (!confirme || etat.Abandon == 1) {
    etat.DecalageFormats = decalage;
    return;
  }
  etat.Abandon = 0;
  hide();
  {
    FrmInfoCopy copie(etat, *List1);
    copie.Montrer();
    ConfierUtilisateur(copie, copie.LabelInfoCopy, copie.BarreProgression, {&copie});
    utilisateur.ChoisirFenetreNomExistant(
        [&copie](const QString& ancien, const QString& propose) { return DemanderNomExistant(copie, ancien, propose); });
    // The walk's busy pointer ends with the analysis, whatever its last progress was.
    connect(&copie, &FrmInfoCopy::AnalyseFinie, this, [this] { utilisateur.Terminer(); });
    copie.Executer(utilisateur);
    ReprendreUtilisateur();
    copie.Decharger();
  }
  // Only a CD-ROM source becomes the program's CD-ROM drive.
  etat.LecteurCD = etat.Fso ? LecteurCDApresChoix(*etat.Fso, etat.LecteurCD, precedent) : precedent;
  RemettreLabel2();
  etat.DecalageFormats = decalage;
  show();
  activateWindow();
}
