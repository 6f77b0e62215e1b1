#include "platform/sqlite/transaction.h"

#include "platform/sqlite/basesqlite.h"

Transaction::Transaction(BaseSqlite& base) : base(base) { base.Executer("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Never throws: a failed rollback leaves nothing worse than the failure that caused it.
  if (!validee) sqlite3_exec(base.Connexion(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Valider() {
  base.Executer("COMMIT");
  validee = true;
}
