#pragma once
#include <QString>
#include <functional>

class QTextStream;
class Utilisateur;
struct Etat;

// "Aucun CD ne porte le nom NOM".
QString TexteAucunCD(const QString& nom);

// A CD name argument, trimmed; one a name box would refuse is refused with ErreurOption.
QString NomCDArgument(const QString& argument);

// True when the catalogue may be changed; a read-only one is told on `erreurs`, and the
// command ends with 1.
bool CatalogueModifiable(const Etat& etat, QTextStream& erreurs);

// Runs `modifier`, a change of the catalogue's CDs made for the absent user that returns the
// number of rows changed, and prints that number. With no row changed, `aucunCD` is told
// unless empty. Returns the exit code: 1 for a read-only catalogue, a change given up (told by
// the user already), no row changed with `aucunCD`, or a failed write (told after `fait`, what
// was changed: "CD renommé").
int ModifierCD(Etat& etat, QTextStream& erreurs, const QString& aucunCD, const QString& fait,
               const std::function<qint64(Utilisateur& utilisateur)>& modifier);
