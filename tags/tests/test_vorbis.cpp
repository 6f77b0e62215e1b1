/*
 * Builds FLAC, Ogg Vorbis and Ogg Opus files in memory and checks the titles that LireFlac and
 * LireOgg extract from them. Both containers carry the same comment structure, so one helper makes
 * it; it is then wrapped either in FLAC blocks or in packets cut into Ogg pages. Decoy comments
 * are planted in pictures, setup data and a foreign stream, so that a reader which searches bytes
 * instead of following lengths returns Leurre. As a rule of the expected values, a recognised but
 * unusable file gives the file name Chanson, and a wrong signature gives TitreErreur.
 */
#include <QTest>

#include "tags/formats.h"

namespace {

// Least significant byte first, as Vorbis comments and Ogg headers need: 300 (0x12C) becomes 2C 01
// 00 00. FLAC block lengths are big-endian and are written in Bloc.
QByteArray Le32(quint32 n) {
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = char(n >> (8 * i));
  return octets;
}

// A Vorbis comment structure: vendor string, count, then each comment with its length.
QByteArray Commentaires(const QList<QByteArray>& commentaires) {
  const QByteArray vendeur = "Tunevault test 1.0";
  QByteArray octets = Le32(vendeur.size()) + vendeur + Le32(commentaires.size());
  for (const QByteArray& commentaire : commentaires) octets += Le32(commentaire.size()) + commentaire;
  return octets;
}

// The same bytes with the 32-bit length that precedes the first `suivant` replaced.
QByteArray AvecLongueur(QByteArray octets, const QByteArray& suivant, quint32 longueur) {
  return octets.replace(octets.indexOf(suivant) - 4, 4, Le32(longueur));
}

// Bytes that a byte-window search would take for comments.
QByteArray Leurre(qsizetype taille) {
  // One pattern is 32 bytes: 12 for the title, 4 for a length, 13 for the artist and 3 zeros. The
  // length 13 is the true size of the ARTIST text, which makes it look like a real comment.
  QByteArray motif = "TITLE=Leurre" + Le32(13) + "ARTIST=Leurre" + QByteArray(3, '\0');
  QByteArray octets;
  while (octets.size() < taille) octets += motif;
  // The last pattern may be cut so that the size is exactly the one asked for.
  return octets.left(taille);
}

// ---- FLAC: "fLaC", then blocks (flag and type byte, 24-bit big-endian length, data).

enum TypeFlac { StreamInfo = 0, Padding = 1, VorbisComment = 4, Picture = 6 };

struct BlocFlac {
  int Type;
  QByteArray Donnees;
};

QByteArray Bloc(int type, const QByteArray& donnees, bool dernier) {
  QByteArray octets(4, '\0');
  // The top bit marks the last block: a final VorbisComment (4) is written as 0x84, an earlier one
  // as 0x04.
  octets[0] = char(type | (dernier ? 0x80 : 0));
  const auto longueur = quint32(donnees.size());
  // Three bytes hold lengths up to 0xFFFFFF; higher bits would be lost. The 300 KB picture block
  // has 307242 bytes (0x04B02A), written 04 B0 2A.
  octets[1] = char(longueur >> 16);
  octets[2] = char(longueur >> 8);
  octets[3] = char(longueur);
  return octets + donnees;
}

QByteArray Flac(const QList<BlocFlac>& blocs) {
  // StreamInfo comes first, as FLAC requires, and carries the last-block flag itself when no other
  // block follows.
  QByteArray octets = "fLaC" + Bloc(StreamInfo, QByteArray(34, '\x11'), blocs.isEmpty());
  for (qsizetype i = 0; i < blocs.size(); ++i) octets += Bloc(blocs[i].Type, blocs[i].Donnees, i == blocs.size() - 1);
  return octets + QByteArray("\xFF\xF8\x69\x08") + QByteArray(64, '\x55');  // first audio frame
}

// The result is 42 bytes longer than taille: 4 for the type, 4 and 10 for the MIME type, 4 for the
// empty description, 16 for the geometry and 4 for the data length.
QByteArray Image(qsizetype taille) {
  // Picture type, MIME type, description, geometry, then the data.
  const QByteArray mime = "image/jpeg";
  QByteArray octets = QByteArray(3, '\0') + '\x03' + QByteArray(3, '\0') + char(mime.size()) + mime;
  octets += QByteArray(4, '\0') + QByteArray(16, '\0');
  const QByteArray donnees = "\xFF\xD8" + Leurre(taille - 2);
  octets += QByteArray(1, char(donnees.size() >> 24)) + char(donnees.size() >> 16) + char(donnees.size() >> 8) +
            char(donnees.size());
  return octets + donnees;
}

// ---- Ogg: pages of one logical stream. The first packet has the first page to itself, as
// Vorbis and Opus require; a page holds at most `corpsMax` body bytes and 255 segments. The
// checksum is left zero: the reader does not check it.

QByteArray Page(quint8 type, quint32 serie, quint32 numero, const QList<quint8>& lacets, const QByteArray& corps) {
  QByteArray octets = "OggS";
  octets += '\0';
  octets += char(type);
  octets += QByteArray(8, '\0');  // granule position
  octets += Le32(serie) + Le32(numero) + Le32(0);
  octets += char(lacets.size());
  for (quint8 lacet : lacets) octets += char(lacet);
  return octets + corps;
}

QList<QByteArray> PagesOgg(const QList<QByteArray>& paquets, quint32 serie = 0x1234, int corpsMax = 4096) {
  QList<QByteArray> pages;
  QList<quint8> lacets;
  QByteArray corps;
  // Set when the previous page was closed in mid-packet; it becomes the continued flag 0x01 of the
  // next page.
  bool suite = false;  // the page being filled starts inside a packet
  const auto fermer = [&](bool paquetFini) {
    quint8 type = suite ? 0x01 : 0x00;
    // The first page of the stream carries the beginning-of-stream flag 0x02. It is recognised by
    // the empty list, so this must come before the page is appended.
    if (pages.isEmpty()) type |= 0x02;
    pages << Page(type, serie, quint32(pages.size()), lacets, corps);
    lacets.clear();
    corps.clear();
    suite = !paquetFini;
  };
  for (qsizetype p = 0; p < paquets.size(); ++p) {
    const QByteArray& paquet = paquets[p];
    qsizetype position = 0;
    while (true) {
      // A packet ends with a lacing value under 255, possibly 0: 510 bytes give 255, 255, 0. That
      // is why the loop stops on a short segment and not when the bytes run out.
      const qsizetype lacet = std::min<qsizetype>(255, paquet.size() - position);
      // The page is closed before a segment that would not fit. Segments are not split, so one
      // larger than corpsMax goes alone on an empty page: with corpsMax 100, a full segment makes
      // a 255-byte body. At position 0 the previous packet is complete, so the next page is not
      // marked as continued.
      if (!lacets.isEmpty() && (lacets.size() == 255 || corps.size() + lacet > corpsMax)) fermer(position == 0);
      lacets << quint8(lacet);
      corps += paquet.mid(position, lacet);
      position += lacet;
      if (lacet < 255) break;
    }
    // Closing after the first packet gives it its own page; closing after the last one writes out
    // what is still pending. Packets in between may share a page.
    if (p == 0 || p == paquets.size() - 1) fermer(true);
  }
  return pages;
}

QByteArray Joindre(const QList<QByteArray>& pages) {
  QByteArray octets;
  for (const QByteArray& page : pages) octets += page;
  return octets;
}

const QByteArray IdentificationVorbis = "\x01vorbis" + QByteArray(23, '\x01');
// The setup packet is filled with decoys, so reading past the end of the comment packet would show
// up as Leurre.
const QByteArray Configuration = "\x05vorbis" + Leurre(600);

QByteArray OggVorbis(const QList<QByteArray>& commentaires, int corpsMax = 4096) {
  // The final byte 1 is the framing bit that ends a Vorbis comment packet; Opus has none, so
  // OggOpus leaves it out.
  const QByteArray paquet = "\x03vorbis" + Commentaires(commentaires) + '\x01';
  const QList<QByteArray> pages = PagesOgg({IdentificationVorbis, paquet, Configuration}, 0x1234, corpsMax);
  // The audio page continues the numbering, and its single lacing value of 200 matches its
  // 200-byte body.
  return Joindre(pages) + Page(0x00, 0x1234, quint32(pages.size()), {200}, QByteArray(200, '\x22'));
}

QByteArray OggOpus(const QList<QByteArray>& commentaires) {
  const QByteArray identification = "OpusHead" + QByteArray(11, '\x01');
  return Joindre(PagesOgg({identification, "OpusTags" + Commentaires(commentaires)}));
}

// The reader is passed as a function pointer, so FLAC and Ogg share the same set-up. The extension
// length includes the dot: 5 for .flac, 4 for .ogg.
QString Lire(QString (*lecteur)(Lecture&), const QByteArray& octets, const QString& chemin, int longueurExtension) {
  LecteurOctets fichier(octets);
  Lecture lecture{fichier, chemin, longueurExtension, {}, {}};
  return lecteur(lecture);
}

QString LireFichierFlac(const QByteArray& octets) { return Lire(LireFlac, octets, "D:\\Musique\\chanson.flac", 5); }
QString LireFichierOgg(const QByteArray& octets) { return Lire(LireOgg, octets, "D:\\Musique\\chanson.ogg", 4); }

}  // namespace

class TestVorbis : public QObject {
  Q_OBJECT

 private slots:
  void flac_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    const QByteArray longue(300, 'a');
    QTest::newRow("upper-case names") << Flac({{VorbisComment, Commentaires({"TITLE=Titre", "ARTIST=Groupe"})}})
                                      << "Groupe - Titre";
    QTest::newRow("lower-case names are read")
        << Flac({{VorbisComment, Commentaires({"title=Titre", "artist=Groupe"})}}) << "Groupe - Titre";
    QTest::newRow("mixed-case names") << Flac({{VorbisComment, Commentaires({"ArTiSt=Groupe", "Title=Titre"})}})
                                      << "Groupe - Titre";
    QTest::newRow("first TITLE and first ARTIST count")
        << Flac({{VorbisComment, Commentaires({"TITLE=Premier", "ARTIST=Groupe", "TITLE=Second", "ARTIST=Autre"})}})
        << "Groupe - Premier";
    // The name has to match up to the equals sign; comparing the first five letters would return
    // Faux.
    QTest::newRow("TITLESORT is not TITLE")
        << Flac({{VorbisComment, Commentaires({"TITLESORT=Faux", "ARTISTSORT=Faux", "TITLE=Vrai", "ARTIST=Groupe"})}})
        << "Groupe - Vrai";
    QTest::newRow("no ARTIST") << Flac({{VorbisComment, Commentaires({"TITLE=Titre"})}}) << "Artiste inconnu - Titre";
    // FLAC keeps an artist without a title, whereas ogg_data expects the file name for the same
    // comments.
    QTest::newRow("no TITLE") << Flac({{VorbisComment, Commentaires({"ARTIST=Groupe"})}}) << "Groupe - Titre inconnu";
    QTest::newRow("no comment: file name") << Flac({{VorbisComment, Commentaires({})}}) << "Chanson";
    QTest::newRow("no comment block: file name") << Flac({{Padding, QByteArray(100, '\0')}}) << "Chanson";
    QTest::newRow("UTF-8 values with accents")
        << Flac({{VorbisComment, Commentaires({"TITLE=\xC3\x89t\xC3\xA9 \xC3\xA0 l'\xC3\xAEle", "ARTIST=H\xC3\xA9l\xC3\xA8ne"})}})
        << QString::fromUtf8("Hélène - Été à l'île");
    QTest::newRow("invalid UTF-8 read as Windows-1252")
        << Flac({{VorbisComment, Commentaires({"TITLE=Caf\xE9", "ARTIST=\x80uro"})}}) << QString::fromUtf8("€uro - Café");
    QTest::newRow("value over 254 characters cut")
        << Flac({{VorbisComment, Commentaires({"TITLE=" + longue, "ARTIST=Groupe"})}})
        << "Groupe - " + QString(254, 'a');
    QTest::newRow("values trimmed") << Flac({{VorbisComment, Commentaires({"TITLE=  Titre  ", "ARTIST= Groupe "})}})
                                    << "Groupe - Titre";
    // The picture holds decoys and precedes the comments, so the reader has to skip it by its
    // 24-bit length.
    QTest::newRow("300 KB picture before the comments")
        << Flac({{Picture, Image(300 * 1024)}, {VorbisComment, Commentaires({"TITLE=Titre", "ARTIST=Groupe"})}})
        << "Groupe - Titre";
    // The comment block starts at offset 2046: 4 for the signature, 38 for StreamInfo and 2004 for
    // the padding.
    QTest::newRow("TITLE beyond 1.5 KiB")
        << Flac({{Padding, QByteArray(2000, '\0')}, {VorbisComment, Commentaires({"ARTIST=Groupe", "TITLE=Titre"})}})
        << "Groupe - Titre";
    // The Padding block carries the last-block flag, so the walk ends there and the appended
    // block, which lies behind the audio bytes, is not reached.
    QTest::newRow("comments after the last block are not read")
        << Flac({{Padding, QByteArray(10, '\0')}}) + Bloc(VorbisComment, Commentaires({"TITLE=Titre"}), true)
        << "Chanson";
  }
  void flac() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireFichierFlac(fichier), titre);
  }

  void flacDamaged_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    QTest::newRow("comment length past the block keeps what came before")
        << Flac({{VorbisComment, AvecLongueur(Commentaires({"TITLE=Titre", "ARTIST=Groupe"}), "ARTIST=", 0xFFFFFFF0)}})
        << "Artiste inconnu - Titre";
    // The vendor string comes first, so when its length is unusable no comment can be located.
    QTest::newRow("vendor length past the block") << Flac({{VorbisComment, Le32(0x7FFFFFFF) + "TITLE=Titre"}})
                                                  << "Chanson";
    QByteArray blocTropLong = "fLaC" + Bloc(StreamInfo, QByteArray(34, '\0'), false);
    // A picture block (type 6) announcing 0xFFFFFF bytes with 100 present. The comment block after
    // it is valid but cannot be reached by following lengths.
    blocTropLong += QByteArray("\x06\xFF\xFF\xFF", 4) + QByteArray(100, '\0');
    blocTropLong += Bloc(VorbisComment, Commentaires({"TITLE=Titre"}), true);
    QTest::newRow("block length past the end") << blocTropLong << "Chanson";
    const QByteArray entier = Flac({{VorbisComment, Commentaires({"TITLE=Titre", "ARTIST=Groupe"})}});
    // The cut leaves ART of a 13-byte comment. The block length now passes the end of the file as
    // well, yet the complete TITLE before the cut is still used.
    QTest::newRow("cut inside the comments") << entier.left(entier.indexOf("ARTIST=") + 3) << "Artiste inconnu - Titre";
    QTest::newRow("header only") << QByteArray("fLaC") << "Chanson";
  }
  void flacDamaged() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireFichierFlac(fichier), titre);
  }

  void flacSignature() {
    // The prefix moves fLaC to offset 4, and the signature is accepted at offset 0 alone.
    QCOMPARE(LireFichierFlac("ID3\x03" + Flac({{VorbisComment, Commentaires({"TITLE=Titre"})}})), TitreErreur);
    QCOMPARE(LireFichierFlac("flaC" + Flac({}).mid(4)), TitreErreur);
    QCOMPARE(LireFichierFlac(QByteArray()), TitreErreur);
  }

  void ogg_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    QTest::newRow("Vorbis") << OggVorbis({"TITLE=Titre", "ARTIST=Groupe"}) << "Groupe - Titre";
    QTest::newRow("ALBUM between TITLE and ARTIST gives the real artist")
        << OggVorbis({"TITLE=Titre", "ALBUM=Album", "ARTIST=Groupe"}) << "Groupe - Titre";
    QTest::newRow("lower-case names") << OggVorbis({"artist=Groupe", "title=Titre"}) << "Groupe - Titre";
    // The comment is 12 + 288 = 300 bytes, so its length does not fit in one byte.
    QTest::newRow("300-byte comment before TITLE")
        << OggVorbis({"DESCRIPTION=" + QByteArray(288, 'd'), "TITLE=Titre", "ARTIST=Groupe"}) << "Groupe - Titre";
    QTest::newRow("300-byte TITLE comment read and cut")
        << OggVorbis({"TITLE=" + QByteArray(294, 't'), "ARTIST=Groupe"}) << "Groupe - " + QString(254, 't');
    // The comment packet is 276 bytes, in segments of 255 and 21. The TITLE text starts at byte
    // 247, so the first page ends with TITLE=Ti and the second begins with tre: the value must be
    // joined across the page header.
    QTest::newRow("packet over two pages")
        << OggVorbis({"ALBUM=" + QByteArray(200, 'a'), "TITLE=Titre", "ARTIST=Groupe"}, 200) << "Groupe - Titre";
    // The packet is 3078 bytes: 12 full segments and one of 18, each on its own page, with ARTIST
    // in the last.
    QTest::newRow("packet over many short pages")
        << OggVorbis({"TITLE=Titre", "COMMENT=" + QByteArray(3000, 'c'), "ARTIST=Groupe"}, 100) << "Groupe - Titre";
    // 65025 is 255 segments of 255 bytes, the largest body an Ogg page can hold; the picture still
    // runs over several pages.
    QTest::newRow("300 KB picture comment before TITLE")
        << OggVorbis({"METADATA_BLOCK_PICTURE=" + Leurre(300 * 1024), "TITLE=Titre", "ARTIST=Groupe"}, 65025)
        << "Groupe - Titre";
    QTest::newRow("Opus") << OggOpus({"TITLE=Titre", "ARTIST=Groupe"}) << "Groupe - Titre";
    QTest::newRow("UTF-8 values with accents")
        << OggOpus({"TITLE=\xC3\x89t\xC3\xA9", "ARTIST=Fran\xC3\xA7oise"}) << QString::fromUtf8("Françoise - Été");
    QTest::newRow("no TITLE: file name, even with ARTIST") << OggVorbis({"ARTIST=Groupe"}) << "Chanson";
    // A TITLE that is present but empty counts as found, unlike the missing one in the row above,
    // so the artist is kept.
    QTest::newRow("empty TITLE with ARTIST") << OggVorbis({"TITLE=", "ARTIST=Groupe"}) << "Groupe - Titre inconnu";
    QTest::newRow("TITLE without ARTIST") << OggVorbis({"TITLE=Titre"}) << "Artiste inconnu - Titre";
    QTest::newRow("no comment") << OggVorbis({}) << "Chanson";
    QTest::newRow("value over 254 characters cut")
        << OggVorbis({"TITLE=" + QByteArray(400, 'x')}) << "Artiste inconnu - " + QString(254, 'x');
  }
  void ogg() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireFichierOgg(fichier), titre);
  }

  void oggStreams_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    // A stream that is neither Vorbis nor Opus comes first; its pages are interleaved.
    const QList<QByteArray> autre =
        PagesOgg({"fishead" + QByteArray(57, '\0'), "\x03vorbis" + Commentaires({"TITLE=Leurre"})}, 0x99);
    const QList<QByteArray> vorbis =
        PagesOgg({IdentificationVorbis, "\x03vorbis" + Commentaires({"TITLE=Titre", "ARTIST=Groupe"}) + '\x01',
                  Configuration},
                 0x1234, 40);
    QByteArray entrelace = autre[0];
    // The order is autre 0, vorbis 0, vorbis 1, autre 1, then the other vorbis pages. The serial
    // number tells the streams apart: 0x99 carries the decoy title, 0x1234 the real one.
    for (qsizetype i = 0; i < vorbis.size(); ++i) {
      entrelace += vorbis[i];
      if (i == 1) entrelace += autre[1];
    }
    QTest::newRow("other stream interleaved") << entrelace << "Groupe - Titre";
    // Only the comment packet is read: the setup packet after it holds decoy comments.
    QTest::newRow("next packet not read")
        << Joindre(PagesOgg({IdentificationVorbis, "\x03vorbis" + Commentaires({"ARTIST=Groupe"}) + '\x01',
                             Configuration}))
        << "Chanson";
    const QByteArray entier = OggVorbis({"TITLE=Titre", "COMMENT=" + QByteArray(500, 'c'), "ARTIST=Groupe"}, 100);
    // The first segment holds 195 of the c bytes, so the cut falls 5 bytes into the header of the
    // next page. TITLE, complete on the earlier page, survives.
    QTest::newRow("file cut inside the packet") << entier.left(entier.indexOf("ccccc") + 200)
                                                << "Artiste inconnu - Titre";
    // Comments are expected in the second packet; the reader does not go on to look for them in
    // the third.
    QTest::newRow("second packet not comments")
        << Joindre(PagesOgg({IdentificationVorbis, Configuration, "\x03vorbis" + Commentaires({"TITLE=Titre"})}))
        << "Chanson";
    // The first three letters, Ogg, are enough to pass the signature check; with no valid page
    // behind them the file name is used, not TitreErreur.
    QTest::newRow("no page") << QByteArray("OggX") + QByteArray(100, '\0') << "Chanson";
    QTest::newRow("signature only") << QByteArray("Ogg") << "Chanson";
  }
  void oggStreams() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireFichierOgg(fichier), titre);
  }

  void oggSignature() {
    QCOMPARE(LireFichierOgg("RIFF" + OggVorbis({"TITLE=Titre"})), TitreErreur);
    // Case counts here too: oggS is refused although the rest of the file is intact.
    QCOMPARE(LireFichierOgg("oggS" + OggVorbis({"TITLE=Titre"}).mid(4)), TitreErreur);
    QCOMPARE(LireFichierOgg(QByteArray("Og")), TitreErreur);
  }
};

QTEST_GUILESS_MAIN(TestVorbis)
#include "test_vorbis.moc"
