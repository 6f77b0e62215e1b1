#pragma once
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <sqlite3.h>
#include <utility>
#include <vector>

class BaseSqlite;

// A prepared statement with its values bound, positioned on its first row as soon as it
// is built (a statement that returns no row is at its end at once). Values are always bound,
// never pasted into the SQL text. Finalized when it goes out of scope.
class Requete {
 public:
  Requete(BaseSqlite& base, const QString& sql, const QVariantList& valeurs = {});

  // A question asked many times over: prepared once and run only when answered. Each answer
  // resets the statement at once, so it holds no read between two questions.
  static Requete Question(BaseSqlite& base, const QString& sql);
  // The values of the next question; a text is not copied and must live until Repondre returns.
  void LierTexte(int parametre, QByteArrayView texte);
  void LierEntier(int parametre, qint64 valeur);
  // True when a row answers; the values bound are then forgotten. Throws ErreurSqlite.
  bool Repondre();

  bool Fin() const { return fin; }
  // Runs the same statement again with other values, positioned on its first row.
  void Relancer(const QVariantList& valeurs);
  void Premier();
  void Suivant();

  int NombreColonnes() const;
  QVariant Champ(int colonne) const;
  QVariant Champ(const QString& nom) const;
  QString Texte(int colonne) const;
  QString Texte(const QString& nom) const;
  // The engine's own UTF-8 bytes of a text, valid until the next move.
  QByteArrayView Octets(int colonne) const;
  qint64 Entier(int colonne) const;
  qint64 Entier(const QString& nom) const;

  // Rewrites or removes the current row of `table`; the query must select its rowid.
  // SQLite keeps a running SELECT well-behaved when its current row is changed this way.
  void ModifierLigne(const QString& table, const std::vector<std::pair<QString, QVariant>>& champs);
  void SupprimerLigne(const QString& table);

  // The number of rows the query text would return.
  static qint64 NombreLignes(BaseSqlite& base, const QString& sql, const QVariantList& valeurs = {});

 private:
  struct Finaliser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  struct EnQuestion {};
  Requete(BaseSqlite& base, const QString& sql, EnQuestion);
  int Colonne(const QString& nom) const;
  void Pas();
  // The statement the next question binds to, prepared anew if the last answer failed.
  sqlite3_stmt* ALier();

  BaseSqlite& base;
  std::unique_ptr<sqlite3_stmt, Finaliser> instruction;
  bool fin = true;
  mutable QHash<QString, int> colonnes;
  // A question keeps its text to be prepared anew once it failed.
  const QString sql;
  bool aRefaire = false;
};

// Binds values to a prepared statement: 64-bit numbers, doubles, text, null.
void LierValeurs(BaseSqlite& base, sqlite3_stmt* instruction, const QVariantList& valeurs);

// Table mode: appends rows to one table through one prepared INSERT.
class TableAjout {
 public:
  TableAjout(BaseSqlite& base, const QString& table, const QStringList& champs);
  void Ajouter(const QVariantList& valeurs);

 private:
  struct Finaliser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  BaseSqlite& base;
  std::unique_ptr<sqlite3_stmt, Finaliser> instruction;
};
