// Title reading of MP3 files whose ID3v2.3 tag is unsynchronised as a whole, with a large
// cover before the text frames: a 10 MB cover of noise, a 10 MB cover where every fourth
// byte is 0xFF, and a 539 MB tag (size bytes FF FF FF FF, read unmasked). Warm cache, best
// of five, beside the floor of reading the tag's bytes once in 64 KiB pieces and finding each
// 0xFF in them. Usage: bench_desynchro [folder] (default build/bench-desynchro); files
// already written are kept.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

#include "bench/meilleurtemps.h"
#include "tags/id3.h"
#include "testsupport/octets.h"

namespace {

// The writer's rule: a zero after a 0xFF followed by a byte of 0xE0 or more, or by a zero,
// or ending the tag. `suivant` is the byte after the piece (-1: none).
QByteArray Desynchroniser(const QByteArray& octets, int suivant) {
  QByteArray sortie;
  sortie.reserve(octets.size() + octets.size() / 64);
  for (qsizetype i = 0; i < octets.size(); ++i) {
    sortie += octets[i];
    if (uint8_t(octets[i]) != 0xFF) continue;
    const int apres = i + 1 < octets.size() ? uint8_t(octets[i + 1]) : suivant;
    if (apres < 0 || apres >= 0xE0 || apres == 0) sortie += '\0';
  }
  return sortie;
}

QByteArray TrameTexte(const char* id, const QByteArray& texte) {
  return QByteArray(id) + Be(texte.size() + 1, 4) + Be(0, 2) + Octets({0}) + texte;
}

// Writes: ID3v2.3 header (flag 0x80), the APIC frame of `image` decoded bytes made by `octet`,
// TIT2, TPE1, zero padding up to `corpsBrut` raw bytes when given, then audio frames.
bool Ecrire(const QString& chemin, qint64 image, const std::function<char(qint64)>& octet, qint64 corpsBrut = -1) {
  QFile fichier(chemin + ".partiel");
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  QByteArray entete = "ID3" + Octets({3, 0, 0x80}) + (corpsBrut < 0 ? QByteArray(4, '\0') : Octets({0xFF, 0xFF, 0xFF, 0xFF}));
  fichier.write(entete);
  const QByteArray debutImage = Octets({0}) + "image/jpeg" + '\0' + Octets({3}) + '\0';
  qint64 brut = 0;
  const auto ecrire = [&](const QByteArray& decode, int suivant) {
    const QByteArray octets = Desynchroniser(decode, suivant);
    fichier.write(octets);
    brut += octets.size();
  };
  ecrire("APIC" + Be(debutImage.size() + image, 4) + Be(0, 2) + debutImage, octet(0));
  constexpr qint64 Piece = 1 << 20;
  for (qint64 debut = 0; debut < image; debut += Piece) {
    QByteArray piece(std::min(Piece, image - debut), Qt::Uninitialized);
    for (qint64 i = 0; i < piece.size(); ++i) piece[i] = octet(debut + i);
    ecrire(piece, debut + piece.size() < image ? uint8_t(octet(debut + piece.size())) : 'T');
  }
  ecrire(TrameTexte("TIT2", "Vrai titre") + TrameTexte("TPE1", "Artiste"), 0);
  if (corpsBrut < 0) {
    ecrire(QByteArray(2048, '\0'), -1);
    fichier.seek(6);
    fichier.write(SyncSafe(static_cast<uint32_t>(brut)));
    fichier.seek(10 + brut);
  } else {
    if (brut > corpsBrut) return false;
    for (qint64 reste = corpsBrut - brut; reste > 0; reste -= Piece) fichier.write(QByteArray(std::min(Piece, reste), '\0'));
  }
  fichier.write((Octets({0xFF, 0xFB, 0x90, 0x64}) + QByteArray(413, '\0')).repeated(64));
  fichier.close();
  QFile::remove(chemin);
  return fichier.rename(chemin);
}

// The tag's raw bytes read once in 64 KiB pieces, each 0xFF found: what any reader of the
// frames after the cover must at least do.
qint64 Plancher(const QString& chemin, qint64 corps) {
  const int descripteur = ::open(QFile::encodeName(chemin).constData(), O_RDONLY);
  QByteArray piece(65536, Qt::Uninitialized);
  qint64 ff = 0;
  for (qint64 position = 10; position < 10 + corps;) {
    const ssize_t lus = ::pread(descripteur, piece.data(), size_t(std::min<qint64>(piece.size(), 10 + corps - position)), position);
    if (lus <= 0) break;
    for (const char* p = piece.constData(), *fin = p + lus; (p = static_cast<const char*>(std::memchr(p, 0xFF, size_t(fin - p)))); ++p) ++ff;
    position += lus;
  }
  ::close(descripteur);
  return ff;
}

template <typename Action>
double MeilleurMs(const Action& action) {
  return MeilleurTemps(5, action) * 1e3;
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/bench-desynchro");
  QDir().mkpath(dossier);
  std::mt19937 alea(7);
  QByteArray bruit(1 << 20, Qt::Uninitialized);
  for (auto& c : bruit) c = char(alea());
  const auto parBruit = [&bruit](qint64 i) { return bruit[i & ((1 << 20) - 1)]; };
  const auto dense = [](qint64 i) { return (i & 3) == 0 ? char(0xFF) : char(0xE0 + (i & 3)); };
  const qint64 corps539 = 255LL * (2097152 + 16384 + 128 + 1);
  struct Cas {
    const char* nom;
    qint64 image;
    std::function<char(qint64)> octet;
    qint64 corpsBrut;
  } cas[] = {
      {"couverture-10M-bruit.mp3", 10'000'000, parBruit, -1},
      {"couverture-10M-ff.mp3", 10'000'000, dense, -1},
      {"etiquette-539M.mp3", 530'000'000, parBruit, corps539},
  };
  for (const Cas& c : cas) {
    const QString chemin = QDir(dossier).filePath(QString::fromLatin1(c.nom));
    if (!QFileInfo::exists(chemin) && !Ecrire(chemin, c.image, c.octet, c.corpsBrut)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
      return 1;
    }
    auto lecteur = LecteurOctets::Ouvrir(chemin);
    const QByteArray entete = lecteur->Lire(0, 10);
    const auto b = [&entete](int i) { return qint64(uint8_t(entete[i])); };
    const qint64 corps = std::min(b(6) * 2097152 + b(7) * 16384 + b(8) * 128 + b(9), lecteur->Taille() - 10);
    TagsId3 tags;
    const double ms = MeilleurMs([&] {
      auto l = LecteurOctets::Ouvrir(chemin);
      tags = LireTagId3(*l);
    });
    qint64 ff = 0;
    const double plancher = MeilleurMs([&] { ff = Plancher(chemin, corps); });
    std::printf("  %-26s tag %7.1f Mo, %9lld octets FF : LireTagId3 %8.2f ms (\"%s\" / \"%s\"), plancher %7.2f ms\n", c.nom,
                corps / 1e6, static_cast<long long>(ff), ms, qPrintable(tags.TitreId3v2), qPrintable(tags.ArtisteId3v2),
                plancher);
  }
  return 0;
}
