#pragma once
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

#include "compare/morceauanalyse.h"

// The tracks of a new CD, put once in the catalogue's order: by title, then by path, letter
// case and accents ignored as the catalogue compares (so "Intro" < "Intro 2" < "Introduction"),
// then by exact path, so two runs over the same files give the same order.
class ListeAnalyse {
 public:
  void Vider();
  void Ajouter(MorceauAnalyse morceau);
  // Sorts what was added; each text is turned into UTF-8 once, before the sort. `patienter`
  // is called about every 50 ms while it lasts (a window repaints there); false stops the
  // sort, which then gives false and leaves the order undefined.
  bool Trier(const std::function<bool()>& patienter = {});

  qsizetype Nombre() const { return qsizetype(morceaux.size()); }
  // The i-th track in order (after Trier).
  const MorceauAnalyse& operator[](qsizetype i) const { return morceaux[size_t(ordre[size_t(i)])]; }

 private:
  std::vector<MorceauAnalyse> morceaux;
  std::vector<qsizetype> ordre;
};
