#include "platform/lecteurs/fichiers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Linux only: the copy leans on copy_file_range and renameat2, which other systems name
// differently.

namespace {

[[noreturn]] void LeverErreurSysteme(int erreur, const QString& chemin) {
  LeverErreurES(NumeroErreurSysteme(erreur), chemin);
}

// Pieces of the copy: small enough that the follow-up comes back often on a slow drive,
// large enough that a fast disk is not held back by the calls.
constexpr qint64 MorceauMin = 16 * 1024;
constexpr qint64 MorceauDepart = 256 * 1024;
constexpr qint64 MorceauMax = 16 * 1024 * 1024;
constexpr qint64 TamponMax = 1024 * 1024;
constexpr qint64 DureeVisee = 25;  // ms per piece, half the longest wait the window allows

// The longest name most Linux file systems take, in bytes.
constexpr int LongueurNomMax = 255;

// A descriptor closed when it goes.
class Descripteur {
 public:
  explicit Descripteur(int fd = -1) : fd(fd) {}
  ~Descripteur() {
    if (fd >= 0) ::close(fd);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;

  int Fd() const { return fd; }
  // Closes now; a write the system kept for later (a network disk, a quota) fails only here.
  void Fermer(const QString& chemin) {
    const int resultat = ::close(fd);
    fd = -1;
    if (resultat != 0 && errno != EINTR) LeverErreurSysteme(errno, chemin);
  }

 private:
  int fd;
};

// A file this copy created, removed when it goes unless kept: whatever ends the copy early
// (a failure, a stop, an exception) leaves nothing behind.
class FichierCree {
 public:
  FichierCree(QByteArray chemin, int fd) : chemin(std::move(chemin)), descripteur(fd) {}
  ~FichierCree() {
    descripteur.reset();
    if (!garde) ::unlink(chemin.constData());
  }
  FichierCree(const FichierCree&) = delete;
  FichierCree& operator=(const FichierCree&) = delete;

  int Fd() const { return descripteur ? descripteur->Fd() : -1; }
  const QByteArray& Chemin() const { return chemin; }
  void Fermer(const QString& cheminErreur) {
    descripteur->Fermer(cheminErreur);
    descripteur.reset();
  }
  void Garder() { garde = true; }

 private:
  QByteArray chemin;
  std::optional<Descripteur> descripteur;
  bool garde = false;
};

bool RenommageRefuse(int erreur) {
  return erreur == EINVAL || erreur == ENOSYS || erreur == EOPNOTSUPP || erreur == ENOTSUP;
}

bool LienRefuse(int erreur) {
  return erreur == EPERM || erreur == EOPNOTSUPP || erreur == ENOTSUP || erreur == ENOSYS || erreur == EMLINK ||
         erreur == EXDEV;
}

void EcrireTout(int fd, const char* octets, qint64 taille, const QString& chemin) {
  while (taille > 0) {
    const ssize_t ecrits = ::write(fd, octets, static_cast<size_t>(taille));
    if (ecrits < 0) {
      if (errno == EINTR) continue;
      LeverErreurSysteme(errno, chemin);
    }
    octets += ecrits;
    taille -= ecrits;
  }
}

// Copies from one descriptor's position to the other's until the source ends. False when
// the follow-up asked to stop. A failure names the file of the side that failed.
bool Remplir(int source, int destination, bool parLeNoyau, const std::function<bool(qint64)>& suivi,
             const QString& cheminSource, const QString& cheminDestination) {
  qint64 morceau = MorceauDepart;
  qint64 fait = 0;
  std::vector<char> tampon;
  QElapsedTimer chrono;
  for (;;) {
    chrono.start();
    qint64 lus = 0;
    if (parLeNoyau) {
      lus = ::copy_file_range(source, nullptr, destination, nullptr, static_cast<size_t>(morceau), 0);
      // A kernel that cannot copy between these files, or a failure: plain reads and writes
      // go on from the same place, and a failure there tells which side it is.
      if (lus < 0) {
        if (errno != EINTR) parLeNoyau = false;
        continue;
      }
      // Some file systems answer 0 before the end (files whose size they do not know):
      // only a read tells the end for sure.
      if (lus == 0) {
        parLeNoyau = false;
        continue;
      }
    } else {
      if (tampon.empty()) tampon.resize(TamponMax);
      lus = ::read(source, tampon.data(), static_cast<size_t>(std::min<qint64>(morceau, TamponMax)));
      if (lus < 0) {
        if (errno == EINTR) continue;
        LeverErreurSysteme(errno, cheminSource);
      }
      if (lus == 0) return true;
      EcrireTout(destination, tampon.data(), lus, cheminDestination);
    }
    fait += lus;
    if (suivi && !suivi(fait)) return false;
    const qint64 duree = chrono.elapsed();
    if (duree < DureeVisee / 2) morceau = std::min(morceau * 2, MorceauMax);
    else if (duree > DureeVisee * 2) morceau = std::max(morceau / 2, MorceauMin);
  }
}

void GarderDate(int fd, const struct stat& source) {
  // A file system that cannot keep dates still holds the whole copy: not worth a failure.
  const struct timespec dates[2] = {{0, UTIME_OMIT}, source.st_mtim};
  ::futimens(fd, dates);
}

// ".x.mp3.partiel-Ab3dE9" beside the destination, the track's name shortened if the whole
// would be too long for the file system.
QByteArray CheminTemporaire(const QString& destination) {
  const int barre = destination.lastIndexOf(QLatin1Char('/'));
  const QString dossier = destination.left(barre + 1);
  QString nom = destination.mid(barre + 1);
  static const char chiffres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString suffixe;
  for (int i = 0; i < 6; ++i) suffixe += QLatin1Char(chiffres[QRandomGenerator::global()->bounded(62)]);
  auto nomTemporaire = [&] { return QFile::encodeName(QLatin1Char('.') + nom + MarquePartiel + suffixe); };
  while (!nom.isEmpty() && nomTemporaire().size() > LongueurNomMax) nom.chop(1);
  return QFile::encodeName(dossier) + nomTemporaire();
}

// Why the destination's folder is missing: the nearest folder there may refuse new entries
// (a read-only medium, where the tree could not be made), else the path is simply not there.
int NumeroDossierAbsent(const QString& destination) {
  QString dossier = destination;
  for (;;) {
    const int barre = dossier.lastIndexOf(QLatin1Char('/'));
    if (barre <= 0) return CheminIntrouvable;
    dossier.truncate(barre);
    struct stat etat {};
    if (::stat(QFile::encodeName(dossier).constData(), &etat) != 0) continue;
    if (!S_ISDIR(etat.st_mode) || ::access(QFile::encodeName(dossier).constData(), W_OK) == 0) return CheminIntrouvable;
    return NumeroErreurSysteme(errno);
  }
}

std::unique_ptr<FichierCree> CreerTemporaire(const QString& destination) {
  for (int essai = 0;; ++essai) {
    const QByteArray chemin = CheminTemporaire(destination);
    // 0666 less the umask: the permissions any new file of the user gets.
    const int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::make_unique<FichierCree>(chemin, fd);
    if (errno == EEXIST && essai < 100) continue;
    LeverErreurES(errno == ENOENT ? NumeroDossierAbsent(destination) : NumeroErreurSysteme(errno), destination);
  }
}

// The last way to claim the name: the name made exclusively and the whole file written into
// it from the temporary copy. Until it is complete it is removed on any failure.
// Every failure here is the destination's.
IssueCopie EcrireDirectement(const FichierCree& temporaire, const QString& destination, const struct stat& source,
                             const SuiviCopie& suivi, qint64 taille) {
  const QByteArray final = QFile::encodeName(destination);
  const int fd = ::open(final.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return IssueCopie::NomPris;
    LeverErreurSysteme(errno, destination);
  }
  FichierCree copie(final, fd);
  const Descripteur lecture(::open(temporaire.Chemin().constData(), O_RDONLY | O_CLOEXEC));
  if (lecture.Fd() < 0) LeverErreurSysteme(errno, destination);
  // The bytes were counted once already: only a stop is passed on.
  const auto arret = [&](qint64) { return !suivi || suivi(taille); };
  if (!Remplir(lecture.Fd(), copie.Fd(), true, arret, destination, destination)) return IssueCopie::Arretee;
  GarderDate(copie.Fd(), source);
  copie.Fermer(destination);
  copie.Garder();
  return IssueCopie::Copiee;
}

}  // namespace

bool CreerDossierNatif(const QString& chemin) { return ::mkdir(QFile::encodeName(chemin).constData(), 0777) == 0; }

int LongueurNomMaxNative(const QString& dossier) {
  // The folder of a track is often made only just before its name is chosen.
  for (QString chemin = dossier; !chemin.isEmpty();) {
    errno = 0;
    const long longueur = ::pathconf(QFile::encodeName(chemin).constData(), _PC_NAME_MAX);
    if (longueur > 0) return int(std::min<long>(longueur, 4096));
    if (errno != ENOENT && errno != ENOTDIR) break;
    const int barre = chemin.lastIndexOf(QLatin1Char('/'));
    chemin = barre > 0 ? chemin.left(barre) : barre == 0 && chemin.size() > 1 ? QStringLiteral("/") : QString();
  }
  return LongueurNomMax;
}

bool NomNatifPris(const QString& chemin) {
  struct stat etat {};
  return ::lstat(QFile::encodeName(chemin).constData(), &etat) == 0;
}

IssueCopie CopierFichierNatif(const QString& source, const QString& destination, const SuiviCopie& suivi,
                              const OptionsCopie& options) {
  // Non-blocking so that a pipe under an audio name cannot hang the copy.
  const Descripteur entree(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (entree.Fd() < 0) LeverErreurSysteme(errno, source);
  struct stat etatSource {};
  if (::fstat(entree.Fd(), &etatSource) != 0) LeverErreurSysteme(errno, source);
  if (!S_ISREG(etatSource.st_mode)) LeverErreurES(ErreurAccesChemin, source);

  const auto temporaire = CreerTemporaire(destination);
  qint64 taille = 0;
  const auto compter = [&](qint64 fait) {
    taille = fait;
    return !suivi || suivi(fait);
  };
  if (!Remplir(entree.Fd(), temporaire->Fd(), options.CopieParLeNoyau, compter, source, destination))
    return IssueCopie::Arretee;
  GarderDate(temporaire->Fd(), etatSource);
  temporaire->Fermer(destination);

  // Claimed without ever replacing: an entry of that name made meanwhile stays as it was.
  const QByteArray final = QFile::encodeName(destination);
  if (options.PremiereManiere <= ManiereReclamer::RenommerSansRemplacer) {
    if (::renameat2(AT_FDCWD, temporaire->Chemin().constData(), AT_FDCWD, final.constData(), RENAME_NOREPLACE) == 0) {
      temporaire->Garder();
      return IssueCopie::Copiee;
    }
    if (errno == EEXIST) return IssueCopie::NomPris;
    if (!RenommageRefuse(errno)) LeverErreurSysteme(errno, destination);
  }
  if (options.PremiereManiere <= ManiereReclamer::Lier) {
    // The temporary name goes when `temporaire` does; the link keeps the data.
    if (::link(temporaire->Chemin().constData(), final.constData()) == 0) return IssueCopie::Copiee;
    if (errno == EEXIST) return IssueCopie::NomPris;
    if (!LienRefuse(errno)) LeverErreurSysteme(errno, destination);
  }
  return EcrireDirectement(*temporaire, destination, etatSource, suivi, taille);
}
