/*
 * Builds the program's state and main window, returns once the window is exposed, and later closes
 * and frees both.
 */
#include "testsupport/programmefenetre.h"

#include <QTest>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"

FrmMP3& DemarrerProgramme(std::unique_ptr<Etat>& etat, std::unique_ptr<FrmMP3>& fenetre) {
  etat = std::make_unique<Etat>();
  fenetre = std::make_unique<FrmMP3>(*etat);
  if (!OuvrirFenetrePrincipale(*etat, *fenetre)) qFatal("start failed");
  if (!QTest::qWaitForWindowExposed(fenetre.get())) qFatal("window not shown");
  return *fenetre;
}

void FermerProgramme(std::unique_ptr<Etat>& etat, std::unique_ptr<FrmMP3>& fenetre) {
  fenetre->close();
  // The window was built on a reference to the state, so it is destroyed first.
  fenetre.reset();
  etat.reset();
}
