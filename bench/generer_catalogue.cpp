// Writes a catalogue of many CDs in the current directory, shaped like a collector's:
// "Artist - Title" titles, one in eight holding "rock" in some letter case, mostly MP3.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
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
  base.Executer("ANALYZE");
  QTextStream(stdout) << lignes << " lignes, " << cds << " CD en " << chrono.elapsed() << " ms\n";
  return 0;
}
