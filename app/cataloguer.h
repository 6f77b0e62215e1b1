#pragma once
#include <QStringList>

struct Etat;

// The word "cataloguer": catalogues the drive LECTEUR ("D:") under the CD name NOM, replacing
// a CD of that name without asking and shortening long paths automatically, then prints the
// number of tracks stored, one line.
//   cataloguer NOM LECTEUR
// Returns the exit code; a failure is told in French on stderr and changes nothing.
int Cataloguer(Etat& etat, const QStringList& arguments);
