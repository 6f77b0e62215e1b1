#include "platform/sqlite/basesqlite.h"

#include <QUrl>

#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"

BaseSqlite::BaseSqlite(const QString& cheminNatif, Ouverture ouverture) {
  // A connection serves one thread, so SQLite need not lock it at every call.
  int drapeaux = SQLITE_OPEN_NOMUTEX;
  QByteArray nom = cheminNatif.toUtf8();
  switch (ouverture) {
    case Ouverture::LectureEcriture: drapeaux |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Ouverture::LectureSeule: drapeaux |= SQLITE_OPEN_READONLY; break;
    case Ouverture::Immuable:
      drapeaux |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      nom = QUrl::fromLocalFile(cheminNatif).toEncoded() + "?immutable=1";
      break;
  }
  sqlite3* brut = nullptr;
  const int code = sqlite3_open_v2(nom.constData(), &brut, drapeaux, nullptr);
  // SQLite hands out a handle even when the open fails: keep it so it is closed.
  connexion.reset(brut);
  if (code != SQLITE_OK) Echec(code);
  sqlite3_extended_result_codes(brut, 1);
  sqlite3_busy_timeout(brut, AttenteVerrouMs);
  const int enregistre = EnregistrerComparaisons(brut);
  if (enregistre != SQLITE_OK) Echec(enregistre);
}

void BaseSqlite::ChoisirOrdre(int ordre) {
  const int code = EnregistrerComparaisons(connexion.get(), ordre);
  if (code != SQLITE_OK) Echec(code);
}

void BaseSqlite::Executer(const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(connexion.get(), sql, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    const QString texte = QString::fromUtf8(message ? message : sqlite3_errstr(code));
    sqlite3_free(message);
    throw ErreurSqlite(code, texte, sqlite3_system_errno(connexion.get()));
  }
}

void BaseSqlite::Echec(int code) const {
  const char* message = connexion ? sqlite3_errmsg(connexion.get()) : sqlite3_errstr(code);
  throw ErreurSqlite(code, QString::fromUtf8(message), connexion ? sqlite3_system_errno(connexion.get()) : 0);
}
