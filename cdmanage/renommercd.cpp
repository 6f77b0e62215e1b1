/*
 * Renames a CD with one UPDATE: SQLite calls AVECNOMCD back for each row to rebuild the two
 * derived fields, so that function must be registered on the connection first. The name check, the
 * UPDATE and the commit share one transaction, and AvecReessai runs that whole step again on
 * Retry. A read-only catalogue is turned away before any of it.
 */
#include "cdmanage/renommercd.h"

#include <sqlite3.h>

#include "core/reessai.h"
#include "core/demarrage.h"
#include "core/morceau.h"
#include "core/utilisateur.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"

namespace {

QString TexteValeur(sqlite3_value* valeur) {
  // text16 must come before bytes16: it converts the value to UTF-16, and the byte count, two per
  // unit, then belongs to that form. NULL gives an empty string.
  const auto* texte = static_cast<const char16_t*>(sqlite3_value_text16(valeur));
  if (!texte) return {};
  return QString(reinterpret_cast<const QChar*>(texte), sqlite3_value_bytes16(valeur) / 2);
}

// AVECNOMCD(texte, cd): the rule that builds NomCompil and FichierCompil, the same code the
// cataloguing writes them with.
void AvecNomCDSql(sqlite3_context* contexte, int, sqlite3_value** valeurs) {
  // No exception may pass through SQLite's C frames. SQLITE_TRANSIENT makes SQLite copy the text,
  // since resultat dies on return.
  try {
    const QString resultat = AvecNomCD(TexteValeur(valeurs[0]), TexteValeur(valeurs[1]));
    sqlite3_result_text16(contexte, resultat.utf16(), int(resultat.size() * 2), SQLITE_TRANSIENT);
  } catch (...) {
    sqlite3_result_error_nomem(contexte);
  }
}

void EnregistrerAvecNomCD(BaseSqlite& base) {
  const int code = sqlite3_create_function_v2(base.Connexion(), "AVECNOMCD", 2,
                                              SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, AvecNomCDSql,
                                              nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) base.Echec(code);
}

// Nothing when the new name is taken; otherwise the rows renamed.
std::optional<qint64> Renommer(Etat& etat, Utilisateur& utilisateur, const QString& nouveau) {
  BaseSqlite& base = *etat.BaseCatalogue;
  Transaction transaction(base, AttendreLeCatalogue(utilisateur));
  // Looked up under the write lock, so no other program can take the name meanwhile.
  if (!Requete(base, QStringLiteral("SELECT 1 FROM Listdonnees WHERE Compilation = ? LIMIT 1"), {nouveau}).Fin())
    return std::nullopt;
  Requete(base,
          QStringLiteral("UPDATE Listdonnees SET NomCompil = AVECNOMCD(Nom, ?1), FichierCompil = AVECNOMCD(Fichier, ?1), "
                         "Compilation = ?1 WHERE Compilation = ?2"),
          {nouveau, etat.NomCD});
  // Read before another statement can replace the count.
  const qint64 renommes = sqlite3_changes64(base.Connexion());
  transaction.Valider();
  return renommes;
}

}  // namespace

qint64 RenommerCD(Etat& etat, Utilisateur& utilisateur, const QString& ancien, const QString& nouveau) {
  etat.NomCD = ancien;
  etat.Abandon = 0;
  if (etat.BaseCatalogue->LectureSeule()) throw ErreurSqlite(SQLITE_READONLY);
  EnregistrerAvecNomCD(*etat.BaseCatalogue);
  const auto fait = AvecReessai(etat, utilisateur, [&] { return Renommer(etat, utilisateur, nouveau); });
  // Two layers of optional: the outer is empty after Cancel, the inner when the name is taken. An
  // `ancien` without rows gives 0 with Abandon still 0.
  if (!fait) return 0;
  if (!*fait) {
    utilisateur.Information(TexteNomCDExiste, TitreImpossible);
    etat.Abandon = 1;
    return 0;
  }
  return **fait;
}
