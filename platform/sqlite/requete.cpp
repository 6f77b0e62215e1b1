/*
 * Runs SQL text as prepared statements and turns failures into exceptions through
 * BaseSqlite::Echec. An ordinary Requete goes prepare, bind, first step within its constructor, so
 * a write has already happened once the object exists; reading then alternates the field getters
 * with Suivant until Fin. A question splits that path: bind with LierTexte or LierEntier, then
 * Repondre, which steps, resets and clears in one call. TableAjout repeats one INSERT with fresh
 * values. The objects keep a reference to their BaseSqlite, which must outlive them.
 */
#include "platform/sqlite/requete.h"

#include <QStringList>

#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"

namespace {

// Compiles just the first statement of the text; what follows its semicolon is ignored, as no tail
// pointer is asked for. The caller owns the result.
sqlite3_stmt* Preparer(BaseSqlite& base, const QString& sql, unsigned int drapeaux = 0) {
  sqlite3_stmt* brut = nullptr;
  const QByteArray texte = sql.toUtf8();
  const int code = sqlite3_prepare_v3(base.Connexion(), texte.constData(),
                                      static_cast<int>(texte.size()), drapeaux, &brut, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(brut);
    base.Echec(code);
  }
  return brut;
}

}  // namespace

// SQLite numbers parameters from 1, so valeurs[0] goes to parameter 1. The statement must be fresh
// or reset: binding to one in mid-run fails with SQLITE_MISUSE.
void LierValeurs(BaseSqlite& base, sqlite3_stmt* instruction, const QVariantList& valeurs) {
  for (int i = 0; i < valeurs.size(); ++i) {
    const QVariant& v = valeurs[i];
    int code;
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Long:
      case QMetaType::Short:
      case QMetaType::UChar:
      case QMetaType::Bool:
        code = sqlite3_bind_int64(instruction, i + 1, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        code = sqlite3_bind_double(instruction, i + 1, v.toDouble());
        break;
      case QMetaType::UnknownType:
      case QMetaType::Nullptr:
        code = sqlite3_bind_null(instruction, i + 1);
        break;
      // Other types go in as their string form, a QByteArray included, so no blob is bound here. A
      // null QString is still a string and is stored as empty text, not NULL.
      default: {
        const QByteArray texte = v.toString().toUtf8();
        // The bytes die at the end of this block, long before the step, so SQLite must take its
        // own copy.
        code = sqlite3_bind_text(instruction, i + 1, texte.constData(),
                                 static_cast<int>(texte.size()), SQLITE_TRANSIENT);
      }
    }
    if (code != SQLITE_OK) base.Echec(code);
  }
}

Requete::Requete(BaseSqlite& base, const QString& sql, const QVariantList& valeurs)
    : base(base), instruction(Preparer(base, sql)) {
  LierValeurs(base, instruction.get(), valeurs);
  Pas();
}

// The flag tells SQLite that the statement will be kept for long. Here sql is the parameter: the
// member of that name is initialized after instruction.
Requete::Requete(BaseSqlite& base, const QString& sql, EnQuestion)
    : base(base), instruction(Preparer(base, sql, SQLITE_PREPARE_PERSISTENT)), sql(sql) {}

Requete Requete::Question(BaseSqlite& base, const QString& sql) { return Requete(base, sql, EnQuestion{}); }

sqlite3_stmt* Requete::ALier() {
  if (aRefaire) {
    // Should preparing throw, aRefaire stays true and the next bind tries again. Once it succeeds
    // the flag falls, so a second parameter is bound to the same statement as the first.
    instruction.reset(Preparer(base, sql, SQLITE_PREPARE_PERSISTENT));
    colonnes.clear();
    aRefaire = false;
  }
  return instruction.get();
}

void Requete::LierTexte(int parametre, QByteArrayView texte) {
  // A view whose data pointer is null binds NULL, not an empty text.
  const int code = sqlite3_bind_text(ALier(), parametre, texte.data(), int(texte.size()), SQLITE_STATIC);
  if (code != SQLITE_OK) base.Echec(code);
}

void Requete::LierEntier(int parametre, qint64 valeur) {
  const int code = sqlite3_bind_int64(ALier(), parametre, valeur);
  if (code != SQLITE_OK) base.Echec(code);
}

bool Requete::Repondre() {
  const int code = sqlite3_step(instruction.get());
  // Reset at once: the statement holds no read between two questions, and the bound texts,
  // which are the caller's, are forgotten.
  sqlite3_reset(instruction.get());
  sqlite3_clear_bindings(instruction.get());
  fin = true;
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // A statement that failed (its table changed by another program...) is prepared anew
  // before it is asked again.
  aRefaire = true;
  base.Echec(code);
}

void Requete::Pas() {
  const int code = sqlite3_step(instruction.get());
  if (code == SQLITE_ROW) { fin = false; return; }
  // Set before the error is thrown, so a failed statement counts as ended and Suivant will not
  // step it again.
  fin = true;
  if (code != SQLITE_DONE) base.Echec(code);
}

void Requete::Relancer(const QVariantList& valeurs) {
  sqlite3_reset(instruction.get());
  // A reset alone keeps the old values; without this, a list shorter than the last one would leave
  // earlier values in the remaining parameters instead of NULL.
  sqlite3_clear_bindings(instruction.get());
  LierValeurs(base, instruction.get(), valeurs);
  Pas();
}

void Requete::Premier() {
  // The bindings survive the reset, so the same values are queried again.
  sqlite3_reset(instruction.get());
  Pas();
}

void Requete::Suivant() {
  // Stepping a finished statement would start it over: a loop would never end, and an INSERT would
  // run twice.
  if (!fin) Pas();
}

int Requete::NombreColonnes() const { return sqlite3_column_count(instruction.get()); }

int Requete::Colonne(const QString& nom) const {
  // Filled at the first lookup by name, in lower case, so case does not matter. When two columns
  // share a name the last wins: with "Id" at 0 and "id" at 1, the answer is 1.
  if (colonnes.isEmpty()) {
    for (int i = 0; i < NombreColonnes(); ++i)
      colonnes.insert(QString::fromUtf8(sqlite3_column_name(instruction.get(), i)).toLower(), i);
  }
  const auto trouve = colonnes.constFind(nom.toLower());
  if (trouve == colonnes.constEnd())
    throw ErreurSqlite(SQLITE_ERROR, QStringLiteral("Champ inconnu : %1").arg(nom));
  return *trouve;
}

QVariant Requete::Champ(int colonne) const {
  switch (sqlite3_column_type(instruction.get(), colonne)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(instruction.get(), colonne));
    case SQLITE_FLOAT: return sqlite3_column_double(instruction.get(), colonne);
    case SQLITE_NULL: return {};
    default: return Texte(colonne);
  }
}

QVariant Requete::Champ(const QString& nom) const { return Champ(Colonne(nom)); }

QString Requete::Texte(int colonne) const {
  // The text is asked for before its length, since this call may convert the value to UTF-8 and
  // change its byte count. A NULL column gives a null pointer and length 0, hence a null QString.
  const auto* octets = reinterpret_cast<const char*>(sqlite3_column_text(instruction.get(), colonne));
  return QString::fromUtf8(octets, sqlite3_column_bytes(instruction.get(), colonne));
}

QString Requete::Texte(const QString& nom) const { return Texte(Colonne(nom)); }

QByteArrayView Requete::Octets(int colonne) const {
  const auto* octets = reinterpret_cast<const char*>(sqlite3_column_text(instruction.get(), colonne));
  return {octets, sqlite3_column_bytes(instruction.get(), colonne)};
}

qint64 Requete::Entier(int colonne) const { return sqlite3_column_int64(instruction.get(), colonne); }

qint64 Requete::Entier(const QString& nom) const { return Entier(Colonne(nom)); }

void Requete::ModifierLigne(const QString& table, const std::vector<std::pair<QString, QVariant>>& champs) {
  QStringList affectations;
  QVariantList valeurs;
  for (const auto& [nom, valeur] : champs) {
    affectations << QStringLiteral("\"%1\" = ?").arg(QString(nom).replace('"', "\"\""));
    valeurs << valeur;
  }
  // Comes last to match the final "?": two fields give three values. The result needs a column
  // named rowid, a name SQLite guarantees only with an AS clause; otherwise Colonne throws.
  valeurs << Entier(QStringLiteral("rowid"));
  Requete(base, QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?")
                    .arg(QString(table).replace('"', "\"\""), affectations.join(", ")),
          valeurs);
}

void Requete::SupprimerLigne(const QString& table) {
  Requete(base, QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(QString(table).replace('"', "\"\"")),
          {Entier(QStringLiteral("rowid"))});
}

qint64 Requete::NombreLignes(BaseSqlite& base, const QString& sql, const QVariantList& valeurs) {
  // The text becomes a subquery, so it must be a single SELECT without a closing semicolon.
  Requete compte(base, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), valeurs);
  return compte.Entier(0);
}

TableAjout::TableAjout(BaseSqlite& base, const QString& table, const QStringList& champs) : base(base) {
  QStringList noms, marques;
  for (const QString& champ : champs) {
    noms << QStringLiteral("\"%1\"").arg(QString(champ).replace('"', "\"\""));
    marques << QStringLiteral("?");
  }
  instruction.reset(Preparer(base, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                       .arg(QString(table).replace('"', "\"\""), noms.join(", "),
                                            marques.join(", "))));
}

// Values follow the order of champs given to the constructor. With three fields, two values leave
// the third NULL, while a fourth fails as out of range.
void TableAjout::Ajouter(const QVariantList& valeurs) {
  sqlite3_reset(instruction.get());
  sqlite3_clear_bindings(instruction.get());
  LierValeurs(base, instruction.get(), valeurs);
  const int code = sqlite3_step(instruction.get());
  if (code != SQLITE_DONE) base.Echec(code);
}
