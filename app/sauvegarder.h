#pragma once
#include <QString>
#include <QStringList>

// The word "sauvegarder": copies the catalogue of the program directory to FICHIER through
// the engine's online backup, a consistent picture of what was committed, even while the
// program or a cataloguing works on it. The copy is written beside FICHIER under a passing
// name and takes FICHIER's name only once complete; an existing FICHIER is kept unless
// --remplacer. Prints the number of rows copied, one line.
//   sauvegarder FICHIER [--remplacer]
// Returns the exit code; a failure is told in French on stderr and leaves no file behind.
int Sauvegarder(const QString& cheminAppli, const QStringList& arguments);
