#include "tags/lecteuroctets.h"

#include <QFile>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The open file. On POSIX systems: one descriptor and positioned reads, so a file costs an
// open, a stat, its reads and a close, with no seek and no read-ahead of its own.
struct LecteurOctets::Fichier {
#ifdef Q_OS_UNIX
  int descripteur = -1;
  ~Fichier() {
    if (descripteur >= 0) ::close(descripteur);
  }
  bool Ouvrir(const QString& chemin, qint64& taille, qint64& modification) {
    descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (descripteur < 0) return false;
    struct stat etat {};
    if (::fstat(descripteur, &etat) != 0 || S_ISDIR(etat.st_mode)) return false;
    taille = etat.st_size;
    modification = qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
    return true;
  }
  bool Lire(char* octets, qint64 nombre, qint64 position) {
    while (nombre > 0) {
      const ssize_t lus = ::pread(descripteur, octets, static_cast<size_t>(nombre), position);
      if (lus < 0 && errno == EINTR) continue;
      if (lus <= 0) return false;
      octets += lus;
      nombre -= lus;
      position += lus;
    }
    return true;
  }
  // The head is read into a buffer whose size the compiler sees, so the fortified libc checks
  // every read of it against that size.
  template <size_t Taille>
  bool LireTete(char (&octets)[Taille], qint64 nombre) {
    if (nombre > qint64(Taille)) return false;
    const ssize_t lus = ::pread(descripteur, octets, static_cast<size_t>(nombre), 0);
    if (lus == nombre) return true;
    // Interrupted, or a short read (a pipe-like or network file): the rest goes as any read.
    const qint64 faits = lus > 0 ? lus : 0;
    if (lus < 0 && errno != EINTR) return false;
    return Lire(octets + faits, nombre - faits, faits);
  }
#else
  QFile fichier;
  bool Ouvrir(const QString& chemin, qint64& taille, qint64& modification) {
    fichier.setFileName(chemin);
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    taille = fichier.size();
    modification = fichier.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch() * 1000000;
    return true;
  }
  bool Lire(char* octets, qint64 nombre, qint64 position) {
    return fichier.seek(position) && fichier.read(octets, nombre) == nombre;
  }
  template <size_t Taille>
  bool LireTete(char (&octets)[Taille], qint64 nombre) {
    return nombre <= qint64(Taille) && Lire(octets, nombre, 0);
  }
#endif
};

LecteurOctets::LecteurOctets() = default;
LecteurOctets::~LecteurOctets() = default;

std::unique_ptr<LecteurOctets> LecteurOctets::Ouvrir(const QString& cheminNatif) {
  std::unique_ptr<LecteurOctets> lecteur(new LecteurOctets());
  lecteur->fichier = std::make_unique<Fichier>();
  if (!lecteur->fichier->Ouvrir(cheminNatif, lecteur->taille, lecteur->modification)) return nullptr;
  const qint64 tete = std::min(TailleTete, lecteur->taille);
  char octets[TailleTete];
  if (!lecteur->fichier->LireTete(octets, tete)) throw ErreurLecture();
  lecteur->tete = QByteArray(octets, tete);
  return lecteur;
}

// `taille` can use tete.size() because `tete` is declared, and so initialised, before it.
LecteurOctets::LecteurOctets(QByteArray octets) : tete(std::move(octets)), taille(tete.size()) {}

QByteArray LecteurOctets::Lire(qint64 position, qint64 nombre) {
  if (position < 0 || nombre <= 0 || position >= taille) return {};
  nombre = std::min(nombre, taille - position);
  if (!fichier || position + nombre <= tete.size()) return tete.mid(position, nombre);
  if (debutFenetre >= 0 && position >= debutFenetre && position + nombre <= debutFenetre + fenetre.size())
    return fenetre.mid(position - debutFenetre, nombre);
  // Large reads go straight to the caller's array and leave the window as it was.
  if (nombre >= TailleTete) {
    QByteArray octets(nombre, Qt::Uninitialized);
    if (!fichier->Lire(octets.data(), nombre, position)) throw ErreurLecture();
    return octets;
  }
  // 4 KiB from the bytes asked for (the last 4 KiB near the end): the next frame header or
  // the tag at the end of the file is then often read already.
  const qint64 debut = std::max<qint64>(0, std::min(position, taille - TailleTete));
  // With 10000 bytes and position 9900, `debut` is 5904 and the window runs to the end, so it
  // holds the whole clipped range.
  const qint64 longueur = std::min(TailleTete, taille - debut);
  fenetre.resize(longueur);
  if (!fichier->Lire(fenetre.data(), longueur, debut)) {
    // The failed read may have overwritten part of the window, so it must no longer match any
    // position.
    debutFenetre = -1;
    throw ErreurLecture();
  }
  debutFenetre = debut;
  return fenetre.mid(position - debut, nombre);
}

std::optional<uint8_t> LecteurOctets::Octet(qint64 position) {
  if (position < 0 || position >= taille) return std::nullopt;
  if (position < tete.size()) return static_cast<uint8_t>(tete[position]);
  const QByteArray octet = Lire(position, 1);
  return static_cast<uint8_t>(octet[0]);
}

bool LecteurOctets::Egal(qint64 position, QByteArrayView motif) {
  // Callers may pass a negative position, such as the size minus 32 in a short file: no match.
  if (position < 0 || position > taille || motif.size() > taille - position) return false;
  return Lire(position, motif.size()) == motif;
}

QByteArray LecteurOctets::JusquAZero(qint64 position, qint64 maximum) {
  const QByteArray octets = Lire(position, maximum);
  const qsizetype zero = octets.indexOf('\0');
  return zero < 0 ? octets : octets.left(zero);
}
