#pragma once
#include <QStringList>

struct Etat;

// The word "titre": for each native file path, one line on standard output (UTF-8, "\n"):
// the size in bytes (-1 when the file could not be opened), a TAB, the title as LireTitre
// gives it ("@//erreur" for a file not to be catalogued).
//   titre FICHIER...    titre -   (the paths from standard input, one a line)
// The files are read by several threads at once and printed in the order given.
// Returns the exit code; no path at all is told on stderr.
int Titre(Etat& etat, const QStringList& arguments);
