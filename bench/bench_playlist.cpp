// The playlist of the whole catalogue of the current directory (a million rows from
// generer_catalogue) beside `tunevault-cli lister --chemin` writing the same rows to a file in
// the same run, best of three each, and how much the playlist raises the peak memory.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <sys/resource.h>

#include "bench/memoireprocessus.h"
#include "core/demarrage.h"
#include "core/requeteliste.h"
#include "core/tableformats.h"
#include "lecture/ecoute.h"
#include "platform/lecteurs/lecteurs.h"

namespace {

QTextStream sortie(stdout);

// Counts newline bytes in blocks of 1 MiB, so a huge list never sits whole in memory. A last line
// without a newline is not counted, and a file that did not open gives 0.
qint64 Lignes(const QString& fichier) {
  QFile f(fichier);
  f.open(QIODevice::ReadOnly);
  qint64 n = 0;
  while (!f.atEnd()) {
    const QByteArray bloc = f.read(1 << 20);
    n += bloc.count('\n');
  }
  return n;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QString cli = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CHEMIN_CLI);
  const QString dossier = QDir::currentPath() + QLatin1Char('/');
  // The catalogue's CD rows play from D:, mapped to a folder of this directory unless the
  // directory already has its own drives.
  const bool lecteursAjoutes = !QFile::exists(dossier + "Tunevault.drives");
  // The flag is kept to the end, where the drives file is removed only if this run wrote it.
  if (lecteursAjoutes) {
    QDir().mkpath(dossier + "cd");
    QFile lecteurs(dossier + "Tunevault.drives");
    lecteurs.open(QIODevice::WriteOnly);
    lecteurs.write(("D: cdrom " + dossier + "cd\n").toUtf8());
  }

  Etat etat;
  etat.CheminAppli = dossier;
  etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
  OuvrirBase(etat);
  FormatsParDefaut(etat.Formats);
  // DernierFormat is the last valid index, not a count, hence the <=.
  for (int i = 0; i <= etat.Formats.DernierFormat; ++i) etat.Formats.SelFormat[i][0] = 1;
  ChoixListe tout;
  tout.LigneCD = 0;
  tout.Tri = 1;
  tout.Chemin = true;
  const RequeteListe requete = RequeteListeCatalogue(*etat.BaseCatalogue, tout, etat.Formats);
  const QString playlist = dossier + NomPlaylist;
  const QString liste = dossier + "lister-chemin.txt";

  double meilleurCli = 1e18, meilleurPlaylist = 1e18;
  qint64 lignesPlaylist = 0;
  qint64 hausseMemoire = 0;
  int plusLonguePause = 0;
  for (int essai = 0; essai < 3; ++essai) {
    QElapsedTimer chrono;
    chrono.start();
    QProcess lister;
    lister.setWorkingDirectory(dossier);
    lister.setStandardOutputFile(liste);
    lister.start(cli, {"lister", "--chemin"});
    // The -1 lifts QProcess's default limit of 30 seconds; a program that could not start also
    // lands here.
    if (!lister.waitForFinished(-1) || lister.exitCode() != 0) {
      sortie << "lister failed\n";
      return 1;
    }
    meilleurCli = std::min(meilleurCli, chrono.nsecsElapsed() / 1e6);

    // The resident size is read before the peak is reset, so the later peak minus this value is
    // the rise of this run alone: 50000 kB before and a peak of 58192 kB give 8192 kB, printed as
    // 8 Mo.
    const qint64 avant = StatutKo("VmRSS:");
    RemettrePic();
    QElapsedTimer pause;
    chrono.restart();
    pause.start();
    // The callback times the gap since its previous call: calls at 10, 35 and 40 ms give gaps of
    // 10, 25 and 5, and 25 is kept.
    lignesPlaylist = EcrirePlaylist(*etat.Fso, *etat.BaseCatalogue, requete, etat.LecteurCD, playlist, [&] {
      plusLonguePause = std::max<int>(plusLonguePause, static_cast<int>(pause.elapsed()));
      pause.restart();
    });
    meilleurPlaylist = std::min(meilleurPlaylist, chrono.nsecsElapsed() / 1e6);
    // The stretch after the last callback counts too; times keep the best of the runs, while pause
    // and memory keep the worst.
    plusLonguePause = std::max<int>(plusLonguePause, static_cast<int>(pause.elapsed()));
    hausseMemoire = std::max(hausseMemoire, StatutKo("VmHWM:") - avant);
  }
  // Covers only children already waited for, so it comes after the runs; Linux gives ru_maxrss in
  // kB, for the largest child.
  rusage enfants{};
  getrusage(RUSAGE_CHILDREN, &enfants);
  const qint64 lignesCli = Lignes(liste);
  sortie << "tunevault-cli lister --chemin > fichier : " << meilleurCli << " ms, " << lignesCli << " lignes, pic "
         << enfants.ru_maxrss / 1024 << " Mo\n";
  sortie << "playlist " << NomPlaylist << " : " << meilleurPlaylist << " ms, " << lignesPlaylist << " lignes, rapport "
         << meilleurPlaylist / meilleurCli << " (plafond 2)\n";
  sortie << "  memoire : pic releve de " << hausseMemoire / 1024.0 << " Mo (plafond 32 Mo); plus longue attente entre "
         << "deux pauses de la fenetre " << plusLonguePause << " ms\n";
  QFile::remove(liste);
  QFile::remove(playlist);
  if (lecteursAjoutes) {
    QFile::remove(dossier + "Tunevault.drives");
    QDir(dossier + "cd").removeRecursively();
  }
  // Only a differing row count fails the run; the limits printed above do not change the exit
  // code.
  return lignesCli == lignesPlaylist ? 0 : 1;
}
