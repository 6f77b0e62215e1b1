#pragma once
#include <QString>
#include <memory>
#include <sqlite3.h>

// One open SQLite connection. The collation SANSCASSE and the function CONTIENT are
// registered on it before any query runs; the file is read and written in WAL mode, so an
// open read statement never makes a write fail with "database is locked".
class BaseSqlite {
 public:
  enum class Ouverture {
    LectureEcriture,  // created when missing
    // Makes no file beside it: a WAL file no connection holds is read as an immutable one.
    LectureSeule,
    // A file on a read-only medium: no lock and no -shm file can be made there, and nobody
    // can change it meanwhile.
    Immuable,
  };
  // How long a statement waits for another program's lock before it fails with SQLITE_BUSY.
  static constexpr int AttenteVerrouMs = 5000;

  // Opens the file at this native path; throws ErreurSqlite.
  explicit BaseSqlite(const QString& cheminNatif, Ouverture ouverture = Ouverture::LectureEcriture);

  sqlite3* Connexion() const { return connexion.get(); }
  bool LectureSeule() const { return sqlite3_db_readonly(connexion.get(), "main") == 1; }
  void ChoisirAttenteVerrou(int millisecondes) { sqlite3_busy_timeout(connexion.get(), millisecondes); }
  // The order SANSCASSE compares by (comparaison.h); the newest unless a catalogue's indexes
  // were sorted by an older one. Only while no statement is open.
  void ChoisirOrdre(int ordre);
  // Runs statements that take no values (schema text); throws ErreurSqlite.
  void Executer(const char* sql);
  [[noreturn]] void Echec(int code) const;

 private:
  struct Fermer {
    void operator()(sqlite3* c) const { sqlite3_close_v2(c); }
  };
  std::unique_ptr<sqlite3, Fermer> connexion;
};

// A catalogue opened only to be read: read-only, else, on a medium where the engine's lock
// files can neither be read nor made, as an immutable file. Throws ErreurSqlite.
std::unique_ptr<BaseSqlite> OuvrirEnLecture(const QString& cheminNatif);
