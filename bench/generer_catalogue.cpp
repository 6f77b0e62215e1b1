// Writes a catalogue of many CDs in the current directory, shaped like a collector's:
// "Artist - Title" titles, one in eight holding "rock" in some letter case, mostly MP3, with
// the sound properties of most rows beside them, some values unknown.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/transaction.h"
#include "bench/lignesgenerees.h"

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  const qint64 lignes = args.size() > 1 ? args[1].toLongLong() : 1'000'000;
  const int cds = args.size() > 2 ? args[2].toInt() : 3000;
  QFile::remove("Tunevault.mdb");
  BaseSqlite base("Tunevault.mdb");
  PreparerCatalogue(base, "Tunevault.mdb");

  QElapsedTimer chrono;
  chrono.start();
  AjouterLignesGenerees(base, lignes, cds);
  {
    // A row in 23 has none, as a file whose reading failed; paths repeated within a CD share
    // the first one's. Inserted in key order, the table is written in one pass.
    Transaction transaction(base);
    base.Executer(
        "INSERT OR IGNORE INTO ProprietesAudio"
        " (Compilation, Fichier, Taille, Modification, Duree, Debit, Frequence, Canaux)"
        " SELECT Compilation, Fichier, Taille, 1700000000000000000 + rowid * 1000000,"
        "  CASE WHEN rowid % 17 = 0 THEN NULL ELSE 30000 + (rowid * 7919) % 600000 END,"
        "  CASE WHEN rowid % 13 = 0 THEN NULL ELSE 128 + 64 * (rowid % 4) END,"
        "  CASE WHEN rowid % 11 = 0 THEN NULL WHEN rowid % 3 = 0 THEN 48000 ELSE 44100 END,"
        "  CASE WHEN rowid % 19 = 0 THEN NULL WHEN rowid % 7 = 0 THEN 1 ELSE 2 END"
        " FROM Listdonnees WHERE rowid % 23 <> 0 ORDER BY Compilation COLLATE BINARY, Fichier COLLATE BINARY");
    transaction.Valider();
  }
  base.Executer("ANALYZE");
  QTextStream(stdout) << lignes << " lignes, " << cds << " CD en " << chrono.elapsed() << " ms\n";
  return 0;
}
