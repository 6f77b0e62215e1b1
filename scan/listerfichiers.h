#pragma once
#include <QString>

struct Etat;
class Utilisateur;

inline const QString TexteLecture = QStringLiteral("Lecture en cours. Patientez quelques instants...");

// Walks the drive below `racine` ("D:\"), depth first, the files of a folder before its
// sub-folders, and writes the drive-form path of every file with a known extension (whatever
// its selection) to the list file at `fichierListe` (native), one a line. Sets NbFichiers and
// NomsIllisibles; Abandon = 1 when the user cancelled at an error. A drive that is not ready,
// or a list file that cannot be created or written whole (a full disk), throws ErreurES.
void ListerFichiers(Etat& etat, Utilisateur& utilisateur, const QString& fichierListe, const QString& racine);
