#include "platform/sqlite/basesqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// A WAL file that no connection holds has no -wal and -shm beside it: its last connection
// removed them. A read-only connection would make them, owned by the reader, and never
// remove them; read as an immutable file it leaves nothing.
// The header is read only when those files are missing: closing a descriptor of the file
// drops every lock this process holds on it, those of its other connections too, and another
// program would then take their catalogue for one nobody holds.
bool WalSansConnexion(const QString& chemin) {
  if (QFileInfo::exists(chemin + QStringLiteral("-wal")) && QFileInfo::exists(chemin + QStringLiteral("-shm")))
    return false;
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  const QByteArray entete = fichier.read(20);
  return entete.size() == 20 && entete[18] == 2 && entete[19] == 2;
}

}  // namespace

BaseSqlite::BaseSqlite(const QString& cheminNatif, Ouverture ouverture) {
  if (ouverture == Ouverture::LectureSeule && WalSansConnexion(cheminNatif)) ouverture = Ouverture::Immuable;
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

std::unique_ptr<BaseSqlite> OuvrirEnLecture(const QString& cheminNatif) {
  std::unique_ptr<BaseSqlite> base;
  try {
    base = std::make_unique<BaseSqlite>(cheminNatif, BaseSqlite::Ouverture::LectureSeule);
    // The first read tells whether the engine's files beside it could be read or made.
    Requete(*base, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    return base;
  } catch (const ErreurSqlite& erreur) {
    const int code = erreur.Code & 0xFF;
    if (code != SQLITE_CANTOPEN && code != SQLITE_READONLY && code != SQLITE_PERM) {
      // A damaged file is told so by the reads that follow.
      if (base) return base;
      throw;
    }
  }
  return std::make_unique<BaseSqlite>(cheminNatif, BaseSqlite::Ouverture::Immuable);
}
