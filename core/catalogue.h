#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "core/morceau.h"
#include "platform/sqlite/requete.h"

class BaseSqlite;
class Utilisateur;

inline const QString NomFichierCatalogue = QStringLiteral("Tunevault.mdb");
inline const QString TexteDossierPasCatalogue =
    QStringLiteral("C'est un dossier, pas un catalogue : déplacez-le ou renommez-le, puis relancez Tunevault Audio.");
inline const QString TexteMiseAJourOrdre = QStringLiteral("Mise à jour de l'ordre du catalogue...");

// Gives an empty file the table Listdonnees, and any catalogue the indexes that serve the
// list of CD names, the rows of one CD and the three sort orders. A catalogue whose indexes
// were sorted by an older order of its texts is sorted anew (the user sees the progress),
// or, when it cannot be written, read with that older order. Throws ErreurCatalogue when the
// file is not a usable catalogue.
void PreparerCatalogue(BaseSqlite& base, const QString& cheminNatif, Utilisateur* utilisateur = nullptr);

// The checks of a usable catalogue, read only; they throw ErreurSqlite when the file cannot
// be read.
bool TableCatalogueExiste(BaseSqlite& base);
// Whether the file has the object of sqlite_master of this type ("table", "trigger") and name,
// the name compared as the engine compares it.
bool ObjetSchemaExiste(BaseSqlite& base, const QString& type, const QString& nom);
// The fields of Listdonnees it lacks, by their names.
QStringList ChampsManquants(BaseSqlite& base);
// The fields of `table` (a name of the program's own) among `champs` that it lacks.
QStringList ChampsAbsents(BaseSqlite& base, const QString& table, std::initializer_list<const char*> champs);
// The indexes the program makes that the file lacks, by their names.
QStringList IndexManquants(BaseSqlite& base);
// The order its indexes were sorted by (comparaison.h), from PRAGMA user_version.
int OrdreDuFichier(BaseSqlite& base);

// Appends rows to Listdonnees in table mode: one prepared statement for every row.
class AjoutMorceaux {
 public:
  explicit AjoutMorceaux(BaseSqlite& base);
  void Ajouter(const Morceau& morceau);

 private:
  TableAjout table;
};
