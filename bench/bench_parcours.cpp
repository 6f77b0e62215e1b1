// The walk of a tree (bench_cataloguer_parallele.sh): ListerFichiers on the calling thread,
// and ParcoursEnFond with the calling thread taking its paths, each best of RUNS passes,
// warm, beside the floors' readdir walk of the same tree.
// Usage: bench_parcours DOSSIER [RUNS]
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench/lectureplancher.h"
#include "bench/meilleurtemps.h"
#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "scan/listerfichiers.h"
#include "scan/parcoursenfond.h"

namespace {

// Answers no, or with an empty choice, to each question at once and drops progress, so the timed
// walks neither wait for input nor spend time on display.
class Silencieux final : public Utilisateur {
 public:
  bool Question(const QString&, const QString&, SorteQuestion) override { return false; }
  bool ErreurReessayer(const QString&, const QString&) override { return false; }
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override { return {}; }
  void Progression(const QString&, int) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_parcours DOSSIER [RUNS]\n");
    return 2;
  }
  // The path is written into a drives file in another folder, so it is made absolute to stand
  // apart from the current directory.
  const QString arbre = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  // At least one pass: "0" or a word that atoi reads as 0 gives 1, and no argument gives 10.
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  QTemporaryDir programme;
  QFile lecteurs(programme.filePath(QStringLiteral("Tunevault.drives")));
  if (!lecteurs.open(QIODevice::WriteOnly) || lecteurs.write(("G: fixe " + arbre + "\n").toUtf8()) < 0) return 1;
  // Closed before ServiceLecteurs is built on this folder, so that the G: line has left the buffer
  // and is in the file.
  lecteurs.close();
  Etat etat;
  etat.CheminAppli = programme.path() + QLatin1Char('/');
  etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
  // The same default formats as ExtensionsDuPlancher, so the floor and the two walks start from
  // one list of extensions.
  FormatsParDefaut(etat.Formats);
  Silencieux utilisateur;
  const QString liste = programme.filePath(QStringLiteral("liste.tmp"));

  const QSet<QByteArray> extensions = ExtensionsDuPlancher();
  size_t fichiersPlancher = 0;
  const double plancher = MeilleurTemps(passes, [&] {
    // Reset in each pass, so the printed count is that of one walk and not the sum of them all.
    fichiersPlancher = 0;
    ParcourirCommeLePlancher(
        arbre.toStdString(), 0, extensions, [](int, const char*) { return 0; },
        [&](const std::string&, const char*, const char*, const QByteArray&, int) { ++fichiersPlancher; });
  });
  const double seul = MeilleurTemps(passes, [&] { ListerFichiers(etat, utilisateur, liste, QStringLiteral("G:\\")); });
  // Read before the ParcoursEnFond passes, which work on the same Etat.
  const qint64 fichiers = etat.NbFichiers;
  qint64 pris = 0;
  const double enFond = MeilleurTemps(passes, [&] {
    // A new object for each pass; its construction and destruction are part of the measured time.
    ParcoursEnFond parcours(etat, liste, QStringLiteral("G:\\"));
    QString chemin;
    pris = 0;
    while (parcours.Suivant(chemin, utilisateur, 50) != ParcoursEnFond::Etape::Fin) ++pris;
  });
  std::printf("  walk of %lld files (floor %zu): ListerFichiers %.3f s, ParcoursEnFond %.3f s (%lld taken), floor %.3f s; best of %d\n",
              static_cast<long long>(fichiers), fichiersPlancher, seul, enFond, static_cast<long long>(pris), plancher, passes);
  return 0;
}
