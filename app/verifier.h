#pragma once
#include <QString>
#include <QStringList>

// The word "verifier": checks the catalogue of the program directory without writing it, the
// engine's own check of every page and index, then the table, its fields and the indexes
// the program needs. Prints "ok", or one problem a line in French.
//   verifier
// Returns 0 when the catalogue is sound, 1 otherwise, 2 for a wrong use.
int Verifier(const QString& cheminAppli, const QStringList& arguments);
