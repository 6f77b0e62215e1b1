#pragma once
#include <QString>

struct Etat;
class Utilisateur;

inline const QString TexteAnalyse = QStringLiteral("Analyse des morceaux en cours...");

// Catalogues the drive of the first two characters of LecteurCD under NomCD, replacing a CD of
// that name (asking first unless ModeRescan is 1, which it then clears). All or nothing: the
// old rows' deletion and the new rows are one transaction, committed at the end; Cancel at any
// error leaves the catalogue as it was; Retry starts again from a clean state (step 4: table
// reopened, drive walked again). Returns the number of rows stored (0 when nothing changed).
int CataloguerCD(Etat& etat, Utilisateur& utilisateur);
