/*
 * Reads the page cache size of the main and temp schemas, raises both, and restores them on
 * destruction.
 */
#include "core/grandcache.h"

#include <QString>

#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

GrandCache::GrandCache(BaseSqlite& base) : base(base), principal(Taille("main")), temporaire(Taille("temp")) {
  // A negative cache_size counts KiB, not pages: 65536 KiB allows 64 MiB for each schema.
  Choisir("main", -65536);
  Choisir("temp", -65536);
}

GrandCache::~GrandCache() {
  // An exception leaving a destructor would end the program.
  try {
    Choisir("main", principal);
    Choisir("temp", temporaire);
  } catch (const ErreurSqlite&) {
    // Only the memory the connection keeps is at stake.
  }
}

qint64 GrandCache::Taille(const char* schema) {
  return Requete(base, QStringLiteral("PRAGMA %1.cache_size").arg(QLatin1String(schema))).Entier(0);
}

void GrandCache::Choisir(const char* schema, qint64 taille) {
  base.Executer(QStringLiteral("PRAGMA %1.cache_size = %2").arg(QLatin1String(schema)).arg(taille).toUtf8().constData());
}
