#pragma once
// The main window as the window benchmarks start it: the catalogue of the current folder, a
// size that shows a few dozen rows, every format ticked, its first events run.
#include <QCoreApplication>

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
