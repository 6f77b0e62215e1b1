#pragma once
#include <string>

// The lookups of an analysis, each served by the index (Nom, Type): a size is compared on
// the rows of that title only ("+Taille" keeps the engine from walking the index of sizes
// instead, which a catalogue's statistics can make look better).
// ?1 the title, ?2 the type, ?3 the size, ?4 the filter text.
inline const char* const SqlTitreConnu = "SELECT 1 FROM Listdonnees WHERE Nom = ?1 AND Type = ?2 LIMIT 1";
inline const char* const SqlTitreEtTailleConnus =
    "SELECT 1 FROM Listdonnees WHERE Nom = ?1 AND Type = ?2 AND +Taille = ?3 LIMIT 1";

// The copy's catalogue test: the title (and with optionIgnorer 2 the size) of a row that
// holds the filter text (when there is one) in its title or path.
inline std::string SqlCatalogueCopie(int optionIgnorer, bool avecFiltre) {
  std::string sql = "SELECT 1 FROM Listdonnees WHERE Nom = ?1 AND Type = ?2";
  if (optionIgnorer == 2) sql += " AND +Taille = ?3";
  if (avecFiltre) sql += " AND (CONTIENT(Nom, ?4) OR CONTIENT(Fichier, ?4))";
  return sql + " LIMIT 1";
}
