// Start-up on the catalogue of the current directory: the first run of Demarrer with the
// main window, up to the list of CD names filled.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QTextStream sortie(stdout);
  for (int essai = 0; essai < 5; ++essai) {
    Etat etat;
    FrmMP3 fenetre(etat);
    QElapsedTimer chrono;
    chrono.start();
    if (!OuvrirFenetrePrincipale(etat, fenetre)) return 1;
    const qint64 ms = chrono.nsecsElapsed() / 1000;
    sortie << "Demarrer + List1 : " << ms / 1000.0 << " ms, " << fenetre.List1->count() << " lignes\n";
    fenetre.hide();
    chrono.restart();
    TerminerProgramme(etat);
    sortie << "  fermeture (statistiques comprises) : " << chrono.nsecsElapsed() / 1e6 << " ms\n";
  }
  return 0;
}
