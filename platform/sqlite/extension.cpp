// The loadable extension that gives any SQLite tool the collation SANSCASSE and the function
// CONTIENT of the program, so that the catalogue can be queried and checked outside it.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/sqlite/comparaison.h"

namespace {

// The order the file's indexes were sorted by, as the program reads it: an older catalogue
// keeps its order until the program sorts it anew; a new or empty file gets the newest.
int Entier(sqlite3* connexion, const char* sql) {
  sqlite3_stmt* requete = nullptr;
  int valeur = -1;
  if (sqlite3_prepare_v2(connexion, sql, -1, &requete, nullptr) == SQLITE_OK && sqlite3_step(requete) == SQLITE_ROW)
    valeur = sqlite3_column_int(requete, 0);
  sqlite3_finalize(requete);
  return valeur;
}

int OrdreDuFichier(sqlite3* connexion) {
  const int tables = Entier(connexion,
                            "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = 'Listdonnees' "
                            "COLLATE NOCASE");
  const int version = Entier(connexion, "PRAGMA main.user_version");
  return tables > 0 && version == OrdreCodesPlies ? OrdreCodesPlies : VersionOrdreCatalogue;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int sqlite3_tunevaultsqlite_init(
    sqlite3* connexion, char** message, const sqlite3_api_routines* api) {
  SQLITE_EXTENSION_INIT2(api);
  const int code = EnregistrerComparaisons(connexion, OrdreDuFichier(connexion));
  if (code != SQLITE_OK && message) *message = sqlite3_mprintf("%s", sqlite3_errstr(code));
  return code;
}
