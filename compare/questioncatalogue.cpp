#include "compare/questioncatalogue.h"

#include "platform/sqlite/basesqlite.h"

QuestionCatalogue::QuestionCatalogue(BaseSqlite& base, const char* sql) : base(base), sql(sql) { Preparer(); }

void QuestionCatalogue::Preparer() {
  sqlite3_stmt* brut = nullptr;
  const int code = sqlite3_prepare_v3(base.Connexion(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &brut, nullptr);
  instruction.reset(brut);
  if (code != SQLITE_OK) base.Echec(code);
  aRefaire = false;
}

void QuestionCatalogue::Verifier(int code) {
  if (code != SQLITE_OK) base.Echec(code);
}

void QuestionCatalogue::LierTexte(int parametre, QByteArrayView texte) {
  if (aRefaire) Preparer();
  Verifier(sqlite3_bind_text(instruction.get(), parametre, texte.data(), int(texte.size()), SQLITE_STATIC));
}

void QuestionCatalogue::LierEntier(int parametre, qint64 valeur) {
  if (aRefaire) Preparer();
  Verifier(sqlite3_bind_int64(instruction.get(), parametre, valeur));
}

bool QuestionCatalogue::Existe() {
  const int code = sqlite3_step(instruction.get());
  // Reset at once: the statement holds no read between two tracks, and the bound texts,
  // which are the caller's, are forgotten.
  sqlite3_reset(instruction.get());
  sqlite3_clear_bindings(instruction.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // A statement that failed (its table changed by another program...) is prepared anew
  // before it is asked again.
  aRefaire = true;
  base.Echec(code);
}
