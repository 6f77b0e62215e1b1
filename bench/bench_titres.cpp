// Title reading over the tree of generer_titres, warm cache, in one run: our LireTitre, TagLib's
// FileRef(path, false) reading title and artist (a peer for comparison only, never linked into
// the program), and the floor of one open, two 4 KiB positioned reads and one close per file.
// Each pass runs twice; the second counts. Usage: bench_titres [folder] [pass]: the folder
// defaults to build/bench-titres; a pass (nous, taglib, plancher) runs that one alone, ten
// times, for a profiler.
#include <fcntl.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <cstdio>
#include <map>

#include "tags/liretitre.h"

namespace {

// One line of attendus.tsv with all that the passes need worked out beforehand, so that path
// encoding and size lookups stay out of the timed loops.
struct Fichier {
  QString chemin;       // drive form, as the catalogue gives it
  QString natif;
  QByteArray octetsNatif;
  qint64 taille = 0;
  QString extension;
  // In the form "artist - title", as the generator writes it.
  QString attendu;
};

// Returns an empty list when attendus.tsv can't be opened, which main reports as a tree still to
// be generated.
QList<Fichier> Lister(const QString& dossier) {
  QList<Fichier> fichiers;
  QFile attendus(QDir(dossier).filePath(QStringLiteral("attendus.tsv")));
  if (!attendus.open(QIODevice::ReadOnly)) return fichiers;
  while (!attendus.atEnd()) {
    // Drops the newline; left in, it would end the expected title and no comparison would succeed.
    const QString ligne = QString::fromUtf8(attendus.readLine()).chopped(1);
    const qsizetype tab = ligne.indexOf('\t');
    Fichier f;
    const QString relatif = ligne.left(tab);
    f.chemin = "D:\\" + QString(relatif).replace('/', '\\');
    f.natif = QDir(dossier).filePath(relatif);
    f.octetsNatif = QFile::encodeName(f.natif);
    f.taille = QFileInfo(f.natif).size();
    // The upper-case extension is the key of the per-format times: "01 - 0.mp3" goes under MP3.
    f.extension = relatif.mid(relatif.lastIndexOf('.') + 1).toUpper();
    f.attendu = ligne.mid(tab + 1);
    fichiers << f;
  }
  return fichiers;
}

// What one pass over the list gives. The floor leaves parFormat empty, as it is timed only as a
// whole.
struct Mesure {
  double secondes = 0;
  int justes = 0;  // titles equal to the expected one
  std::map<QString, double> parFormat;
};

// One pass of `lire` over the files: it reads one file, calls `arreter` where the clock of
// the file's format stops, and says whether it read the expected title.
template <class Lire>
Mesure ParFormat(const QList<Fichier>& fichiers, const Lire& lire) {
  Mesure m;
  QElapsedTimer total, chrono;
  total.start();
  for (const auto& f : fichiers) {
    chrono.start();
    const auto arreter = [&] { m.parFormat[f.extension] += chrono.nsecsElapsed() / 1e9; };
    m.justes += lire(f, arreter);
  }
  m.secondes = total.nsecsElapsed() / 1e9;
  return m;
}

// The check stays out of the format's clock.
Mesure Nous(const QList<Fichier>& fichiers) {
  return ParFormat(fichiers, [](const Fichier& f, const auto& arreter) {
    const TitreEtTaille lu = LireTitre(f.chemin, f.natif);
    arreter();
    return lu.TitreLu == f.attendu;
  });
}

// The check counts in the format's clock, the release of the FileRef does not.
Mesure AvecTagLib(const QList<Fichier>& fichiers) {
  return ParFormat(fichiers, [](const Fichier& f, const auto& arreter) {
    TagLib::FileRef ref(f.octetsNatif.constData(), false);
    bool juste = false;
    if (!ref.isNull() && ref.tag()) {
      const TagLib::String titre = ref.tag()->title(), artiste = ref.tag()->artist();
      juste = QString::fromStdWString(artiste.toWString() + L" - " + titre.toWString()) == f.attendu;
    }
    arreter();
    return juste;
  });
}

// Here justes only takes up the results of the reads. It is not a count of titles, and main
// doesn't print it for the floor.
Mesure Plancher(const QList<Fichier>& fichiers) {
  Mesure m;
  char tampon[4096];
  QElapsedTimer total;
  total.start();
  for (const auto& f : fichiers) {
    const int fd = ::open(f.octetsNatif.constData(), O_RDONLY);
    if (fd < 0) continue;
    m.justes += ::pread(fd, tampon, sizeof tampon, 0) > 0;
    // The last 4 KiB: a file of 10,000 bytes is read from 5,904, and one shorter than 4,096 from
    // 0.
    m.justes += ::pread(fd, tampon, sizeof tampon, std::max<qint64>(0, f.taille - 4096)) < 0;
    ::close(fd);
  }
  m.secondes = total.nsecsElapsed() / 1e9;
  return m;
}

template <typename Passe>
Mesure DeuxFois(Passe passe, const QList<Fichier>& fichiers) {
  // The first pass brings the files into the cache and its result is dropped.
  passe(fichiers);
  return passe(fichiers);
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/bench-titres");
  const QList<Fichier> fichiers = Lister(dossier);
  if (fichiers.isEmpty()) {
    std::fprintf(stderr, "no attendus.tsv in %s: run generer_titres first\n", qPrintable(dossier));
    return 1;
  }
  // A double, so that the rates below are not integer divisions.
  const double n = fichiers.size();
  std::map<QString, int> nombres;
  for (const auto& f : fichiers) ++nombres[f.extension];

  if (argc > 2) {
    const QString seule = QString::fromLocal8Bit(argv[2]);
    // Any name other than taglib and plancher runs LireTitre, not just "nous".
    const auto passe = seule == "taglib" ? AvecTagLib : seule == "plancher" ? Plancher : Nous;
    double secondes = 0;
    // Only the last of the ten times is kept for the printed rate.
    for (int i = 0; i < 10; ++i) secondes = passe(fichiers).secondes;
    std::printf("%s: %.3f s, %.0f files/s\n", qPrintable(seule), secondes, n / secondes);
    return 0;
  }

  const Mesure nous = DeuxFois(Nous, fichiers);
  const Mesure taglib = DeuxFois(AvecTagLib, fichiers);
  const Mesure plancher = DeuxFois(Plancher, fichiers);

  std::printf("== title reading, %d files, warm cache (second of two passes)\n", int(n));
  std::printf("  LireTitre        : %7.3f s  %9.0f files/s  (%d titles as expected)\n", nous.secondes, n / nous.secondes, nous.justes);
  std::printf("  TagLib FileRef   : %7.3f s  %9.0f files/s  (%d \"artist - title\" as expected)\n", taglib.secondes,
              n / taglib.secondes, taglib.justes);
  std::printf("  floor            : %7.3f s  %9.0f files/s  (open, 2 x pread 4 KiB, close)\n", plancher.secondes,
              n / plancher.secondes);
  // The two ratios run opposite ways. This one is a speed, higher is better: 3 s for TagLib
  // against 1 s gives 3.00x. The next is a time, lower is better: 2 s against a floor of 1 s gives
  // 2.00x.
  std::printf("  LireTitre / TagLib speed  : %.2fx  (target >= 3)\n", taglib.secondes / nous.secondes);
  std::printf("  LireTitre / floor time    : %.2fx  (target <= 2)\n", nous.secondes / plancher.secondes);
  std::printf("  per format, microseconds a file (LireTitre | TagLib):\n");
  // at() throws on a missing key, but these extensions come from the same list that both passes
  // went through, so each has its entry.
  for (const auto& [extension, nombre] : nombres)
    std::printf("    %-5s %6d files  %7.1f | %7.1f\n", qPrintable(extension), nombre,
                1e6 * nous.parFormat.at(extension) / nombre, 1e6 * taglib.parFormat.at(extension) / nombre);
  return 0;
}
