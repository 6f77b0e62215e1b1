// Being written: the analysis engine.
#include "compare/analysecd.h"

#include "core/demarrage.h"

QString AnalyserCD(Etat& etat, Utilisateur&, ReceveurAnalyse&) {
  etat.Abandon = 1;
  return {};
}

QString ResumeCopie(const Etat&) { return {}; }
