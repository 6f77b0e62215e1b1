#pragma once
#include <QStringList>

struct Etat;

// The word "supprimer": deletes every row of the CD NOM (trimmed, found ignoring letter case;
// "*** TOUS LES TITRES ***" is a name like any other) or, with --tous, of the whole catalogue,
// without asking; prints the number of rows deleted.
//   supprimer NOM|--tous
// Returns the exit code: 2 for a wrong use, 1 for no such CD or a failure; nothing changes then.
int Supprimer(Etat& etat, const QStringList& arguments);
