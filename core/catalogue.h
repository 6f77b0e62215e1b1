#pragma once
#include <QString>

#include "core/morceau.h"
#include "platform/sqlite/requete.h"

class BaseSqlite;
class Utilisateur;

inline const QString NomFichierCatalogue = QStringLiteral("Tunevault.mdb");
inline const QString TexteMiseAJourOrdre = QStringLiteral("Mise à jour de l'ordre du catalogue...");

// Gives an empty file the table Listdonnees, and any catalogue the indexes that serve the
// list of CD names, the rows of one CD and the three sort orders. A catalogue whose indexes
// were sorted by an older order of its texts is sorted anew (the user sees the progress),
// or, when it cannot be written, read with that older order. Throws ErreurCatalogue when the
// file is not a usable catalogue.
void PreparerCatalogue(BaseSqlite& base, const QString& cheminNatif, Utilisateur* utilisateur = nullptr);

// Appends rows to Listdonnees (or a table of the same fields) in table mode: one prepared
// statement for every row.
class AjoutMorceaux {
 public:
  explicit AjoutMorceaux(BaseSqlite& base, const QString& table = QStringLiteral("Listdonnees"));
  void Ajouter(const Morceau& morceau);

 private:
  TableAjout table;
};
