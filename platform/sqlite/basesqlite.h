#pragma once
#include <QString>
#include <memory>
#include <sqlite3.h>

// One open SQLite connection. The collation SANSCASSE and the function CONTIENT are
// registered on it before any query runs; the file is read and written in WAL mode, so an
// open read statement never makes a write fail with "database is locked".
class BaseSqlite {
 public:
  // Opens (creating when missing) the file at this native path; throws ErreurSqlite.
  explicit BaseSqlite(const QString& cheminNatif);

  sqlite3* Connexion() const { return connexion.get(); }
  // Runs statements that take no values (schema text); throws ErreurSqlite.
  void Executer(const char* sql);
  [[noreturn]] void Echec(int code) const;

 private:
  struct Fermer {
    void operator()(sqlite3* c) const { sqlite3_close_v2(c); }
  };
  std::unique_ptr<sqlite3, Fermer> connexion;
};
