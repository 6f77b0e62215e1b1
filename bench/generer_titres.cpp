// Writes the tree that bench_titres reads: 20,000 audio files of mixed formats, tagged the way
// today's taggers write them (a third of the MP3s with a 300 KB cover before their text
// frames), with a few KB of audio each. Also writes attendus.tsv: each file and the title it
// must get. Usage: generer_titres [folder] (default build/bench-titres); a complete tree is
// left as it is.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <random>

#include "testsupport/octets.h"

namespace {

// A multiple of 40, the length of the format cycle in main, so the shares come out exact: 500
// cycles. A new value has no effect on a tree already marked complete until that tree is removed.
constexpr int NombreFichiers = 20000;

// Picture bytes: a JPEG start, then noise (the same noise in every file).
QByteArray Image(int taille) {
  static QByteArray bruit;
  // Grows to the largest size asked for. The generator restarts from the same seed, so a longer
  // noise begins with the same bytes as a shorter one.
  if (bruit.size() < taille) {
    std::mt19937 alea(99);
    bruit.resize(taille);
    for (auto& c : bruit) c = char(alea());
  }
  // The four bytes of the start count in the size, so the result is exactly taille bytes, which
  // must be at least 4.
  return Octets({0xFF, 0xD8, 0xFF, 0xE0}) + bruit.left(taille - 4);
}

// MPEG audio frames (417 bytes at 128 kbit/s, 44.1 kHz), silent.
QByteArray AudioMp3(int taille) {
  // 4 header bytes and 413 zeros make the 417 bytes: 144 × 128,000 / 44,100, rounded down.
  QByteArray trame = Octets({0xFF, 0xFB, 0x90, 0x64}) + QByteArray(413, '\0');
  QByteArray b;
  while (b.size() < taille) b += trame;
  // The last frame may be cut: 6,144 bytes hold 14 whole frames (5,838 bytes) and 306 bytes of
  // another.
  return b.left(taille);
}

// ID3v2 text frame: version 3 takes Latin-1 or UTF-16 with a BOM, version 4 UTF-8.
QByteArray TrameTexte(int version, const char* id, const QString& texte, bool utf16) {
  QByteArray donnees;
  // The first byte names the encoding: 3 for UTF-8, 1 for UTF-16 with its BOM, 0 for Latin-1.
  // Version 4 ignores utf16.
  if (version == 4) donnees = Octets({3}) + texte.toUtf8();
  else if (utf16) donnees = Octets({1, 0xFF, 0xFE}) + Utf16Le(texte, false);
  else donnees = Octets({0}) + texte.toLatin1();
  // Version 4 writes frame sizes with 7 bits a byte, version 3 as a plain big-endian number: 200
  // is 00 00 01 48 in one and 00 00 00 C8 in the other. The size leaves out the 10-byte frame
  // header.
  const QByteArray taille = version == 4 ? SyncSafe(donnees.size()) : Be(donnees.size(), 4);
  return QByteArray(id) + taille + Be(0, 2) + donnees;
}
QByteArray TrameImage(int version, int taille) {
  // Latin-1 marker, MIME type ended by a zero, picture type 3 (front cover), an empty description
  // that is just its zero, then the picture.
  const QByteArray donnees = Octets({0}) + "image/jpeg" + '\0' + Octets({3}) + '\0' + Image(taille);
  return "APIC" + (version == 4 ? SyncSafe(donnees.size()) : Be(donnees.size(), 4)) + Be(0, 2) + donnees;
}
QByteArray Id3v1(const QString& titre, const QString& artiste, const QString& album) {
  // Each field is exactly 30 bytes, cut or filled with zeros, which keeps the whole tag at its
  // fixed 128 bytes: 3 + 90 + 4 + 28 + 3. A longer title is therefore truncated here.
  auto champ = [](const QString& t) { return t.toLatin1().left(30).leftJustified(30, '\0'); };
  return "TAG" + champ(titre) + champ(artiste) + champ(album) + "2004" + QByteArray(28, '\0') +
         Octets({0, 7, 13});
}

// Shared by FLAC and Ogg. Lengths are little-endian in both, even though FLAC's own are
// big-endian; the closing framing byte that Ogg needs is added by Ogg().
QByteArray CommentairesVorbis(const QByteArray& vendeur, const QList<QByteArray>& commentaires) {
  QByteArray b = Le(vendeur.size(), 4) + vendeur + Le(commentaires.size(), 4);
  for (const auto& c : commentaires) b += Le(c.size(), 4) + c;
  return b;
}

// One page holding whole packets (each under 255 × 255 bytes).
QByteArray PageOgg(int type, int sequence, uint64_t granule, const QList<QByteArray>& paquets) {
  QByteArray segments, corps;
  for (const auto& p : paquets) {
    // A packet's length is a run of 255s and a smaller last value: 600 gives 255, 255, 90. An
    // exact multiple still needs a final 0 (510 gives 255, 255, 0), or the packet would seem to go
    // on in the next page.
    segments += QByteArray(p.size() / 255, char(0xFF)) + Octets({int(p.size() % 255)});
    corps += p;
  }
  QByteArray page = "OggS" + Octets({0, type}) + Le(granule, 8) + Le(0x5EB1, 4) + Le(sequence, 4) + Le(0, 4) +
                    Octets({int(segments.size())}) + segments + corps;
  // The checksum is computed while its own field is still zero, then put in place at offset 22: 4
  // + 1 + 1 + 8 + 4 + 4 bytes come before it.
  page.replace(22, 4, Le(CrcOgg(page), 4));
  return page;
}

// The size counts the value alone, not the key or its closing zero. Flags of 0 mean UTF-8 text.
QByteArray ItemApe(const char* cle, const QString& valeur) {
  const QByteArray v = valeur.toUtf8();
  return Le(v.size(), 4) + Le(0, 4) + cle + '\0' + v;
}
QByteArray TagApe(const QList<QByteArray>& items, bool entete) {
  QByteArray corps;
  for (const auto& i : items) corps += i;
  // Header and footer are the same 32 bytes but for one flag. The size field counts the items and
  // the footer, never the header; the top bit says that the tag has a header, and 0x20000000 that
  // this block is the header.
  auto bord = [&](bool estEntete) {
    return "APETAGEX" + Le(2000, 4) + Le(corps.size() + 32, 4) + Le(items.size(), 4) +
           Le((entete ? 0x80000000u : 0) | (estEntete ? 0x20000000u : 0), 4) + QByteArray(8, '\0');
  };
  return (entete ? bord(true) : QByteArray()) + corps + bord(false);
}

// An object's size includes its own 24 bytes, 16 of GUID and 8 of size.
QByteArray ObjetAsf(std::initializer_list<int> guid, const QByteArray& donnees) {
  return Octets(guid) + Le(24 + donnees.size(), 8) + donnees;
}

struct Morceau {
  QString titre, artiste, album;
  int piste;
};

// version must be 3 or 4. The two pictures go on either side of the text frames: with the large
// one in front, a reader has 300 KB to get past before the title. The 2,048 zeros are padding
// inside the tag.
QByteArray Mp3(const Morceau& m, int version, bool grandeImageAvant, bool petiteImageApres, bool utf16) {
  QByteArray textes = TrameTexte(version, "TIT2", m.titre, utf16) + TrameTexte(version, "TPE1", m.artiste, utf16) +
                      TrameTexte(version, "TALB", m.album, utf16) +
                      TrameTexte(version, "TRCK", QString::number(m.piste), false) +
                      TrameTexte(version, version == 4 ? "TDRC" : "TYER", "2004", false) +
                      TrameTexte(version, "TCON", "Pop", false);
  QByteArray corps = (grandeImageAvant ? TrameImage(version, 300 * 1024) : QByteArray()) + textes +
                     (petiteImageApres ? TrameImage(version, 24 * 1024) : QByteArray()) + QByteArray(2048, '\0');
  // The tag's own size is written with 7 bits a byte in both versions, unlike the frame sizes, and
  // leaves out the 10-byte header. The ID3v1 tag must come last, as it is looked for in the final
  // 128 bytes.
  return "ID3" + Octets({version, 0, 0}) + SyncSafe(corps.size()) + corps + AudioMp3(6 * 1024) +
         Id3v1(m.titre, m.artiste, m.album);
}

QByteArray Flac(const Morceau& m, bool imageAvant) {
  // The top bit of the type byte marks the last metadata block; the 3-byte length leaves out the
  // 4-byte block header.
  auto bloc = [](int type, const QByteArray& d, bool dernier) {
    return Octets({(dernier ? 0x80 : 0) | type}) + Be(d.size(), 3) + d;
  };
  // The 8-byte number packs 20 bits of sample rate, 3 of channels less one, 5 of bits per sample
  // less one and 36 of sample count: 441,000 samples at 44,100 Hz make 10 s. The block comes to
  // the required 34 bytes.
  const QByteArray infos = Be(4096, 2) + Be(4096, 2) + Be(14, 3) + Be(3000, 3) +
                           Be((uint64_t(44100) << 44) | (uint64_t(1) << 41) | (uint64_t(15) << 36) | 441000, 8) +
                           QByteArray(16, '\x5A');
  const QByteArray commentaires =
      bloc(4,
           CommentairesVorbis("reference libFLAC 1.4.2 20221022",
                              {"TITLE=" + m.titre.toUtf8(), "ARTIST=" + m.artiste.toUtf8(), "ALBUM=" + m.album.toUtf8(),
                               "DATE=2004", "TRACKNUMBER=" + QByteArray::number(m.piste), "GENRE=Jazz"}),
           false);
  // The lengths written here must match what follows them: 10 for "image/jpeg", 0 for the empty
  // description, 64 KiB for the picture.
  const QByteArray image = bloc(6,
                                Be(3, 4) + Be(10, 4) + "image/jpeg" + Be(0, 4) + Be(500, 4) + Be(500, 4) + Be(24, 4) +
                                    Be(0, 4) + Be(64 * 1024, 4) + Image(64 * 1024),
                                false);
  // The stream information block must come first. The padding is the only block with the last
  // flag, so a block added after it would be taken for audio.
  return "fLaC" + bloc(0, infos, false) + bloc(3, QByteArray(36, '\0'), false) +
         (imageAvant ? image + commentaires : commentaires + image) + bloc(1, QByteArray(8192, '\0'), true) +
         Octets({0xFF, 0xF8}) + QByteArray(8 * 1024, '\0');
}

QByteArray Ogg(const Morceau& m) {
  // The identification packet has a fixed length of 30 bytes; its last byte is the framing bit.
  const QByteArray identification = "\x01vorbis" + Le(0, 4) + Octets({2}) + Le(44100, 4) + Le(0, 4) +
                                    Le(128000, 4) + Le(0, 4) + Octets({0xB8, 1});
  const QByteArray commentaires =
      "\x03vorbis" +
      CommentairesVorbis("Xiph.Org libVorbis I 20200704 (Reducing Environment)",
                         {"TITLE=" + m.titre.toUtf8(), "ARTIST=" + m.artiste.toUtf8(), "ALBUM=" + m.album.toUtf8(),
                          "TRACKNUMBER=" + QByteArray::number(m.piste), "DATE=2004"}) +
      Octets({1});
  // Only the packet's start is real; the rest is filler, enough for a tag reader but not for a
  // decoder.
  const QByteArray reglages = "\x05vorbis" + Image(3500);
  // The identification packet stands alone on the first page, as Ogg Vorbis requires. Flag 2 opens
  // the stream and 4 closes it; the granules 44,100 and 88,200 put the pages' ends at 1 s and 2 s.
  return PageOgg(2, 0, 0, {identification}) + PageOgg(0, 1, 0, {commentaires, reglages}) +
         PageOgg(0, 2, 44100, {QByteArray(4000, '\0')}) + PageOgg(4, 3, 88200, {QByteArray(3000, '\0')});
}

QByteArray Wma(const Morceau& m) {
  // The packet count of 3 and the equal smallest and largest packet size of 2,973 must agree with
  // the data object at the end of the function.
  const QByteArray proprietes = ObjetAsf({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65},
                                         QByteArray(16, '\x11') + Le(0, 8) + Le(0, 8) + Le(3, 8) + Le(30000000, 8) +
                                             Le(30000000, 8) + Le(3000, 8) + Le(2, 4) + Le(2973, 4) + Le(2973, 4) + Le(128000, 4));
  // The 18 is the byte length of the audio format that ends this object: 2 + 2 + 4 + 4 + 2 + 2 +
  // 2.
  const QByteArray flux = ObjetAsf({0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65},
                                   Octets({0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}) +
                                       Octets({0x00, 0x57, 0xFB, 0x20, 0x55, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}) +
                                       Le(0, 8) + Le(18, 4) + Le(0, 4) + Le(1, 2) + Le(0, 4) + Le(0x161, 2) + Le(2, 2) +
                                       Le(44100, 4) + Le(16000, 4) + Le(2973, 2) + Le(16, 2) + Le(0, 2));
  const QByteArray titre = Utf16Le(m.titre, true), auteur = Utf16Le(m.artiste, true), droits = Utf16Le("(C) 2004", true);
  // All five sizes come first, in bytes, then the texts in the same order; the last two are 0 and
  // have no text.
  const QByteArray description = ObjetAsf({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C},
                                          Le(titre.size(), 2) + Le(auteur.size(), 2) + Le(droits.size(), 2) + Le(0, 2) +
                                              Le(0, 2) + titre + auteur + droits);
  auto descripteur = [](const QString& nom, const QString& valeur) {
    const QByteArray n = Utf16Le(nom, true), v = Utf16Le(valeur, true);
    return Le(n.size(), 2) + n + Le(0, 2) + Le(v.size(), 2) + v;
  };
  // The leading 4 is the number of descriptors and must follow any added or removed.
  const QByteArray etendue = ObjetAsf({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50},
                                      Le(4, 2) + descripteur("WM/AlbumTitle", m.album) +
                                          descripteur("WM/TrackNumber", QString::number(m.piste)) +
                                          descripteur("WM/Genre", "Rock") + descripteur("WM/Year", "2004"));
  const QByteArray extension = ObjetAsf({0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11, 0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65},
                                        Octets({0x11, 0xD2, 0xD3, 0xAB, 0xBA, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}) +
                                            Le(6, 2) + Le(0, 4));
  const QByteArray enfants = proprietes + flux + description + etendue + extension;
  // 30 is the header's own part: 16 of GUID, 8 of size, 4 for the count and 2 fixed bytes. The
  // count of 5 must match the objects joined in enfants.
  const QByteArray entete = Octets({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}) +
                            Le(30 + enfants.size(), 8) + Le(5, 4) + Octets({1, 2});
  // Begins with the same 16 bytes of 0x11 as the properties object, which tie the two together.
  const QByteArray donnees = ObjetAsf({0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C},
                                      QByteArray(16, '\x11') + Le(3, 8) + Octets({1, 1}) + QByteArray(3 * 2973, '\0'));
  return entete + enfants + donnees;
}

QList<QByteArray> ItemsApe(const Morceau& m) {
  return {ItemApe("Title", m.titre), ItemApe("Artist", m.artiste), ItemApe("Album", m.album),
          ItemApe("Track", QString::number(m.piste)), ItemApe("Year", "2004"), ItemApe("Genre", "Classique")};
}

}  // namespace

int main(int argc, char* argv[]) {
  const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/bench-titres");
  QDir racine(dossier);
  // The marker is written last, so a run that was cut short leaves none and the next one starts
  // over.
  if (racine.exists(QStringLiteral(".complet"))) {
    std::printf("%s: already complete\n", qPrintable(dossier));
    return 0;
  }
  // Without the marker, everything in the folder is deleted, whatever it is; the argument must
  // name a folder kept for this tree.
  if (racine.exists()) racine.removeRecursively();
  if (!QDir().mkpath(dossier)) return std::fprintf(stderr, "cannot create %s\n", qPrintable(dossier)), 1;

  static const QStringList artistes = {"Édith Piaf", "Miles Davis", "Léo Ferré", "Björk", "Nina Simone",
                                       "Françoise Hardy", "The Clash", "Sigur Rós", "Gaëtan Roussel", "Daft Punk",
                                       "Ella Fitzgerald", "Serge Gainsbourg"};
  static const QStringList mots = {"Été", "Nuit", "Blue", "Noël", "Train", "Coeur", "Soleil", "Paris",
                                   "Dream", "Lune", "Ça va", "Fièvre", "Garden", "Océan", "Fire", "Déjà vu"};
  // Every character of these texts is one a cleaned title may hold, and fits in Latin-1.
  std::mt19937 alea(2024);
  QFile attendus(racine.filePath(QStringLiteral("attendus.tsv")));
  attendus.open(QIODevice::WriteOnly);
  QElapsedTimer chrono;
  chrono.start();
  qint64 octets = 0;
  for (int i = 0; i < NombreFichiers; ++i) {
    // Twenty tracks an album: file 45 is track 6 of album 2.
    const int album = i / 20, piste = i % 20 + 1;
    // The file's number in the title makes each title unique, though there are only 16 words, so a
    // title read from the wrong file can't pass for the right one.
    Morceau m{mots[alea() % mots.size()] + ' ' + QString::number(i), artistes[album % artistes.size()],
              QStringLiteral("Album %1").arg(album), piste};
    const QString sousDossier = QStringLiteral("%1/%2").arg(m.artiste, m.album);
    QString extension;
    QByteArray contenu;
    // 60 % MP3 (a third with the big cover first), 12.5 % FLAC, 10 % Ogg, 7.5 % WMA, 10 % APEv2.
    const int sorte = i % 40;
    // In each run of 40 files, 0 to 23 are MP3, 24 to 28 FLAC, 29 to 32 Ogg, 33 to 35 WMA, 36 and
    // 39 APE, 37 MPC and 38 WV.
    if (sorte < 24) {
      const int version = sorte % 2 ? 4 : 3;
      // Large cover first for 8 kinds in 24, a small one after the text for kinds 1 and 13. UTF-16
      // falls on 2, 6, 10 and so on, all even and so version 3, where it has an effect.
      contenu = Mp3(m, version, sorte % 3 == 0, sorte % 3 == 1 && sorte % 4 == 1, sorte % 4 == 2);
      extension = "mp3";
    } else if (sorte < 29) {
      contenu = Flac(m, sorte % 2), extension = "flac";
    } else if (sorte < 33) {
      contenu = Ogg(m), extension = "ogg";
    } else if (sorte < 36) {
      contenu = Wma(m), extension = "wma";
    } else if (sorte < 37 || sorte == 39) {
      // Kind 39 has an ID3v1 tag after the APE tag, so the APE footer is 128 bytes short of the
      // end of the file and a reader must look there too.
      contenu = "MAC " + Le(3990, 2) + QByteArray(50, '\0') + QByteArray(6 * 1024, '\0') + TagApe(ItemsApe(m), true) +
                (sorte == 39 ? Id3v1(m.titre, m.artiste, m.album) : QByteArray());
      extension = "ape";
    } else if (sorte < 38) {
      // No header on this tag: only the footer at the end of the file leads to it.
      contenu = "MPCKSH" + QByteArray(20, '\x01') + QByteArray(6 * 1024, '\0') + TagApe(ItemsApe(m), false);
      extension = "mpc";
    } else {
      contenu = "wvpk" + Le(6 * 1024, 4) + Le(0x410, 2) + QByteArray(6 * 1024, '\0') + TagApe(ItemsApe(m), false);
      extension = "wv";
    }
    // File 45 is "06 - 45.mp3".
    const QString nom = QStringLiteral("%1 - %2.%3").arg(piste, 2, 10, QLatin1Char('0')).arg(i).arg(extension);
    racine.mkpath(sousDossier);
    const QString relatif = sousDossier + '/' + nom;
    QFile fichier(racine.filePath(relatif));
    // A short write counts as a failure, and returning here leaves the tree without its marker.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
      return std::fprintf(stderr, "cannot write %s\n", qPrintable(relatif)), 1;
    octets += contenu.size();
    // bench_titres splits the line at its first tab and drops the newline, so neither may appear
    // in a path or a title.
    attendus.write((relatif + '\t' + m.artiste + " - " + m.titre + '\n').toUtf8());
  }
  attendus.close();
  // Opening for writing is enough to create the empty marker, once attendus.tsv is closed.
  QFile(racine.filePath(QStringLiteral(".complet"))).open(QIODevice::WriteOnly);
  std::printf("%d files, %.0f MB, written in %.1f s into %s\n", NombreFichiers, octets / 1e6, chrono.elapsed() / 1e3,
              qPrintable(dossier));
  return 0;
}
