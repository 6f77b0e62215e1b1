// The floor of a search, for bench_chercher.sh: what no search of a tree against a catalogue
// can avoid. A walk of the tree (readdir, the default extensions), then for each audio file
// one open, one fstat for its size, two 4 KiB positioned reads (start and end), one close and
// one lookup of its name and type, prepared once through the sqlite3 C API on the same
// catalogue file with our collation, served by the index (Nom, Type). Run twice, warm; the
// second counts.
// Usage: plancher_chercher DOSSIER CATALOGUE
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/lectureplancher.h"
#include "platform/sqlite/comparaison.h"

namespace {

struct Fichier {
  std::string natif;
  std::string titre;  // the file name without its extension, as a stand-in title
  std::string type;
};

void Parcourir(const std::string& racine, const QSet<QByteArray>& extensions, std::vector<Fichier>& fichiers) {
  // Nothing of a folder's path is kept: a file's name is its stand-in title.
  struct Rien {};
  ParcourirCommeLePlancher(
      racine, Rien{}, extensions, [](const Rien&, const char*) { return Rien{}; },
      [&](const std::string& natif, const char* nom, const char* point, const QByteArray& extension, const Rien&) {
        fichiers.push_back({natif, std::string(nom, size_t(point - nom)), extension.toStdString()});
      });
}

struct Mesure {
  double parcours = 0, lecture = 0, recherche = 0;
  size_t fichiers = 0, trouves = 0;
};

Mesure Passe(const std::string& racine, const char* catalogue, const QSet<QByteArray>& extensions) {
  Mesure mesure;
  QElapsedTimer chrono;
  chrono.start();
  std::vector<Fichier> fichiers;
  Parcourir(racine, extensions, fichiers);
  mesure.parcours = double(chrono.nsecsElapsed()) / 1e9;
  mesure.fichiers = fichiers.size();

  chrono.restart();
  const std::vector<qint64> tailles = LireCommeLePlancher(fichiers);
  mesure.lecture = double(chrono.nsecsElapsed()) / 1e9;

  chrono.restart();
  sqlite3* base = nullptr;
  if (sqlite3_open_v2(catalogue, &base, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      EnregistrerComparaisons(base) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", catalogue);
    std::exit(1);
  }
  sqlite3_stmt* question = nullptr;
  sqlite3_prepare_v2(base, "SELECT 1 FROM Listdonnees WHERE Nom = ?1 AND Type = ?2 LIMIT 1", -1, &question, nullptr);
  for (const Fichier& f : fichiers) {
    sqlite3_bind_text(question, 1, f.titre.data(), int(f.titre.size()), SQLITE_STATIC);
    sqlite3_bind_text(question, 2, f.type.data(), int(f.type.size()), SQLITE_STATIC);
    if (sqlite3_step(question) == SQLITE_ROW) ++mesure.trouves;
    sqlite3_reset(question);
  }
  sqlite3_finalize(question);
  sqlite3_close(base);
  mesure.recherche = double(chrono.nsecsElapsed()) / 1e9;
  return mesure;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: plancher_chercher DOSSIER CATALOGUE\n");
    return 2;
  }
  const QSet<QByteArray> extensions = ExtensionsDuPlancher();
  Mesure mesure;
  for (int passe = 0; passe < 2; ++passe) mesure = Passe(argv[1], argv[2], extensions);
  const double total = mesure.parcours + mesure.lecture + mesure.recherche;
  std::printf("  floor: %zu files, %.3f s (walk %.3f, open+reads %.3f, lookups %.3f), %.0f files/s\n", mesure.fichiers,
              total, mesure.parcours, mesure.lecture, mesure.recherche, double(mesure.fichiers) / total);
  return 0;
}
