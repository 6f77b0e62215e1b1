/*
 * Holds a file through one open descriptor whose flock marks it as in use. Taking an existing name
 * and creating a unique one both end in the same step, which locks first and then checks that the
 * name still leads to the locked file; when it does not, they start again with a fresh opening.
 * Clearing a left file tries the same lock without waiting.
 */
#include "platform/lecteurs/fichierverrouille.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when `nom` still leads to the file open as `ouvert`: a program that cleared it may
// have deleted it between the opening and the lock.
bool MemeFichier(int ouvert, const QByteArray& nom) {
  struct stat parNom {}, parDescripteur {};
  return ::stat(nom.constData(), &parNom) == 0 && ::fstat(ouvert, &parDescripteur) == 0 &&
         parNom.st_dev == parDescripteur.st_dev && parNom.st_ino == parDescripteur.st_ino;
}

}  // namespace

bool FichierVerrouille::Verrouiller(int ouvert, const QString& nom) {
  int code;
  while ((code = ::flock(ouvert, LOCK_EX)) != 0 && errno == EINTR) {
  }
  // A lock on a deleted file still succeeds, so the name can only be checked once the lock is
  // held.
  if (code != 0 || !MemeFichier(ouvert, QFile::encodeName(nom))) {
    ::close(ouvert);
    return false;
  }
  // The file held before is let go only now, so a failed attempt leaves it held.
  Lacher();
  descripteur = ouvert;
  chemin = nom;
  return true;
}

bool FichierVerrouille::Prendre(const QString& nom) {
  // Opening the same file again would make flock wait for this object's own lock.
  if (nom == chemin && Tenu()) return true;
  const QByteArray natif = QFile::encodeName(nom);
  for (int essai = 0; essai < 100; ++essai) {
    const int ouvert = ::open(natif.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (ouvert < 0) return false;
    if (Verrouiller(ouvert, nom)) return true;
  }
  return false;
}

QString FichierVerrouille::CreerUnique(const QString& prefixe, int& erreur) {
  for (int essai = 0; essai < 100; ++essai) {
    // Rebuilt at each try, because mkostemp writes the chosen name over the X's.
    QByteArray modele = QFile::encodeName(prefixe) + "XXXXXX";
    const int ouvert = ::mkostemp(modele.data(), O_CLOEXEC);
    if (ouvert < 0) {
      erreur = errno;
      return {};
    }
    if (Verrouiller(ouvert, QFile::decodeName(modele))) return chemin;
  }
  erreur = EAGAIN;
  return {};
}

bool FichierVerrouille::Tenu() const {
  return descripteur >= 0 && MemeFichier(descripteur, QFile::encodeName(chemin));
}

void FichierVerrouille::Lacher() {
  // Closing the descriptor frees the lock; the file itself stays on the disk.
  if (descripteur >= 0) ::close(descripteur);
  descripteur = -1;
  chemin.clear();
}

bool FichierVerrouille::EffacerSiAbandonne(const QString& nom, const QStringList& suffixes) {
  const QByteArray natif = QFile::encodeName(nom);
  const int ouvert = ::open(natif.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (ouvert < 0) return false;
  // Deleted under the lock, so that its owner, starting, sees the name gone and makes it again.
  const bool libre = ::flock(ouvert, LOCK_EX | LOCK_NB) == 0 && MemeFichier(ouvert, natif) &&
                     ::unlink(natif.constData()) == 0;
  if (libre)
    for (const QString& suffixe : suffixes) QFile::remove(nom + suffixe);
  ::close(ouvert);
  return libre;
}
