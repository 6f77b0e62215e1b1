#pragma once
#include <QElapsedTimer>
#include <algorithm>

// The best of `passes` timings of `action`, in seconds: the others met a busy machine.
template <class Action>
double MeilleurTemps(int passes, const Action& action) {
  double meilleur = 1e300;
  for (int i = 0; i < passes; ++i) {
    QElapsedTimer chrono;
    chrono.start();
    action();
    meilleur = std::min(meilleur, chrono.nsecsElapsed() / 1e9);
  }
  return meilleur;
}
