// The copy of a new CD: 2,000 tagged MP3 files of 1 MiB (2 GiB in 100 album folders) copied
// by CopierCD to a folder of the same file system, runs alternating with `cp -r` of the same
// tree, and with `cp -r && sync`, warm cache; CopierCD flushes what it wrote before its summary,
// so `cp -r && sync` is its peer. Between the runs, the sync and removal are untimed. The
// analysis before the copy is timed apart. Beside them, the file copy alone (CopierFichierNatif
// over the same files, by the kernel and by reads and writes) tells what the engine around it
// costs, and the plainest copies (straight to the name as cp does, or through a temporary
// name renamed) what the temporary name alone costs.
// Usage: bench_copier FOLDER [RUNS]   (default 5 runs of each)
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "compare/analysecd.h"
#include "compare/copiecd.h"
#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "platform/lecteurs/fichiers.h"
#include "testsupport/octets.h"

namespace {

constexpr int NombreAlbums = 100;
constexpr int PistesParAlbum = 20;
constexpr qint64 TailleFichier = 1024 * 1024;

QTextStream sortie(stdout);

// A track: an ID3v2.3 tag with its title, then noise (each file its own bytes).
QByteArray Piste(int album, int piste, std::mt19937& alea) {
  const QByteArray titre = QStringLiteral("Artiste %1 - Titre %2").arg(album).arg(piste).toLatin1();
  const QByteArray cadre = QByteArray("TIT2") + Be(uint32_t(titre.size() + 1), 4) + Octets({0, 0, 0}) + titre;
  QByteArray octets = QByteArray("ID3") + Octets({3, 0, 0}) + SyncSafe(uint32_t(cadre.size())) + cadre;
  const qsizetype debut = octets.size();
  octets.resize(TailleFichier);
  for (qsizetype i = debut; i < octets.size(); ++i) octets[i] = char(alea());
  return octets;
}

void GenererArbre(const QString& source) {
  if (QFile::exists(source + QStringLiteral("/.complet"))) return;
  QDir(source).removeRecursively();
  std::mt19937 alea(7);
  for (int a = 1; a <= NombreAlbums; ++a) {
    const QString album = source + QStringLiteral("/Album %1").arg(a, 3, 10, QLatin1Char('0'));
    QDir().mkpath(album);
    for (int p = 1; p <= PistesParAlbum; ++p) {
      QFile fichier(album + QStringLiteral("/Piste %1.mp3").arg(p, 2, 10, QLatin1Char('0')));
      if (!fichier.open(QIODevice::WriteOnly) || fichier.write(Piste(a, p, alea)) != TailleFichier)
        qFatal("cannot write %s", qPrintable(fichier.fileName()));
    }
  }
  QFile(source + QStringLiteral("/.complet")).open(QIODevice::WriteOnly);
}

// Every file of the tree read once, so the copies find it in the page cache.
void Rechauffer(const QString& source) {
  QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile fichier(it.next());
    if (fichier.open(QIODevice::ReadOnly))
      while (!fichier.read(1 << 20).isEmpty()) {
      }
  }
}

// Nobody to ask; counts the progress calls the copy makes.
class UtilisateurBanc : public Utilisateur {
 public:
  bool Question(const QString&, const QString&, SorteQuestion) override { return true; }
  bool ErreurReessayer(const QString& texte, const QString&) override {
    qWarning("failure: %s", qPrintable(texte));
    return false;
  }
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override {
    return {ChoixNomLong::ModifierTous, {}};
  }
  void Progression(const QString&, int) override { ++appels; }
  qint64 appels = 0;
};

class ReceveurCoches : public ReceveurAnalyse {
 public:
  void MorceauCopie(const MorceauAnalyse& morceau, DecisionCopie decision) override {
    if (decision == DecisionCopie::Coche) coches << morceau;
  }
  QList<MorceauAnalyse> coches;
};

void Vider(const QString& dossier) {
  QDir(dossier).removeRecursively();
  QDir().mkpath(dossier);
  ::sync();
}

double Millisecondes(const QElapsedTimer& chrono) { return double(chrono.nsecsElapsed()) / 1e6; }

struct Temps {
  std::vector<double> ms;
  double Meilleur() const { return *std::min_element(ms.begin(), ms.end()); }
  double Median() const {
    std::vector<double> tries = ms;
    std::sort(tries.begin(), tries.end());
    const size_t n = tries.size();
    return n % 2 ? tries[n / 2] : (tries[n / 2 - 1] + tries[n / 2]) / 2;
  }
};

// Bytes and files below a folder, to check a copy is whole.
std::pair<qint64, int> Contenu(const QString& dossier) {
  qint64 octets = 0;
  int fichiers = 0;
  QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    octets += it.fileInfo().size();
    ++fichiers;
  }
  return {octets, fichiers};
}

// The milliseconds `copier` takes over the tracks of the source, in name order: each call gets a
// track and the name below the destination it goes to. The listing is left out of the time.
template <class Copier>
double ChronometrerPistes(const QString& source, const QString& destination, const Copier& copier) {
  QStringList fichiers;
  QDirIterator it(source, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) fichiers << it.next();
  fichiers.sort();
  QElapsedTimer chrono;
  chrono.start();
  for (const QString& fichier : fichiers)
    copier(fichier, destination + QLatin1Char('/') + QDir(source).relativeFilePath(fichier));
  return Millisecondes(chrono);
}

// The copy of the files alone, each to a new name in one folder per album, as the engine
// would have them copied.
double CopierFichiers(const QString& source, const QString& destination, bool parLeNoyau) {
  OptionsCopie options;
  options.CopieParLeNoyau = parLeNoyau;
  return ChronometrerPistes(source, destination, [&](const QString& fichier, const QString& cible) {
    CreerDossierNatif(cible.left(cible.lastIndexOf(QLatin1Char('/'))));
    if (CopierFichierNatif(fichier, cible, [](qint64) { return true; }, options) != IssueCopie::Copiee)
      qFatal("copy of %s failed", qPrintable(fichier));
  });
}

// How the plainest copies reach the disk: not at all, by an fsync of each file and of each
// folder made, or by one syncfs at the end.
enum class Vidage { Aucun, ChaqueFichier, UnSyncfs };

// The same files copied the plainest way: straight to the final name as cp does, or through
// a temporary name renamed without replacing as CopierFichierNatif does, with nothing else
// (no follow-up, no date, no checks): what the temporary name alone costs, and each way of
// flushing what was written.
double CopierAuPlusSimple(const QString& source, const QString& destination, bool parTemporaire,
                          Vidage vidage = Vidage::Aucun) {
  QByteArray dossierFait;
  QElapsedTimer chrono;
  chrono.start();
  const double ms = ChronometrerPistes(source, destination, [&](const QString& fichier, const QString& nom) {
    const QByteArray cible = QFile::encodeName(nom);
    const QByteArray dossier = cible.left(cible.lastIndexOf('/'));
    if (dossier != dossierFait) {
      ::mkdir(dossier.constData(), 0777);
      if (vidage == Vidage::ChaqueFichier) {
        const int fd = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) qFatal("fsync of a folder failed");
        ::close(fd);
      }
    }
    dossierFait = dossier;
    const QByteArray ecrit = parTemporaire ? dossier + "/.partiel-" + cible.mid(dossier.size() + 1) : cible;
    const int entree = ::open(QFile::encodeName(fichier).constData(), O_RDONLY | O_CLOEXEC);
    const int sortieFd = ::open(ecrit.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (entree < 0 || sortieFd < 0) qFatal("cannot open %s", fichier.toUtf8().constData());
    while (::copy_file_range(entree, nullptr, sortieFd, nullptr, size_t(1) << 30, 0) > 0) {
    }
    ::close(entree);
    if (vidage == Vidage::ChaqueFichier && ::fsync(sortieFd) != 0) qFatal("fsync failed");
    if (::close(sortieFd) != 0) qFatal("close failed");
    if (parTemporaire && ::renameat2(AT_FDCWD, ecrit.constData(), AT_FDCWD, cible.constData(), RENAME_NOREPLACE) != 0)
      qFatal("rename failed");
  });
  if (vidage != Vidage::UnSyncfs) return ms;
  const int fd = ::open(QFile::encodeName(destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) qFatal("syncfs failed");
  ::close(fd);
  return Millisecondes(chrono);
}

// `cp -r` of the tree, and `sync` after it when `vider`: cp does not flush, and with sync it
// does what CopierCD does before its summary.
double CopierParCp(const QString& source, const QString& destination, bool vider) {
  QElapsedTimer chrono;
  chrono.start();
  if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, destination + QStringLiteral("/cp")}) != 0 ||
      (vider && QProcess::execute(QStringLiteral("sync"), QStringList()) != 0))
    qFatal(vider ? "cp -r && sync failed" : "cp -r failed");
  return Millisecondes(chrono);
}

void Ligne(const QString& nom, const Temps& temps, const Temps& reference) {
  sortie << QStringLiteral("  %1 : best %2 ms, median %3 ms, %4 x cp -r (best), %5 x (median)\n")
                .arg(nom, -34)
                .arg(temps.Meilleur(), 0, 'f', 0)
                .arg(temps.Median(), 0, 'f', 0)
                .arg(temps.Meilleur() / reference.Meilleur(), 0, 'f', 2)
                .arg(temps.Median() / reference.Median(), 0, 'f', 2);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 2) qFatal("usage: bench_copier FOLDER [RUNS]");
  const QString travail = QDir(arguments[1]).absolutePath();
  const int essais = arguments.size() > 2 ? arguments[2].toInt() : 5;
  const QString source = travail + QStringLiteral("/source");
  const QString programme = travail + QStringLiteral("/programme");
  const QString destination = travail + QStringLiteral("/destination");
  GenererArbre(source);
  QDir().mkpath(programme);
  QDir().mkpath(destination);
  {
    QFile lecteurs(programme + QStringLiteral("/Tunevault.drives"));
    if (!lecteurs.open(QIODevice::WriteOnly)) qFatal("cannot write the drive table");
    lecteurs.write(QStringLiteral("G: fixe %1\nE: fixe %2\n").arg(source, destination).toUtf8());
  }
  Rechauffer(source);
  if (!QDir::setCurrent(programme)) qFatal("no program folder");

  Etat etat;
  UtilisateurBanc utilisateur;
  Demarrer(etat);
  for (int i = 0; i <= etat.Formats.DernierFormat; ++i) etat.Formats.SelFormat[size_t(i)][1] = 1;
  etat.LecteurCD = QStringLiteral("G:");
  etat.LecteurDestination = QStringLiteral("E:");
  etat.DossierDestination = QStringLiteral("E:\\");
  etat.ModeAnalyse = ModeCopie;

  // The analysis: the first run fills the cache of the folders, the second is counted.
  ReceveurCoches receveur;
  Temps analyse;
  for (int i = 0; i < 2; ++i) {
    receveur.coches.clear();
    etat.Abandon = 0;
    QElapsedTimer chrono;
    chrono.start();
    AnalyserCD(etat, utilisateur, receveur);
    analyse.ms = {Millisecondes(chrono)};
    QFile::remove(CheminFichierListe(etat));
  }
  const qint64 total = qint64(NombreAlbums) * PistesParAlbum * TailleFichier;
  if (receveur.coches.size() != NombreAlbums * PistesParAlbum || etat.TailleSelection != total)
    qFatal("the analysis ticked %lld tracks", qlonglong(receveur.coches.size()));
  sortie << QStringLiteral("== copy of a new CD: %1 files, %2 MiB, to the same file system, warm cache\n")
                .arg(receveur.coches.size())
                .arg(total >> 20);
  sortie << QStringLiteral("  analysis (walk, titles, catalogue), second run: %1 ms, apart from the copy\n")
                .arg(analyse.ms[0], 0, 'f', 0);
  sortie.flush();

  Temps notre, cp, cpSync, noyau, lectures, direct, parTemporaire, chaqueFichier, unSyncfs;
  qint64 appels = 0;
  const auto copieCD = [&] {
    etat.Abandon = 0;
    utilisateur.appels = 0;
    QElapsedTimer chrono;
    chrono.start();
    const ResultatCopieCD resultat = CopierCD(etat, utilisateur, receveur.coches);
    notre.ms.push_back(Millisecondes(chrono));
    appels = utilisateur.appels;
    if (resultat.Fin != FinCopie::Terminee || Contenu(destination) != std::make_pair(total, int(receveur.coches.size())))
      qFatal("the copy is not whole");
  };
  const auto copieCp = [&] { cp.ms.push_back(CopierParCp(source, destination, false)); };
  const auto copieCpSync = [&] { cpSync.ms.push_back(CopierParCp(source, destination, true)); };
  const auto copieNoyau = [&] { noyau.ms.push_back(CopierFichiers(source, destination, true)); };
  const auto copieLectures = [&] { lectures.ms.push_back(CopierFichiers(source, destination, false)); };
  const auto copieDirecte = [&] { direct.ms.push_back(CopierAuPlusSimple(source, destination, false)); };
  const auto copieTemporaire = [&] { parTemporaire.ms.push_back(CopierAuPlusSimple(source, destination, true)); };
  const auto copieChaqueFichier = [&] {
    chaqueFichier.ms.push_back(CopierAuPlusSimple(source, destination, true, Vidage::ChaqueFichier));
  };
  const auto copieUnSyncfs = [&] { unSyncfs.ms.push_back(CopierAuPlusSimple(source, destination, true, Vidage::UnSyncfs)); };
  const std::vector<std::function<void()>> copies = {copieCD,      copieCp,         copieCpSync,        copieNoyau,
                                                     copieLectures, copieDirecte,   copieTemporaire,    copieChaqueFichier,
                                                     copieUnSyncfs};
  // Each run starts with another of the copies, so none always follows the same one.
  for (int i = 0; i < essais; ++i)
    for (size_t j = 0; j < copies.size(); ++j) {
      Vider(destination);
      copies[(size_t(i) + j) % copies.size()]();
    }
  Vider(destination);
  sortie << QStringLiteral("  %1 runs each, alternating (each run led by another); sync and removal untimed\n").arg(essais);
  Ligne(QStringLiteral("cp -r"), cp, cp);
  Ligne(QStringLiteral("cp -r && sync"), cpSync, cp);
  Ligne(QStringLiteral("CopierCD, flushed"), notre, cp);
  Ligne(QStringLiteral("CopierFichierNatif, copy_file_range"), noyau, cp);
  Ligne(QStringLiteral("CopierFichierNatif, read/write"), lectures, cp);
  Ligne(QStringLiteral("plain, straight to the name"), direct, cp);
  Ligne(QStringLiteral("plain, temporary then rename"), parTemporaire, cp);
  Ligne(QStringLiteral("plain, fsync of each file and folder"), chaqueFichier, cp);
  Ligne(QStringLiteral("plain, one syncfs at the end"), unSyncfs, cp);
  sortie << QStringLiteral("  progress calls of one CopierCD run: %1\n").arg(appels);
  sortie << QStringLiteral("  CopierCD within 1.2 x cp -r && sync (median): %1 (%2 x)\n")
                .arg(notre.Median() <= 1.2 * cpSync.Median() ? QStringLiteral("yes") : QStringLiteral("NO"))
                .arg(notre.Median() / cpSync.Median(), 0, 'f', 2);
  TerminerProgramme(etat);
  return 0;
}
