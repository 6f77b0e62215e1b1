#include "platform/sqlite/erreursqlite.h"

#include <cerrno>
#include <sqlite3.h>

QString DescriptionSqlite(int code, int erreurSysteme) {
  const int primaire = code & 0xFF;
  // The engine says "full" only for some writes: growing its shared-memory file or syncing
  // on a full disk is an input/output error whose errno tells the truth.
  const bool entreeSortie = primaire == SQLITE_IOERR || primaire == SQLITE_CANTOPEN || primaire == SQLITE_FULL;
  if (entreeSortie && (erreurSysteme == ENOSPC || erreurSysteme == EDQUOT)) return TexteDisquePlein;
  // Extended codes (SQLITE_IOERR_WRITE...) say the same to the user as their primary code.
  switch (primaire) {
    case SQLITE_FULL: return TexteDisquePlein;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return TexteCatalogueOccupe;
    case SQLITE_READONLY: return TexteLectureSeule;
    case SQLITE_CANTOPEN: return QStringLiteral("Le catalogue ne peut pas être ouvert");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("Le fichier est endommagé ou n'est pas un catalogue");
    case SQLITE_IOERR: return QStringLiteral("Erreur d'entrée/sortie");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("Accès au catalogue refusé");
    case SQLITE_NOMEM: return QStringLiteral("Mémoire insuffisante");
    case SQLITE_TOOBIG: return QStringLiteral("Valeur trop grande pour le catalogue");
    case SQLITE_PROTOCOL: return QStringLiteral("Le verrouillage du catalogue a échoué");
  }
  return QStringLiteral("Erreur du catalogue (code %1)").arg(code);
}

// Masked so that extended forms count too: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF = 5,
// SQLITE_BUSY.
bool ErreurSqlite::Occupe() const {
  const int primaire = Code & 0xFF;
  return primaire == SQLITE_BUSY || primaire == SQLITE_LOCKED;
}
