#pragma once
#include <QString>
#include <memory>

#include "core/demarrage.h"

// The state of a program run from this native folder, its drives read from the folder's
// Tunevault.drives (written before).
inline std::unique_ptr<Etat> EtatDansDossier(const QString& chemin) {
  auto etat = std::make_unique<Etat>();
  etat->CheminAppli = chemin;
  etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
  return etat;
}

// The folder's catalogue opened, every default format chosen for the copy, as the new-CD
// analysis and copy start from.
inline void OuvrirPourCopie(Etat& etat) {
  FormatsParDefaut(etat.Formats);
  for (int i = 0; i <= etat.Formats.DernierFormat; ++i) etat.Formats.SelFormat[size_t(i)][1] = 1;
  OuvrirBase(etat);
}
