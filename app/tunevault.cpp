/*
 * Starts the windowed program, entering the event loop only once the main window has opened;
 * otherwise exits with 1.
 */
#include <QApplication>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "mainwindow/languefenetres.h"
#include "platform/formes/formes.h"

int main(int argc, char* argv[]) {
  ChoisirLangueFenetres();
  QApplication application(argc, argv);
  ChargerTraductionFrancaise(application);
  // The program ends only through the main window's closing sequence.
  application.setQuitOnLastWindowClosed(false);

  // Declared before the window, so it is destroyed after it.
  Etat etat;
  FrmMP3 fenetre(etat);
  if (!OuvrirFenetrePrincipale(etat, fenetre)) return 1;
  return application.exec();
}
