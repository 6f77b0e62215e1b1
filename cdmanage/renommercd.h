#pragma once
#include <QString>

struct Etat;
class Utilisateur;

inline const QString TexteNomCDExiste = QStringLiteral("Ce nom de CD existe déjà.\r\nDonnez un autre nouveau nom de CD");
inline const QString TitreImpossible = QStringLiteral("Impossible !");

// Gives the CD `ancien` the name `nouveau` (both as given; names compare without letter
// case): Compilation and the two fields built from it change in every row of the CD, all in
// one transaction, nothing else does. NomCD := ancien. A name that a CD already has
// (the old one included) is refused through Information "Impossible !"; a failure is shown
// with Retry and Cancel, Cancel changing no row. Abandon is 1 after a refusal or a cancel,
// else 0. Returns the number of rows renamed (0 when nothing changed). Throws ErreurSqlite
// (SQLITE_READONLY) for a catalogue that cannot change.
qint64 RenommerCD(Etat& etat, Utilisateur& utilisateur, const QString& ancien, const QString& nouveau);
