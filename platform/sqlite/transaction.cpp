#include "platform/sqlite/transaction.h"

#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"

namespace {

// Short enough for a window to repaint and answer between two tries.
constexpr int TrancheAttenteMs = 100;

}  // namespace

Transaction::Transaction(BaseSqlite& base, const Patienter& patienter) : base(base) {
  if (!patienter) {
    base.Executer("BEGIN IMMEDIATE");
    return;
  }
  base.ChoisirAttenteVerrou(TrancheAttenteMs);
  for (;;) {
    try {
      base.Executer("BEGIN IMMEDIATE");
      break;
    } catch (const ErreurSqlite& erreur) {
      if (erreur.Occupe() && patienter()) continue;
      base.ChoisirAttenteVerrou(BaseSqlite::AttenteVerrouMs);
      throw;
    }
  }
  base.ChoisirAttenteVerrou(BaseSqlite::AttenteVerrouMs);
}

Transaction::Transaction(BaseSqlite& base, Differee) : base(base) { base.Executer("BEGIN"); }

Transaction::~Transaction() {
  // Never throws: a failed rollback leaves nothing worse than the failure that caused it.
  if (!validee) sqlite3_exec(base.Connexion(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Valider() {
  base.Executer("COMMIT");
  validee = true;
}
