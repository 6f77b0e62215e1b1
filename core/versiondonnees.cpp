/*
 * Reads SQLite's change counter through a temporary one-row query.
 */
#include "core/versiondonnees.h"

#include <QString>

#include "platform/sqlite/requete.h"

qint64 VersionDonnees(BaseSqlite& base) {
  // Only values read on the same connection can be compared.
  return Requete(base, QStringLiteral("PRAGMA data_version")).Entier(0);
}
