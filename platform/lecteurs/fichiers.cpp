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

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
  // The lock lives on a second descriptor of the same opening, so that it outlasts Fermer
  // until the file has its final name.
  bool Verrouiller() {
    verrou = std::make_unique<Descripteur>(::dup(Fd()));
    return verrou->Fd() >= 0 && ::flock(verrou->Fd(), LOCK_EX) == 0;
  }

 private:
  QByteArray chemin;
  std::unique_ptr<Descripteur> verrou;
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

// ".x.mp3.partiel-" beside the destination, the track's name shortened if the whole (with the
// six characters that follow) would be too long for the file system.
QByteArray DebutTemporaire(const QString& destination) {
  const int barre = destination.lastIndexOf(QLatin1Char('/'));
  QString nom = destination.mid(barre + 1);
  auto debut = [&] { return QFile::encodeName(QLatin1Char('.') + nom + MarquePartiel); };
  while (!nom.isEmpty() && debut().size() + 6 > LongueurNomMax) nom.chop(1);
  return debut();
}

QByteArray DossierDe(const QString& destination) {
  return QFile::encodeName(destination.left(destination.lastIndexOf(QLatin1Char('/')) + 1));
}

// ".x.mp3.partiel-Ab3dE9".
QByteArray CheminTemporaire(const QString& destination) {
  static const char chiffres[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray suffixe;
  for (int i = 0; i < 6; ++i) suffixe += chiffres[QRandomGenerator::global()->bounded(62)];
  return DossierDe(destination) + DebutTemporaire(destination) + suffixe;
}

// The partial files of this track in its folder whose owner is gone (no lock held on them).
// Each is handed to `action` while this process holds its lock, so no other copy takes it.
template <class Action>
void PourChaquePartielAbandonne(const QString& destination, Action action) {
  const QByteArray dossier = DossierDe(destination);
  const QByteArray debut = DebutTemporaire(destination);
  DIR* flux = ::opendir(dossier.isEmpty() ? "." : dossier.constData());
  if (!flux) return;
  while (const dirent* entree = ::readdir(flux)) {
    const QByteArray nom(entree->d_name);
    if (!nom.startsWith(debut) || nom.size() != debut.size() + 6) continue;
    const QByteArray chemin = dossier + nom;
    const Descripteur fichier(::open(chemin.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat etat {};
    if (fichier.Fd() < 0 || ::fstat(fichier.Fd(), &etat) != 0 || !S_ISREG(etat.st_mode)) continue;
    if (::flock(fichier.Fd(), LOCK_EX | LOCK_NB) != 0) continue;
    action(chemin, etat);
  }
  ::closedir(flux);
}

// Whether the name holds the empty placeholder a killed copy of this track left (see
// CopierFichierNatif): an empty file beside a partial file of the track whose owner is gone.
bool PlaceAbandonnee(const QString& destination) {
  struct stat etat {};
  if (::lstat(QFile::encodeName(destination).constData(), &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size != 0)
    return false;
  bool trouve = false;
  PourChaquePartielAbandonne(destination, [&](const QByteArray&, const struct stat&) { trouve = true; });
  return trouve;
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

// The temporary file, locked for as long as this process lives so that no other copy
// clears it. Between its creation and its lock another copy may clear it: the lock is then
// held on a name that is gone, which the check of the name against the descriptor shows.
std::unique_ptr<FichierCree> CreerTemporaire(const QString& destination) {
  for (int essai = 0;; ++essai) {
    const QByteArray chemin = CheminTemporaire(destination);
    // 0666 less the umask: the permissions any new file of the user gets.
    const int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      auto fichier = std::make_unique<FichierCree>(chemin, fd);
      struct stat parNom {}, parDescripteur {};
      // A file system without locks still copies; only its stale partial files stay.
      if (!fichier->Verrouiller() && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS)
        LeverErreurSysteme(errno, destination);
      if (::stat(chemin.constData(), &parNom) == 0 && ::fstat(fd, &parDescripteur) == 0 &&
          parNom.st_ino == parDescripteur.st_ino && parNom.st_dev == parDescripteur.st_dev)
        return fichier;
      fichier->Garder();  // the name is another's now, or nobody's
      continue;
    }
    if (errno == EEXIST && essai < 100) continue;
    LeverErreurES(errno == ENOENT ? NumeroDossierAbsent(destination) : NumeroErreurSysteme(errno), destination);
  }
}

// The last way to claim the name, for file systems that neither rename without replacing nor
// link (SMB shares, many FUSE systems): an empty placeholder created exclusively under the
// name, then the whole temporary file renamed over it. The track's name never holds a part of
// the data; a kill between the two calls leaves the empty placeholder beside the stale
// partial file, which the next copy of the track recognises and replaces.
IssueCopie Reserver(FichierCree& temporaire, const QString& destination) {
  const QByteArray final = QFile::encodeName(destination);
  const int fd = ::open(final.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return IssueCopie::NomPris;
    LeverErreurSysteme(errno, destination);
  }
  FichierCree place(final, fd);
  place.Fermer(destination);
  if (::rename(temporaire.Chemin().constData(), final.constData()) != 0) LeverErreurSysteme(errno, destination);
  place.Garder();
  temporaire.Garder();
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

  // A placeholder a killed copy of this track left is taken over; then the partial files no
  // copy owns any more go.
  const bool placeAbandonnee = PlaceAbandonnee(destination);
  PourChaquePartielAbandonne(destination, [](const QByteArray& chemin, const struct stat&) {
    ::unlink(chemin.constData());
  });

  const auto temporaire = CreerTemporaire(destination);
  const auto compter = [&](qint64 fait) { return !suivi || suivi(fait); };
  if (!Remplir(entree.Fd(), temporaire->Fd(), options.CopieParLeNoyau, compter, source, destination))
    return IssueCopie::Arretee;
  GarderDate(temporaire->Fd(), etatSource);
  temporaire->Fermer(destination);
  const QByteArray final = QFile::encodeName(destination);
  if (placeAbandonnee) {
    struct stat etat {};
    if (::lstat(final.constData(), &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size == 0) {
      if (::rename(temporaire->Chemin().constData(), final.constData()) != 0) LeverErreurSysteme(errno, destination);
      temporaire->Garder();
      return IssueCopie::Copiee;
    }
  }

  // Claimed without ever replacing: an entry of that name made meanwhile stays as it was.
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
  return Reserver(*temporaire, destination);
}

bool PlaceLaisseeParCopie(const QString& chemin) { return PlaceAbandonnee(chemin); }

void SynchroniserNatif(const QString& dossier) {
  const Descripteur fichier(::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fichier.Fd() < 0) LeverErreurSysteme(errno, dossier);
  if (::syncfs(fichier.Fd()) != 0) LeverErreurSysteme(errno, dossier);
}
