/*
 * Builds ID3v1 and ID3v2 tags byte by byte and checks what LireTagId3 reads from them, what
 * LireTramesId3v2 finds in the same body held in memory, and which title TitreParId3 chooses.
 * Small helpers write sizes, texts and frames for versions 2.2, 2.3 and 2.4; TagId3v2 and TagId3v1
 * assemble them, with wrong sizes on request. One large table covers the choice between tags, the
 * encodings and the frame walk. Separate tests cover unsynchronised bodies that cross 64 KiB
 * pieces, the number of bytes read from disk, and files cut at each length.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tags/id3.h"

namespace {

// Bytes as written, zero bytes included.
template <size_t N>
QByteArray B(const char (&octets)[N]) {
  // N counts the zero the compiler adds to a literal, so N - 1 drops that one and keeps those
  // written inside. A plain conversion from a C string would stop at the first zero: B("\0\0") is
  // two bytes, not an empty array.
  return QByteArray(octets, N - 1);
}

QByteArray Octet(int valeur) { return QByteArray(1, static_cast<char>(valeur)); }

// Most significant byte first: 300 in 4 bytes is 00 00 01 2C. The shift binds tighter than the
// mask, so each turn isolates one byte.
QByteArray GrandBoutiste(quint64 valeur, int octets) {
  QByteArray resultat;
  for (int i = octets - 1; i >= 0; --i) resultat += Octet(static_cast<int>(valeur >> (8 * i) & 0xFF));
  return resultat;
}

// Seven bits to a byte, so no byte reaches 0x80 and a size cannot look like an MPEG sync: 300 = 2
// * 128 + 44 gives 00 00 02 2C. Four bytes hold 28 bits; higher ones are dropped.
QByteArray SyncSafe(quint64 valeur) {
  QByteArray resultat;
  for (int i = 3; i >= 0; --i) resultat += Octet(static_cast<int>(valeur >> (7 * i) & 0x7F));
  return resultat;
}

// A zero after every 0xFF: what an unsynchronising writer may do, and always undone the same way.
QByteArray Desynchroniser(const QByteArray& octets) {
  // Each 0xFF gets its own zero, also in a run or at the end: FF FF becomes FF 00 FF 00.
  QByteArray resultat;
  for (char c : octets) {
    resultat += c;
    if (static_cast<uint8_t>(c) == 0xFF) resultat += '\0';
  }
  return resultat;
}

// Undoes unsynchronisation one byte at a time, as the reader long did: the zero after a 0xFF
// is dropped.
QByteArray Resynchroniser(const QByteArray& brut) {
  // This plain decoder is the reference that the desynchronisation test compares with, and
  // CorpsDesynchronise uses it to compute sizes.
  QByteArray decode;
  bool apresFF = false;
  for (char c : brut) {
    if (apresFF && c == '\0') {
      // Cleared with the dropped zero, so that a second zero is kept as data: FF 00 00 decodes to
      // FF 00.
      apresFF = false;
      continue;
    }
    // Set again for each byte kept: in FF FF 00 the second FF is the one that takes the zero with
    // it.
    apresFF = static_cast<uint8_t>(c) == 0xFF;
    decode += c;
  }
  return decode;
}

// The mark is the character U+FEFF in the chosen byte order. Été in little-endian with its mark is
// FF FE C9 00 74 00 E9 00, 8 bytes.
QByteArray Utf16(const QString& texte, bool grandBoutiste, bool marque) {
  QByteArray resultat;
  if (marque) resultat += grandBoutiste ? B("\xFE\xFF") : B("\xFF\xFE");
  for (QChar c : texte) {
    const int haut = c.unicode() >> 8, bas = c.unicode() & 0xFF;
    resultat += grandBoutiste ? Octet(haut) + Octet(bas) : Octet(bas) + Octet(haut);
  }
  return resultat;
}

// A text frame's data: the encoding byte, then the text.
QByteArray Texte(int encodage, const QByteArray& octets) { return Octet(encodage) + octets; }

// A frame header and its data: v2.2 3-byte size, v2.3 big-endian, v2.4 syncsafe; `format`
// is the second flag byte; `taille`, when given, is the size written instead of the real one.
QByteArray Trame(int version, const QByteArray& identifiant, const QByteArray& donnees, int format = 0,
                 qint64 taille = -1) {
  // A negative size means that the real one is written. The tests pass a larger one to make a
  // frame run past the end of its tag.
  const quint64 t = taille < 0 ? donnees.size() : taille;
  // A v2.2 header is 6 bytes, three for the identifier and three for the size, and has no flags,
  // so `format` is not used here.
  if (version == 2) return identifiant + GrandBoutiste(t, 3) + donnees;
  return identifiant + (version == 3 ? GrandBoutiste(t, 4) : SyncSafe(t)) + Octet(0) + Octet(format) + donnees;
}

// Shorthands for text frames. T2 and T3 write encoding byte 0, T4 writes 3, which is UTF-8; other
// encodings go through Trame and Texte.
QByteArray T2(const QByteArray& id, const QByteArray& texte) { return Trame(2, id, Texte(0, texte)); }
QByteArray T3(const QByteArray& id, const QByteArray& texte) { return Trame(3, id, Texte(0, texte)); }
QByteArray T4(const QByteArray& id, const QByteArray& texte) { return Trame(4, id, Texte(3, texte)); }

// The 10-byte header and the body; `taille`, when given, is the size declared instead.
QByteArray TagId3v2(int version, int drapeaux, const QByteArray& corps, qint64 taille = -1) {
  // The size is syncsafe in each of the versions, even where the frame sizes are not, and leaves
  // out these 10 header bytes.
  return B("ID3") + Octet(version) + Octet(0) + Octet(drapeaux) + SyncSafe(taille < 0 ? corps.size() : taille) +
         corps;
}

// The maximum guards against a negative count when the text is longer than its field.
QByteArray Champ(const QByteArray& octets, int longueur) {
  return octets.left(longueur) + QByteArray(std::max<qsizetype>(0, longueur - octets.size()), '\0');
}

// "TAG", title, artist, album, year, comment, genre: 128 bytes.
QByteArray TagId3v1(const QByteArray& titre, const QByteArray& artiste) {
  // The text fields have no length of their own; a short one ends at its zero padding, a full one
  // at its 30th byte.
  return B("TAG") + Champ(titre, 30) + Champ(artiste, 30) + Champ("Album", 30) + B("1999") + Champ({}, 30) + Octet(12);
}

// MPEG frame bytes between the tags.
QByteArray Audio() { return B("\xFF\xFB\x90\x64").repeated(64); }

// A picture frame whose data, read as frames, would give the title "Faux".
QByteArray Image(int version, qint64 taille) {
  // The decoy is a whole frame of 10 + 1 + 4 = 15 bytes, repeated through the picture. For 300000
  // that makes 20000 copies, so a reader that loses its place or searches for the identifier lands
  // on Faux.
  const QByteArray leurre = version == 4 ? T4("TIT2", "Faux") : T3("TIT2", "Faux");
  return Trame(version, "APIC", B("\0image/jpeg\0\x03\0") + leurre.repeated(taille / leurre.size()));
}

// The raw body of a v2.2 or v2.3 tag unsynchronised as a whole: a picture frame filled with
// 'a' whose raw bytes end at body offset `finBrute` and hold `marques` at their raw offsets,
// then the title and artist frames, unsynchronised. Should the picture's size hold a 0xFF,
// an album frame goes first so that it does not.
QByteArray CorpsDesynchronise(int version, qsizetype finBrute, const QList<std::pair<qsizetype, QByteArray>>& marques,
                              const QByteArray& titre, const QByteArray& artiste) {
  // Length of a frame header: identifier and size in v2.2, those and two flag bytes in v2.3.
  const qsizetype entete = version == 2 ? 6 : 10;
  QByteArray corps(finBrute, 'a');
  // The marks are given at raw offsets, so a test can place a 0xFF exactly on either side of a
  // piece boundary.
  for (const auto& [position, octets] : marques) corps.replace(position, octets.size(), octets);
  // `album` is the full length of the leading album frame: 0 for none, then the shortest one,
  // header, encoding byte and one letter, then one byte longer at each turn.
  for (qsizetype album = 0;; album += album ? 1 : entete + 2) {
    // In these versions a frame size counts decoded bytes, so the zeros that follow a 0xFF are
    // taken out before measuring.
    const qint64 taille = Resynchroniser(corps.mid(album + entete)).size();
    const QByteArray image = version == 2 ? "PIC" + GrandBoutiste(taille, 3) : "APIC" + GrandBoutiste(taille, 4) + B("\0\0");
    // A 0xFF in the header would call for a zero after it and shift the raw offsets. With
    // `finBrute` 65536 and a lone FF at its end, the size is 65526, or 0xFFF6; an album frame of
    // 247 bytes brings it down to 65279, or 0xFEFF.
    if (image.contains('\xFF')) continue;
    const QByteArray avant = album ? Trame(version, version == 2 ? "TAL" : "TALB", Texte(0, QByteArray(album - entete - 1, 'b')))
                                   : QByteArray();
    // Overwrites as many bytes as it inserts, so the picture still ends at `finBrute` and the
    // marks stay where they were put.
    corps.replace(0, album + entete, avant + image);
    break;
  }
  // The picture was written in raw form already; these frames are normal ones and have to be
  // unsynchronised here.
  return corps + Desynchroniser(version == 2 ? T2("TT2", titre) + T2("TP1", artiste) : T3("TIT2", titre) + T3("TPE1", artiste));
}

QStringList Champs(const TagsId3& tags) {
  return {tags.TitreId3v2, tags.ArtisteId3v2, tags.TitreId3v1, tags.ArtisteId3v1};
}

// Gives "v2", "v1", "v2+v1" or an empty text, so a row can tell a tag that was found but gave no
// text from one that was not found.
QString Trouves(const TagsId3& tags) {
  QStringList trouves;
  if (tags.Id3v2Trouve) trouves << "v2";
  if (tags.Id3v1Trouve) trouves << "v1";
  return trouves.join('+');
}

const QString Chemin = QStringLiteral("D:\\Album\\chanson.mp3");

QString Titre(const QByteArray& fichier) {
  LecteurOctets lecteur(fichier);
  // The path's file name is the fall-back, which is why rows without a usable text expect Chanson.
  // 4 is the length of .mp3 with its dot.
  Lecture lecture{lecteur, Chemin, 4, {}, {}};
  return TitreParId3(lecture);
}

// Bytes read by this process so far (Linux): counts every read, cached or not.
std::optional<qint64> OctetsLus() {
  // The value is a running total for the process, so a caller takes it before and after and
  // subtracts. Nothing comes back where the file cannot be opened or has no such line.
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& ligne : io.readAll().split('\n'))
    if (ligne.startsWith("rchar:")) return ligne.mid(6).trimmed().toLongLong();
  return std::nullopt;
}

}  // namespace

class TestId3 : public QObject {
  Q_OBJECT

 private slots:
  // Each row: the file, then {TitreId3v2, ArtisteId3v2, TitreId3v1, ArtisteId3v1}, the tags
  // found, and the title TitreParId3 gives for D:\Album\chanson.mp3.
  void tags_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QStringList>("champs");
    QTest::addColumn<QString>("trouves");
    QTest::addColumn<QString>("titre");
    const QByteArray v2TitreArtiste = TagId3v2(3, 0, T3("TIT2", "Titre") + T3("TPE1", "Artiste"));

    // The choice between the tags.
    QTest::newRow("no tag") << Audio() << QStringList{"", "", "", ""} << "" << "Chanson";
    QTest::newRow("ID3v1 only") << Audio() + TagId3v1("Titre", "Artiste") << QStringList{"", "", "Titre", "Artiste"}
                                << "v1" << "Artiste - Titre";
    QTest::newRow("ID3v2 only") << v2TitreArtiste + Audio() << QStringList{"Titre", "Artiste", "", ""} << "v2"
                                << "Artiste - Titre";
    QTest::newRow("both tags equal") << v2TitreArtiste + Audio() + TagId3v1("Titre", "Artiste")
                                     << QStringList{"Titre", "Artiste", "Titre", "Artiste"} << "v2+v1"
                                     << "Artiste - Titre";
    // Eight letters on each side: the tie goes to ID3v2.
    QTest::newRow("equal lengths: ID3v2") << TagId3v2(3, 0, T3("TIT2", "Nuit") + T3("TPE1", "Lune")) + Audio() +
                                                 TagId3v1("Jour", "Sole")
                                          << QStringList{"Nuit", "Lune", "Jour", "Sole"} << "v2+v1" << "Lune - Nuit";
    // A tag that has both title and artist beats one that lacks either, however long the other's
    // text is: two letters win here over an artist of 22.
    QTest::newRow("v1 title empty, v2 complete") << TagId3v2(3, 0, T3("TIT2", "T") + T3("TPE1", "A")) + Audio() +
                                                        TagId3v1("", "Un artiste au long nom")
                                                 << QStringList{"T", "A", "", "Un artiste au long nom"} << "v2+v1"
                                                 << "A - T";
    QTest::newRow("v1 artist empty, v2 complete") << TagId3v2(3, 0, T3("TIT2", "T") + T3("TPE1", "A")) + Audio() +
                                                         TagId3v1("Un titre bien plus long", "")
                                                  << QStringList{"T", "A", "Un titre bien plus long", ""} << "v2+v1"
                                                  << "A - T";
    // The same rule the other way round: the complete ID3v1 tag wins and the long ID3v2 artist is
    // not mixed in.
    QTest::newRow("v2 title empty, v1 complete") << TagId3v2(3, 0, T3("TPE1", "Un artiste au long nom")) + Audio() +
                                                        TagId3v1("T", "A")
                                                 << QStringList{"", "Un artiste au long nom", "T", "A"} << "v2+v1"
                                                 << "A - T";
    QTest::newRow("v1 complete, v2 title only") << TagId3v2(3, 0, T3("TIT2", "Un titre bien plus long")) + Audio() +
                                                       TagId3v1("Titre", "Artiste")
                                                << QStringList{"Un titre bien plus long", "", "Titre", "Artiste"}
                                                << "v2+v1" << "Artiste - Titre";
    // When both are complete, length decides: 5 + 7 letters against 1 + 1.
    QTest::newRow("both complete, v1 longer") << TagId3v2(3, 0, T3("TIT2", "T") + T3("TPE1", "A")) + Audio() +
                                                     TagId3v1("Titre", "Artiste")
                                              << QStringList{"T", "A", "Titre", "Artiste"} << "v2+v1"
                                              << "Artiste - Titre";
    // Neither tag is complete, so the missing text is taken from the other one.
    QTest::newRow("v1 longer, artist from v2") << TagId3v2(3, 0, T3("TPE1", "Art")) + Audio() +
                                                      TagId3v1("Titre long", "")
                                               << QStringList{"", "Art", "Titre long", ""} << "v2+v1"
                                               << "Art - Titre long";
    QTest::newRow("v2 longer, artist from v1") << TagId3v2(3, 0, T3("TIT2", "Titre long")) + Audio() +
                                                      TagId3v1("", "Art")
                                               << QStringList{"Titre long", "", "", "Art"} << "v2+v1"
                                               << "Art - Titre long";
    QTest::newRow("v2 longer, title from v1") << TagId3v2(3, 0, T3("TPE1", "Artiste long")) + Audio() +
                                                     TagId3v1("Ti", "")
                                              << QStringList{"", "Artiste long", "Ti", ""} << "v2+v1"
                                              << "Artiste long - Ti";
    // An ID3v1 tag with blank fields still counts as found, and an ID3v2 tag with just an album
    // does too; without a text in either, the file name serves.
    QTest::newRow("both found, all empty") << TagId3v2(3, 0, T3("TALB", "Album")) + Audio() + TagId3v1("", "")
                                           << QStringList{"", "", "", ""} << "v2+v1" << "Chanson";

    // Versions.
    const QByteArray longTxxx = Trame(4, "TXXX", Texte(0, QByteArray(1, '\0') + QByteArray(200, 'x')));
    // The TXXX data takes 1 + 1 + 200 = 202 bytes, written 00 00 01 4A. Read as a plain big-endian
    // number that is 330, and the walk would miss the frames after it. The literal is split before
    // "a" because the letter would otherwise be read as one more hexadecimal digit.
    QTest::newRow("v2.4 syncsafe sizes") << TagId3v2(4, 0, longTxxx + T4("TIT2", "\xC3\x89t\xC3\xA9") +
                                                               T4("TPE1", "\xC3\x87" "a")) + Audio()
                                         << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    // TP1 wins even though TOA comes first in the tag.
    QTest::newRow("v2.2 TP1 before TOA") << TagId3v2(2, 0, T2("TOA", "Original") + T2("TT2", "Titre") +
                                                               T2("TP1", "Artiste")) + Audio()
                                         << QStringList{"Titre", "Artiste", "", ""} << "v2" << "Artiste - Titre";
    // TOA serves as the artist when there is no TP1.
    QTest::newRow("v2.2 TOA only") << TagId3v2(2, 0, T2("TT2", "Titre") + T2("TOA", "Original")) + Audio()
                                   << QStringList{"Titre", "Original", "", ""} << "v2" << "Original - Titre";
    // TP2 is not taken for the artist, so the title stands beside an unknown one.
    QTest::newRow("v2.2 other artist frame") << TagId3v2(2, 0, T2("TT2", "Titre") + T2("TP2", "Orchestre")) + Audio()
                                             << QStringList{"Titre", "", "", ""} << "v2"
                                             << "Artiste inconnu - Titre";
    // In v2.2 the flag 0x40 means that the whole tag is compressed. It counts as found, but its
    // frames are not read.
    QTest::newRow("v2.2 compressed tag") << TagId3v2(2, 0x40, T2("TT2", "Titre")) + Audio()
                                         << QStringList{"", "", "", ""} << "v2" << "Chanson";
    // The tag is reported as found although its frames are left alone, just as for the compressed
    // one.
    QTest::newRow("version 5 not read") << TagId3v2(5, 0, T3("TIT2", "Titre")) + Audio()
                                        << QStringList{"", "", "", ""} << "v2" << "Chanson";

    // Encodings.
    QTest::newRow("UTF-16 BOM LE and BE")
        << TagId3v2(3, 0, Trame(3, "TIT2", Texte(1, Utf16("Été", false, true))) +
                              Trame(3, "TPE1", Texte(1, Utf16("Ça", true, true)))) + Audio()
        << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    // Encoding 1 calls for a byte order mark; where a writer left it out, little-endian is
    // assumed.
    QTest::newRow("UTF-16 without BOM is LE") << TagId3v2(3, 0, Trame(3, "TIT2", Texte(1, Utf16("Été", false, false))))
                                              << QStringList{"Été", "", "", ""} << "v2" << "Artiste inconnu - Été";
    QTest::newRow("UTF-16BE") << TagId3v2(4, 0, Trame(4, "TIT2", Texte(2, Utf16("Été", true, false))) +
                                                    Trame(4, "TPE1", Texte(2, Utf16("Ça", true, false))))
                              << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    QTest::newRow("UTF-8") << TagId3v2(3, 0, Trame(3, "TIT2", Texte(3, "\xC3\x89t\xC3\xA9")) +
                                                 Trame(3, "TPE1", Texte(3, "\xC3\x87" "a")))
                           << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    // C9 followed by t breaks the UTF-8 rules, so the whole text is read as Windows-1252, where 80
    // is the euro sign.
    QTest::newRow("invalid UTF-8 is 1252") << TagId3v2(3, 0, Trame(3, "TIT2", Texte(3, "\xC9t\xE9 \x80")))
                                           << QStringList{"Été €", "", "", ""} << "v2" << "Artiste inconnu - Été €";
    QTest::newRow("encoding 0, 1252") << TagId3v2(3, 0, T3("TIT2", "\xC9t\xE9") + T3("TPE1", "\xC7" "a"))
                                      << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    // Encoding 0 does not promise UTF-8, but bytes that form valid UTF-8 are read as such: C3 A9
    // gives one é and not two characters.
    QTest::newRow("encoding 0, UTF-8 bytes") << TagId3v2(3, 0, T3("TIT2", "\xC3\xA9t\xC3\xA9"))
                                             << QStringList{"été", "", "", ""} << "v2" << "Artiste inconnu - été";
    QTest::newRow("terminators and spaces")
        << TagId3v2(3, 0, T3("TIT2", B("  Titre  \0reste")) +
                              Trame(3, "TPE1", Texte(1, Utf16(" Artiste", false, true) + B("\0\0") + Utf16("x", false, false))))
        << QStringList{"Titre", "Artiste", "", ""} << "v2" << "Artiste - Titre";

    // The walk.
    const QByteArray leurre = Trame(3, "TXXX", Texte(0, B("desc\0") + T3("TIT2", "Faux")));
    // The inner frame is data of the TXXX frame. Stepping by the frame's size passes over it.
    QTest::newRow("TXXX holding TIT2") << TagId3v2(3, 0, leurre + T3("TIT2", "Vrai")) + Audio()
                                       << QStringList{"Vrai", "", "", ""} << "v2" << "Artiste inconnu - Vrai";
    QTest::newRow("first TIT2 counts") << TagId3v2(3, 0, T3("TIT2", "Premier") + T3("TIT2", "Second"))
                                       << QStringList{"Premier", "", "", ""} << "v2" << "Artiste inconnu - Premier";
    // The empty frame still takes the place of the title, so Second is not used and the file name
    // is the result.
    QTest::newRow("first TIT2 counts, empty") << TagId3v2(3, 0, T3("TIT2", "") + T3("TIT2", "Second"))
                                              << QStringList{"", "", "", ""} << "v2" << "Chanson";
    const QByteArray long300 = QByteArray("0123456789").repeated(30);
    // Texts stop at 254 characters; the frame's real size still leads to the artist after it.
    QTest::newRow("300-byte title") << TagId3v2(3, 0, T3("TIT2", long300) + T3("TPE1", "Artiste")) + Audio()
                                    << QStringList{QString(long300.left(254)), "Artiste", "", ""} << "v2"
                                    << "Artiste - " + QString(long300.left(254));
    QTest::newRow("big APIC before TIT2") << TagId3v2(3, 0, Image(3, 300000) + T3("TIT2", "Vrai") + T3("TPE1", "Art")) +
                                                 Audio()
                                          << QStringList{"Vrai", "Art", "", ""} << "v2" << "Art - Vrai";
    QTest::newRow("v2.4 big APIC before TIT2") << TagId3v2(4, 0, Image(4, 300000) + T4("TIT2", "Vrai")) + Audio()
                                               << QStringList{"Vrai", "", "", ""} << "v2" << "Artiste inconnu - Vrai";
    // 0x80 in the second flag byte marks a compressed v2.3 frame. It does not count as the first
    // TIT2, so the later one is used.
    QTest::newRow("v2.3 compressed ignored") << TagId3v2(3, 0, Trame(3, "TIT2", Texte(0, "Faux"), 0x80) +
                                                                   T3("TIT2", "Vrai"))
                                             << QStringList{"Vrai", "", "", ""} << "v2" << "Artiste inconnu - Vrai";
    // 0x40 marks an encrypted v2.3 frame, which is passed over in the same way.
    QTest::newRow("v2.3 encrypted ignored") << TagId3v2(3, 0, Trame(3, "TPE1", Texte(0, "Faux"), 0x40) +
                                                                  T3("TIT2", "Titre") + T3("TPE1", "Vrai"))
                                            << QStringList{"Titre", "Vrai", "", ""} << "v2" << "Vrai - Titre";
    QTest::newRow("v2.3 compressed only") << TagId3v2(3, 0, Trame(3, "TIT2", Texte(0, "Faux"), 0x80))
                                          << QStringList{"", "", "", ""} << "v2" << "Chanson";
    QTest::newRow("v2.4 compressed, encrypted ignored")
        << TagId3v2(4, 0, Trame(4, "TIT2", Texte(3, "Faux"), 0x08) + Trame(4, "TPE1", Texte(3, "Faux"), 0x04) +
                              T4("TIT2", "Titre") + T4("TPE1", "Artiste"))
        << QStringList{"Titre", "Artiste", "", ""} << "v2" << "Artiste - Titre";
    // The flag 0x20 puts a group number, here 7, before the encoding byte; without skipping it, 7
    // would be taken for the encoding.
    QTest::newRow("v2.3 grouping byte") << TagId3v2(3, 0, Trame(3, "TIT2", Octet(7) + Texte(0, "Titre"), 0x20))
                                        << QStringList{"Titre", "", "", ""} << "v2" << "Artiste inconnu - Titre";
    // Nine bytes, 01 then FF FE and three characters. The FF of the mark makes it a useful sample
    // for unsynchronisation.
    const QByteArray texteEte = Texte(1, Utf16("Été", false, true));
    // 0x03 joins 0x02, an unsynchronised frame, and 0x01, four syncsafe bytes before the data that
    // give its decoded length. That length is 9, while 10 bytes are stored.
    QTest::newRow("v2.4 frame unsynchronisation, length indicator")
        << TagId3v2(4, 0, Trame(4, "TIT2", SyncSafe(texteEte.size()) + Desynchroniser(texteEte), 0x03))
        << QStringList{"Été", "", "", ""} << "v2" << "Artiste inconnu - Été";
    // 0x41 joins the grouping flag 0x40 and the length flag 0x01, so one byte and then four
    // precede the text. The length 6 is the encoding byte and five letters.
    QTest::newRow("v2.4 grouping byte, length indicator")
        << TagId3v2(4, 0, Trame(4, "TIT2", Octet(7) + SyncSafe(6) + Texte(3, "Titre"), 0x41))
        << QStringList{"Titre", "", "", ""} << "v2" << "Artiste inconnu - Titre";
    // In v2.4 a frame size counts the bytes as stored: the six FF take 12 bytes and the size says
    // 12. The frames have no flag of their own here, so the tag's 0x80 has to apply to them.
    QTest::newRow("v2.4 tag unsynchronisation")
        << TagId3v2(4, 0x80, Trame(4, "PRIV", Desynchroniser(B("\xFF\xFF\xFF\xFF\xFF\xFF"))) +
                                 Trame(4, "TIT2", Desynchroniser(texteEte)))
        << QStringList{"Été", "", "", ""} << "v2" << "Artiste inconnu - Été";
    // In v2.3 the body is unsynchronised after the frames are built, so sizes count decoded bytes:
    // PRIV says 6 while 12 are stored. A walk over raw bytes would land in the middle of that
    // frame.
    const QByteArray corpsFF = Trame(3, "PRIV", B("\xFF\xFF\xFF\xFF\xFF\xFF")) + Trame(3, "TIT2", texteEte) +
                               Trame(3, "TPE1", Texte(1, Utf16("Ça", false, true)));
    QTest::newRow("v2.3 tag unsynchronisation") << TagId3v2(3, 0x80, Desynchroniser(corpsFF)) + Audio()
                                                << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    QTest::newRow("v2.2 tag unsynchronisation")
        << TagId3v2(2, 0x80, Desynchroniser(Trame(2, "PIC", B("\xFF\xFF\xFF")) + Trame(2, "TT2", texteEte)))
        << QStringList{"Été", "", "", ""} << "v2" << "Artiste inconnu - Été";
    // The v2.3 extended header leaves its own four size bytes out of the count: 6 means 10 bytes
    // to skip.
    QTest::newRow("v2.3 extended header") << TagId3v2(3, 0x40, GrandBoutiste(6, 4) + B("\0\0\0\0\0\0") +
                                                                   T3("TIT2", "Titre"))
                                          << QStringList{"Titre", "", "", ""} << "v2" << "Artiste inconnu - Titre";
    // 0xC0 is unsynchronisation and extended header together. The four FF at the end of that
    // header gain zeros too, so its 14 bytes take 18 in the file.
    QTest::newRow("v2.3 extended header, unsynchronised")
        << TagId3v2(3, 0xC0, Desynchroniser(GrandBoutiste(10, 4) + B("\x80\0\0\0\0\0\xFF\xFF\xFF\xFF") + corpsFF))
        << QStringList{"Été", "Ça", "", ""} << "v2" << "Ça - Été";
    // In v2.4 the size is syncsafe and counts itself: 6 is all there is, four size bytes and two
    // more.
    QTest::newRow("v2.4 extended header") << TagId3v2(4, 0x40, SyncSafe(6) + B("\x01\0") + T4("TIT2", "Titre"))
                                          << QStringList{"Titre", "", "", ""} << "v2" << "Artiste inconnu - Titre";
    // A zero where an identifier should begin means padding, and the walk does not look for frames
    // beyond it.
    QTest::newRow("padding stops the walk")
        << TagId3v2(3, 0, T3("TPE1", "Artiste") + QByteArray(20, '\0') + T3("TIT2", "Perdu")) + Audio()
        << QStringList{"", "Artiste", "", ""} << "v2" << "Artiste - Titre inconnu";
    // The artist's frame claims 5000 bytes and is dropped as a whole, not read up to the end of
    // the tag.
    QTest::newRow("size past the end keeps what was found")
        << TagId3v2(3, 0, T3("TIT2", "Titre") + Trame(3, "TPE1", Texte(0, "Artiste"), 0, 5000)) + Audio()
        << QStringList{"Titre", "", "", ""} << "v2" << "Artiste inconnu - Titre";
    // The walk cannot know where the next frame begins after a wrong size, so the title behind it
    // is lost.
    QTest::newRow("skipped frame past the end") << TagId3v2(3, 0, T3("TPE1", "Artiste") +
                                                                      Trame(3, "APIC", B("\0"), 0, 100000) +
                                                                      T3("TIT2", "Perdu"))
                                                << QStringList{"", "Artiste", "", ""} << "v2"
                                                << "Artiste - Titre inconnu";
    // Six bytes are left where a header needs ten.
    QTest::newRow("frame header cut by the end") << TagId3v2(3, 0, T3("TIT2", "Titre") + B("TPE1\0\0"))
                                                 << QStringList{"Titre", "", "", ""} << "v2"
                                                 << "Artiste inconnu - Titre";

    // Sizes and lengths.
    QTest::newRow("ID3v2 size past the file: no tag at all")
        << TagId3v2(3, 0, T3("TIT2", "Titre"), 100000) + Audio() + TagId3v1("Titre", "Artiste")
        << QStringList{"", "", "", ""} << "" << "Chanson";
    const QByteArray tagSeul = TagId3v2(3, 0, T3("TIT2", "Titre"));
    // The tag alone is 26 bytes, so the declared size and the file's length are both 56. Equality
    // is still accepted, although the header leaves just 46 bytes for the body.
    QTest::newRow("ID3v2 size equal to the file") << TagId3v2(3, 0, T3("TIT2", "Titre"), tagSeul.size() + 30) +
                                                         QByteArray(30, '\0')
                                                  << QStringList{"Titre", "", "", ""} << "v2"
                                                  << "Artiste inconnu - Titre";
    // A tag without a body is not even counted as found.
    QTest::newRow("empty ID3v2 body") << TagId3v2(3, 0, {}) + Audio() << QStringList{"", "", "", ""} << ""
                                      << "Chanson";
    // The T of TAG is still there, but the file is one byte short of an ID3v1 tag.
    QTest::newRow("file of 127 bytes") << TagId3v1("Titre", "Artiste").left(127) << QStringList{"", "", "", ""} << ""
                                       << "Chanson";
    QTest::newRow("file of 128 bytes") << TagId3v1("Titre", "Artiste") << QStringList{"", "", "Titre", "Artiste"}
                                       << "v1" << "Artiste - Titre";
    // ID3v1 has no encoding byte, so the bytes decide: valid UTF-8 is read as UTF-8, and the next
    // row falls back on Windows-1252.
    QTest::newRow("ID3v1 UTF-8 bytes") << Audio() + TagId3v1("\xC3\x89t\xC3\xA9", "\xC3\x87" "a")
                                       << QStringList{"", "", "Été", "Ça"} << "v1" << "Ça - Été";
    QTest::newRow("ID3v1 1252 bytes") << Audio() + TagId3v1("\xC9t\xE9", "\xC7" "a")
                                      << QStringList{"", "", "Été", "Ça"} << "v1" << "Ça - Été";
    // The title fills its 30 bytes and so has no zero to end it; the artist ends at its zero, and
    // what follows in the field is ignored.
    QTest::newRow("ID3v1 30 bytes, spaces") << Audio() + TagId3v1("  " + QByteArray(28, 'x'), B(" Artiste \0z"))
                                            << QStringList{"", "", QString(28, 'x'), "Artiste"} << "v1"
                                            << "Artiste - " + QString(28, 'x');
  }
  void tags() {
    QFETCH(QByteArray, fichier);
    QFETCH(QStringList, champs);
    QFETCH(QString, trouves);
    QFETCH(QString, titre);
    LecteurOctets lecteur(fichier);
    const TagsId3 lus = LireTagId3(lecteur);
    QCOMPARE(Champs(lus), champs);
    QCOMPARE(Trouves(lus), trouves);
    QCOMPARE(Titre(fichier), titre);
    // Without an ID3v2 tag there is no body to read a second time.
    if (!lus.Id3v2Trouve) return;
    // The same body in memory gives the same frames.
    const auto octet = [&fichier](int i) { return static_cast<uint8_t>(fichier[i]); };
    // Seven bits from each of the four bytes: 00 00 02 2C is 2 * 128 + 44 = 300. It skips the
    // 10-byte header below and takes just the body.
    const qint64 taille = octet(6) << 21 | octet(7) << 14 | octet(8) << 7 | octet(9);
    TagsId3 enMemoire;
    // Old texts that must be gone afterwards, also in the rows that expect empty ones.
    enMemoire.TitreId3v2 = enMemoire.ArtisteId3v2 = "ancien";
    // Bytes 3 and 5 of the header are the version and the flags, which the body alone does not
    // tell.
    LireTramesId3v2(fichier.mid(10, taille), octet(3), octet(5), enMemoire);
    QCOMPARE(Champs(enMemoire).mid(0, 2), champs.mid(0, 2));
  }

  // A tag unsynchronised as a whole: the picture is passed over in runs between its 0xFF
  // bytes, 64 KiB of raw bytes at a time (pieces start at body offsets 0, 65536...), and the
  // frames after it come out exactly, as the byte-at-a-time decoding gives them.
  void desynchronisation_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("artiste");
    using Marques = QList<std::pair<qsizetype, QByteArray>>;
    const QByteArray paire = B("\xFF\0");
    const auto corps = [](int version, qsizetype fin, const Marques& marques, const QByteArray& titre = "Vrai",
                          const QByteArray& artiste = "Artiste") {
      return CorpsDesynchronise(version, fin, marques, titre, artiste);
    };
    // 200000 bytes of pairs starting at an even offset: no pair straddles a boundary, since the
    // boundaries are even too.
    QTest::newRow("pairs over three pieces") << 3 << corps(3, 210000, {{1000, paire.repeated(100000)}}) << "Vrai"
                                             << "Artiste";
    // Starting at 1001 puts each FF on an odd offset, so the pairs that meet 65535, 131071 and
    // 196607 are cut in two.
    QTest::newRow("pairs over three pieces, each split") << 3 << corps(3, 210001, {{1001, paire.repeated(100000)}})
                                                         << "Vrai" << "Artiste";
    // FF is the last byte of one piece and its zero the first of the next, so the reader has to
    // remember the FF between them.
    QTest::newRow("pair split at 65535/65536") << 3 << corps(3, 70000, {{65535, paire}}) << "Vrai" << "Artiste";
    // The remembered FF must not cost the next piece its first byte when that byte is not a zero.
    QTest::newRow("FF ending a piece, no zero after") << 3 << corps(3, 70000, {{65535, B("\xFF\x12")}}) << "Vrai"
                                                      << "Artiste";
    // The pair is complete within the first piece; the zero that opens the next one is data and
    // must be kept.
    QTest::newRow("FF 00 00 ending a piece") << 3 << corps(3, 70000, {{65534, B("\xFF\0\0")}}) << "Vrai" << "Artiste";
    QTest::newRow("FF 00 00 across the boundary") << 3 << corps(3, 70000, {{65535, B("\xFF\0\0")}}) << "Vrai"
                                                  << "Artiste";
    // The FF at 65536 replaces the remembered one, and the zero at 65537 belongs to it.
    QTest::newRow("FF FF 00 across the boundary") << 3 << corps(3, 70000, {{65535, B("\xFF\xFF\0")}}) << "Vrai"
                                                  << "Artiste";
    QTest::newRow("zeros starting a piece, no FF before") << 3 << corps(3, 70000, {{65536, B("\0\0")}}) << "Vrai"
                                                          << "Artiste";
    // The zero at 65536 is the picture's last raw byte. Left unread, it would stand where the next
    // identifier begins and pass for padding.
    QTest::newRow("picture ending with a split pair") << 3 << corps(3, 65537, {{65535, paire}}) << "Vrai" << "Artiste";
    // The picture's last FF is followed by the T of TIT2, which must not be swallowed.
    QTest::newRow("picture ending with FF at a piece end") << 3 << corps(3, 65536, {{65535, B("\xFF")}}) << "Vrai"
                                                           << "Artiste";
    // The title frame starts at 65520: ten header bytes, the encoding byte and Vrai end at 65534,
    // so the first FF falls on 65535 and its zero on 65536.
    QTest::newRow("title across the boundary, with pairs")
        << 3 << corps(3, 65520, {{30000, paire}}, "Vrai\xFF\xFF titre") << QString::fromUtf8("Vraiÿÿ titre") << "Artiste";
    const QByteArray finFF = corps(3, 70000, {{65535, paire}}, "Vrai", "Art\xFF");
    QTest::newRow("FF 00 ending the tag") << 3 << finFF << "Vrai" << QString::fromUtf8("Artÿ");
    // Without its last byte the tag ends on a lone FF; the decoded text is the same as in the row
    // before.
    QTest::newRow("FF ending the tag") << 3 << finFF.chopped(1) << "Vrai" << QString::fromUtf8("Artÿ");
    QTest::newRow("v2.2, pair split at 65535/65536") << 2 << corps(2, 70000, {{65535, paire}}) << "Vrai" << "Artiste";
    QTest::newRow("v2.2, pairs over three pieces, each split")
        << 2 << corps(2, 210001, {{1001, paire.repeated(100000)}}) << "Vrai" << "Artiste";
  }
  void desynchronisation() {
    QFETCH(int, version);
    QFETCH(QByteArray, corps);
    QFETCH(QString, titre);
    QFETCH(QString, artiste);
    const QStringList attendus{titre, artiste};
    TagsId3 decode;
    // First the reference: the body is decoded beforehand and read with no flags, which checks the
    // row itself before the reader's own decoding is tested.
    LireTramesId3v2(Resynchroniser(corps), version, 0, decode);
    QCOMPARE(Champs(decode).mid(0, 2), attendus);
    TagsId3 enMemoire;
    // The same raw body with the unsynchronisation flag, decoded by the reader in memory.
    LireTramesId3v2(corps, version, 0x80, enMemoire);
    QCOMPARE(Champs(enMemoire).mid(0, 2), attendus);
    // And once more behind a tag header and before audio, by the path that reads through a
    // LecteurOctets.
    LecteurOctets lecteur(TagId3v2(version, 0x80, corps) + Audio());
    QCOMPARE(Champs(LireTagId3(lecteur)).mid(0, 2), attendus);
  }

  // A 3 MB picture before the text frames of a file on disk: the reader takes the frame
  // headers and the text, not the picture.
  void imageNonLue_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("v2.3") << 3;
    QTest::newRow("v2.4") << 4;
  }
  void imageNonLue() {
    QFETCH(int, version);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.filePath("image.mp3");
    {
      QFile fichier(chemin);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      // Encoding 0 is allowed in both versions, so the same two frames serve for each.
      const QByteArray tit2 = Trame(version, "TIT2", Texte(0, "Vrai"));
      const QByteArray tpe1 = Trame(version, "TPE1", Texte(0, "Art"));
      fichier.write(TagId3v2(version, 0, Image(version, 3000000) + tit2 + tpe1 + QByteArray(2048, '\0')) +
                    Audio().repeated(4000) + TagId3v1("V1", "V1"));
    }
    // Opened after the block above has closed the file, so that all that was written is on disk.
    auto lecteur = LecteurOctets::Ouvrir(chemin);
    QVERIFY(lecteur);
    // Taken after opening, so the count covers the reading of the tags and not what Ouvrir may
    // have read.
    const auto avant = OctetsLus();
    if (!avant) QSKIP("/proc/self/io is not readable here");
    const TagsId3 tags = LireTagId3(*lecteur);
    const qint64 lus = *OctetsLus() - *avant;
    QCOMPARE(tags.TitreId3v2, QString("Vrai"));
    QCOMPARE(tags.ArtisteId3v2, QString("Art"));
    QCOMPARE(tags.TitreId3v1, QString("V1"));
    // The picture alone takes some 3000000 bytes, so a limit of 65536 leaves room for buffered
    // reads of the headers but not for the picture.
    QVERIFY2(lus < 64 * 1024, qPrintable(QString("%1 bytes read").arg(lus)));
  }

  // Every truncation of a tag mixing the features ends the reading cleanly, with a title.
  void troncatures() {
    const QByteArray texteEte = Texte(1, Utf16("Été", false, true));
    // One file for each version: v2.4 with an extended header and a frame with a length indicator,
    // v2.3 unsynchronised as a whole, and v2.2 with both artist frames. The short ID3v1 texts lose
    // to the ID3v2 ones when the file is whole.
    const std::pair<QByteArray, QString> fichiers[] = {
        {TagId3v2(4, 0xC0, SyncSafe(6) + B("\x01\0") + Trame(4, "PRIV", Desynchroniser(B("\xFF\xFF\xFF"))) +
                              Trame(4, "TIT2", SyncSafe(texteEte.size()) + Desynchroniser(texteEte), 0x03) +
                              T4("TPE1", "Artiste")) + TagId3v1("Ti", "Ar"),
         "Artiste - Été"},
        {TagId3v2(3, 0xC0, Desynchroniser(GrandBoutiste(6, 4) + B("\0\0\0\0\0\0") + Image(3, 300) +
                                         Trame(3, "TIT2", texteEte) + T3("TPE1", "Artiste"))) +
            TagId3v1("Ti", "Ar"),
         "Artiste - Été"},
        {TagId3v2(2, 0, T2("TT2", "Titre") + T2("TOA", "Original") + T2("TP1", "Artiste")) + TagId3v1("Titre", "A"),
         "Artiste - Titre"},
    };
    for (const auto& [entier, attendu] : fichiers) {
      // Runs from the empty file to the whole one, so each field and each pair of bytes is cut
      // once.
      for (qsizetype longueur = 0; longueur <= entier.size(); ++longueur) {
        const QByteArray fichier = entier.left(longueur);
        const QString titre = Titre(fichier);
        // A shortened file may give a partial title or the file name; the test asks just that it
        // is neither empty nor the error title, and prints the length that failed.
        QVERIFY2(!titre.isEmpty() && titre != TitreErreur, qPrintable(QString::number(longueur)));
      }
      QCOMPARE(Titre(entier), attendu);
    }
  }
};

QTEST_GUILESS_MAIN(TestId3)
#include "test_id3.moc"
