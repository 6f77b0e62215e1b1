#pragma once
#include <QStringList>

struct Etat;

// The word "renommer": gives the CD ANCIEN (found ignoring letter case) the name NOUVEAU, both
// trimmed, as the renaming window does but without asking; prints the number of rows renamed.
//   renommer ANCIEN NOUVEAU
// Returns the exit code: 2 for a wrong use or a name a name box would refuse, 1 for a taken
// name, no such CD or a failure; nothing changes then.
int Renommer(Etat& etat, const QStringList& arguments);
