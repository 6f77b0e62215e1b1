#pragma once
#include <QDir>
#include <QString>
#include <memory>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/programmefenetre.h"

// What a test of a main-window command works with: a program folder, made the current
// directory as the program is started from its own, and the program once started there
// (DemarrerProgramme(etat, fenetre)).
struct BancProgramme {
  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  QString dossierInitial = QDir::currentPath();

  void Preparer() {
    dossier = std::make_unique<DossierProgramme>();
    QDir::setCurrent(dossier->Chemin());
  }
  // Closes the program if it was started, and gives the test its directory back.
  void Liberer() {
    if (fenetre) FermerProgramme(etat, fenetre);
    QDir::setCurrent(dossierInitial);
    dossier.reset();
  }
};
