#pragma once
#include <QString>

#include "compare/morceauanalyse.h"

struct Etat;
class Utilisateur;

inline constexpr int ModeCopie = 0;
inline constexpr int ModeRecherche = 1;

// What the catalogue says of a track in search mode.
enum class StatutMorceau { Nouveau = 0, TitreConnu = 1, TitreEtTailleConnus = 2 };

// Why the copy analysis leaves a track unticked (Coche: it starts ticked). The tests run in
// this order and the first that fails is given.
enum class DecisionCopie { Coche, Format, Filtre, Connu, Repete };

// Receives the analysis's tracks in title order, once each, while the filtering runs.
class ReceveurAnalyse {
 public:
  virtual ~ReceveurAnalyse() = default;
  // Search mode.
  virtual void MorceauRecherche(const MorceauAnalyse& morceau, StatutMorceau statut) {
    Q_UNUSED(morceau);
    Q_UNUSED(statut);
  }
  // Copy mode: every track found, ticked or not.
  virtual void MorceauCopie(const MorceauAnalyse& morceau, DecisionCopie decision) {
    Q_UNUSED(morceau);
    Q_UNUSED(decision);
  }
};

// Walks the drive of the first two characters of LecteurCD, reads every audio file's title
// and size, puts the tracks in title order and compares each with the catalogue, in the mode
// of ModeAnalyse, handing each to the receiver. The catalogue is only read. Progress goes
// through the user's Progression; a failure is asked with Retry and Cancel (Cancel sets
// Abandon to 1). Returns the summary text once the analysis is over (AnalyseTerminee = 1,
// NbMorceaux, TotauxTaille, TextesTaille, and in copy mode NbSelectionnes and
// TailleSelection of the tracks ticked), or an empty text when Abandon became 1.
QString AnalyserCD(Etat& etat, Utilisateur& utilisateur, ReceveurAnalyse& receveur);

// The copy mode's summary for the current NbSelectionnes, TailleSelection and NbMorceaux:
// the check list rewrites it on every tick change.
QString ResumeCopie(const Etat& etat);
