#include "platform/sqlite/basesqlite.h"

#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"

BaseSqlite::BaseSqlite(const QString& cheminNatif) {
  sqlite3* brut = nullptr;
  const int code = sqlite3_open_v2(cheminNatif.toUtf8().constData(), &brut,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // A connection serves one thread, so SQLite need not lock it at every call.
  // SQLite hands out a handle even when the open fails: keep it so it is closed.
  connexion.reset(brut);
  if (code != SQLITE_OK) Echec(code);
  sqlite3_extended_result_codes(brut, 1);
  sqlite3_busy_timeout(brut, 5000);
  const int enregistre = EnregistrerComparaisons(brut);
  if (enregistre != SQLITE_OK) Echec(enregistre);
}

void BaseSqlite::Executer(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(connexion.get(), sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    const QString texte = QString::fromUtf8(message ? message : sqlite3_errstr(code));
    sqlite3_free(message);
    throw ErreurSqlite(code, texte);
  }
}

void BaseSqlite::Echec(int code) const {
  const char* message = connexion ? sqlite3_errmsg(connexion.get()) : sqlite3_errstr(code);
  throw ErreurSqlite(code, QString::fromUtf8(message));
}
