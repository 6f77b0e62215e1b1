#pragma once
// The main window as the window benchmarks start it: the catalogue of the current folder, a
// size that shows a few dozen rows, every format ticked, its first events run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "core/demarrage.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"

inline bool PreparerFenetreBanc(Etat& etat, FrmMP3& fenetre) {
  if (!OuvrirFenetrePrincipale(etat, fenetre)) return false;
  fenetre.resize(900, 700);
  for (int i = 0; i <= etat.Formats.DernierFormat; ++i) etat.Formats.SelFormat[i][0] = 1;
  fenetre.Formats->AfficherFormats();
  QCoreApplication::processEvents();
  return true;
}

// Lets events run, as an idle window does, while `attendre` holds, each round for at most
// `rondeMs` (-1: the events pending once): the longest round in ms, the longest time the
// window was kept from its events.
template <typename Condition>
double PlusLonguePause(Condition attendre, int rondeMs = -1) {
  double pire = 0;
  while (attendre()) {
    QElapsedTimer chrono;
    chrono.start();
    if (rondeMs < 0) QCoreApplication::processEvents();
    else QCoreApplication::processEvents(QEventLoop::AllEvents, rondeMs);
    pire = std::max(pire, chrono.nsecsElapsed() / 1e6);
  }
  return pire;
}
