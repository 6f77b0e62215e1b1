#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "scan/etatfichier.h"

struct Etat;
class Utilisateur;

inline const QString TexteLecture = QStringLiteral("Lecture en cours. Patientez quelques instants...");

// Walks the drive below `racine` ("D:\"), depth first, the files of a folder before its
// sub-folders, and writes the drive-form path of every file with a known extension (whatever
// its selection) to the list file at `fichierListe` (native), one a line. Sets NbFichiers and
// NomsIllisibles; Abandon = 1 when the user cancelled at an error. A drive that is not ready,
// or a list file that cannot be created or written whole (a full disk), throws ErreurES.
void ListerFichiers(Etat& etat, Utilisateur& utilisateur, const QString& fichierListe, const QString& racine);

// A walk run on a thread of its own, beside the reading of what it finds: each accepted path
// is also handed to `Fichier` as soon as it is found, and the walk ends before its next folder
// once `Arrete` says so. With `FilsListage` threads the folders are listed ahead of the walk
// (ListagesEnAvance): a disk serves several listings at once; an optical drive would seek.
// With `Etats`, each accepted file comes with its state, taken as its folder is listed (by the
// listing threads when there are some): its size and modification time, nothing when it could
// not be looked at.
struct SuiteParcours {
  std::function<void(const QString& chemin, const std::optional<EtatFichier>& etat)> Fichier;
  std::function<bool()> Arrete;
  int FilsListage = 0;
  bool Etats = false;
};
void ListerFichiers(Etat& etat, Utilisateur& utilisateur, const QString& fichierListe, const QString& racine,
                    const SuiteParcours& suite);
