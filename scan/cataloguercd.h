#pragma once
#include <QString>

#include "scan/morceauxenattente.h"

struct Etat;
class Utilisateur;

inline const QString TexteAnalyse = QStringLiteral("Analyse des morceaux en cours...");

// Catalogues the drive of the first two characters of LecteurCD under NomCD, replacing a CD of
// that name (asking first unless ModeRescan is 1, which it then clears). All or nothing: the
// drive is walked and its titles read first, then the old rows' deletion and the new rows are
// one short transaction; Cancel at any error leaves the catalogue as it was; Retry starts the
// reading again from the walk, or the writing again from the rows read. Returns the number of
// rows stored (0 when nothing changed). The titles of a fixed, removable or network drive are
// read by a pool of threads (LectureParallele), a CD-ROM drive's one file at a time; either
// way the rows, the long-name questions and the progress follow the walk's order on the
// calling thread, and Cancel stops every reader before this returns. The rows read wait in
// memory, past `plafondEnAttente` bytes in a temporary table (MorceauxEnAttente). Throws
// ErreurSqlite (SQLITE_READONLY) for a catalogue that cannot change.
// A file the CD being replaced already holds, whose stored path, size and modification time
// are unchanged, keeps its stored title and properties without being opened (MorceauxConnus);
// Relecture::Complete reads every file again.
enum class Relecture { Changes, Complete };
int CataloguerCD(Etat& etat, Utilisateur& utilisateur, qsizetype plafondEnAttente = MorceauxEnAttente::PlafondParDefaut,
                 Relecture relecture = Relecture::Changes);
