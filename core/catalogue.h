#pragma once
#include <QString>

#include "core/morceau.h"
#include "platform/sqlite/requete.h"

class BaseSqlite;

inline const QString NomFichierCatalogue = QStringLiteral("Tunevault.mdb");

// Gives an empty file the table Listdonnees, and any catalogue the indexes that serve the
// list of CD names, the rows of one CD and the three sort orders. Throws ErreurCatalogue
// when the file is not a usable catalogue.
void PreparerCatalogue(BaseSqlite& base, const QString& cheminNatif);

// Appends rows to Listdonnees (or a table of the same fields) in table mode: one prepared
// statement for every row.
class AjoutMorceaux {
 public:
  explicit AjoutMorceaux(BaseSqlite& base, const QString& table = QStringLiteral("Listdonnees"));
  void Ajouter(const Morceau& morceau);

 private:
  TableAjout table;
};
