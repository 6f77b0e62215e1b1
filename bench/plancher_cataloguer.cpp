// The floor of a cataloguing, for bench_cataloguer.sh: what no cataloguing of a tree can avoid.
// A walk of the tree (readdir, the default extensions), then for each audio file one open,
// one fstat for its size, two 4 KiB positioned reads (start and end) and one close, then one
// transaction appending a row per file to the indexed table Listdonnees through our own
// AjoutMorceaux, with a fixed title. Each pass runs twice, warm; the second counts. With
// --froid it runs once, for a caller that dropped the system's caches just before.
// Usage: plancher_cataloguer DOSSIER CATALOGUE NOMCD [--remplacer] [--froid]
//   Without --remplacer each pass starts from a new empty catalogue at CATALOGUE; with it the
//   transaction first deletes the rows of NOMCD from the catalogue there (a re-scan's share).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "bench/lectureplancher.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"

namespace {

struct Fichier {
  std::string natif;
  QString chemin;  // drive form
  QString type;
};

// The files of the tree with their drive-form paths, each folder's path built once.
void Parcourir(const std::string& racine, const QSet<QByteArray>& extensions, std::vector<Fichier>& fichiers) {
  ParcourirCommeLePlancher(
      racine, QStringLiteral("G:"), extensions,
      [](const QString& chemin, const char* nom) { return chemin + '\\' + QString::fromUtf8(nom); },
      [&](const std::string& natif, const char* nom, const char*, const QByteArray& extension, const QString& chemin) {
        fichiers.push_back({natif, chemin + '\\' + QString::fromUtf8(nom), QString::fromLatin1(extension)});
      });
}

struct Mesure {
  double parcours = 0, lecture = 0, base = 0;
  size_t fichiers = 0;
};

Mesure Passe(const std::string& racine, const QString& catalogue, const QString& cd, bool remplacer,
             const QSet<QByteArray>& extensions) {
  Mesure mesure;
  QElapsedTimer chrono;
  chrono.start();
  std::vector<Fichier> fichiers;
  Parcourir(racine, extensions, fichiers);
  mesure.parcours = chrono.nsecsElapsed() / 1e9;
  mesure.fichiers = fichiers.size();

  chrono.restart();
  const std::vector<qint64> tailles = LireCommeLePlancher(fichiers);
  mesure.lecture = chrono.nsecsElapsed() / 1e9;

  chrono.restart();
  BaseSqlite base(catalogue);
  PreparerCatalogue(base, catalogue);
  Transaction transaction(base);
  if (remplacer) Requete(base, QStringLiteral("DELETE FROM Listdonnees WHERE Compilation = ?"), {cd});
  AjoutMorceaux ajout(base);
  const QString titre = QStringLiteral("Artiste - Titre");
  for (size_t i = 0; i < fichiers.size(); ++i)
    ajout.Ajouter(NouveauMorceau(titre, fichiers[i].chemin, tailles[i], cd, fichiers[i].type));
  transaction.Valider();
  mesure.base = chrono.nsecsElapsed() / 1e9;
  return mesure;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 4) {
    std::fprintf(stderr, "usage: plancher_cataloguer DOSSIER CATALOGUE NOMCD [--remplacer] [--froid]\n");
    return 2;
  }
  const std::string racine = arguments[1].toStdString();
  const bool remplacer = arguments.contains(QStringLiteral("--remplacer"));
  const int passes = arguments.contains(QStringLiteral("--froid")) ? 1 : 2;
  const QSet<QByteArray> extensions = ExtensionsDuPlancher();
  Mesure mesure;
  for (int passe = 0; passe < passes; ++passe) {
    if (!remplacer)
      for (const char* suffixe : {"", "-wal", "-shm"}) QFile::remove(arguments[2] + QLatin1String(suffixe));
    mesure = Passe(racine, arguments[2], arguments[3], remplacer, extensions);
  }
  const double total = mesure.parcours + mesure.lecture + mesure.base;
  std::printf("  floor: %zu files, %.3f s (walk %.3f, open+reads %.3f, transaction %.3f), %.0f files/s\n",
              mesure.fichiers, total, mesure.parcours, mesure.lecture, mesure.base, mesure.fichiers / total);
  return 0;
}
