/*
 * Keeps the tracks in order of arrival and sorts only an array of their indexes, through which
 * operator[] reads. Trier must therefore follow the last Ajouter and precede any access by index.
 */
#include "compare/listeanalyse.h"

#include <QElapsedTimer>
#include <algorithm>
#include <numeric>

#include "platform/sqlite/comparaison.h"

void ListeAnalyse::Vider() {
  morceaux.clear();
  ordre.clear();
}

void ListeAnalyse::Ajouter(MorceauAnalyse morceau) { morceaux.push_back(std::move(morceau)); }

namespace {

// Leaves the sort from inside its comparison.
struct TriInterrompu {};

}  // namespace

bool ListeAnalyse::Trier(const std::function<bool()>& patienter) {
  struct Cles {
    std::string Titre, Chemin;
  };
  std::vector<Cles> cles(morceaux.size());
  for (size_t i = 0; i < morceaux.size(); ++i) cles[i] = {morceaux[i].Titre.toStdString(), morceaux[i].Chemin.toStdString()};
  ordre.resize(morceaux.size());
  std::iota(ordre.begin(), ordre.end(), qsizetype(0));
  QElapsedTimer rythme;
  rythme.start();
  unsigned comparaisons = 0;
  const auto avant = [&](qsizetype a, qsizetype b) {
    // The clock is read once in 4096 comparisons, to keep its cost out of the sort.
    if (patienter && ++comparaisons % 4096 == 0 && rythme.elapsed() >= 50) {
      if (!patienter()) throw TriInterrompu{};
      rythme.restart();
    }
    const Cles& x = cles[size_t(a)];
    const Cles& y = cles[size_t(b)];
    // Zero means equal and passes to the next key: "intro" and "Intro" are separated by their
    // paths.
    if (const int titre = ComparerSansCasse(x.Titre, y.Titre)) return titre < 0;
    if (const int chemin = ComparerSansCasse(x.Chemin, y.Chemin)) return chemin < 0;
    // UTF-8 bytes sort as their code points.
    return x.Chemin < y.Chemin;
  };
  try {
    std::sort(ordre.begin(), ordre.end(), avant);
  } catch (const TriInterrompu&) {
    return false;
  }
  return true;
}
