/*
 * Builds small audio files in memory, with an APEv2 tag, an ID3v1 tag, both or neither, and checks
 * the title LireApe makes of them. The helpers nest: Items encodes keys and values, TagApe adds a
 * footer and perhaps a header, and LireFichier puts the bytes behind a LecteurOctets and calls the
 * reader. Each _data slot fills the rows that the slot of the same name fetches; most damaged
 * files are valid tags with one part overwritten. The last test calls LireTagApe directly to see
 * what it leaves in a Lecture that already holds texts.
 */
#include <QTest>

#include "tags/formats.h"

namespace {

// Four bytes, least significant first, as APE tags store their numbers: 2000 is 0x7D0 and gives D0
// 07 00 00.
QByteArray Le32(quint32 n) {
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = char(n >> (8 * i));
  return octets;
}

// Bits 1 and 2 of an item's flags tell its kind: 0 is UTF-8 text, 0x02 binary, 0x04 an external
// link. Bit 0 is apart from the kind and marks the item read-only.
constexpr quint32 Binaire = 0x02;

struct Item {
  QByteArray Cle;
  QByteArray Valeur;
  quint32 Drapeaux = 0;
};

// The value's size comes first and the key ends with a zero byte, but the value has no terminator,
// so a reader depends on the size. Title with Titre takes 4 + 4 + 5 + 1 + 5 = 19 bytes.
QByteArray Items(const QList<Item>& items) {
  QByteArray octets;
  for (const Item& item : items) octets += Le32(item.Valeur.size()) + Le32(item.Drapeaux) + item.Cle + '\0' + item.Valeur;
  return octets;
}

// "APETAGEX", version 2000, tag size (items and footer), item count, flags, reserved.
QByteArray EnteteOuPied(qsizetype tailleItems, qsizetype nombre, quint32 drapeaux) {
  // The 32 added are the footer's own bytes; an optional header is not counted in the size. The
  // size field stands at offset 12 and the count at 16, which damaged_data relies on to overwrite
  // them.
  return "APETAGEX" + Le32(2000) + Le32(quint32(tailleItems + 32)) + Le32(quint32(nombre)) + Le32(drapeaux) +
         QByteArray(8, '\0');
}

// An APEv2 tag: optional header, the items, the footer.
QByteArray TagApe(const QList<Item>& items, bool avecEntete = false) {
  const QByteArray corps = Items(items);
  // Bit 31 says that the tag has a header and goes into both blocks; bit 29, added below, marks
  // the block that is the header itself.
  const quint32 aEntete = avecEntete ? 0x80000000u : 0;
  QByteArray octets;
  if (avecEntete) octets += EnteteOuPied(corps.size(), items.size(), aEntete | 0x20000000u);
  return octets + corps + EnteteOuPied(corps.size(), items.size(), aEntete);
}

// Cuts or zero-pads to exactly the field's width: Album in 30 bytes gets 25 zeros.
QByteArray Champ(const QByteArray& texte, int taille) { return texte.left(taille) + QByteArray(taille - std::min<int>(taille, texte.size()), '\0'); }

QByteArray Id3v1(const QByteArray& titre, const QByteArray& artiste) {
  // 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, the fixed size that lets an ID3v1 tag be found from
  // the end of a file.
  return "TAG" + Champ(titre, 30) + Champ(artiste, 30) + Champ("Album", 30) + "1999" + Champ({}, 30) + '\x0C';
}

const QByteArray Audio(500, '\x3C');

QString LireFichier(const QByteArray& octets, const QString& extension) {
  LecteurOctets fichier(octets);
  // The path ends in chanson, so an expected title of Chanson in the rows means that the reader
  // fell back on the file name.
  Lecture lecture{fichier, "D:\\Musique\\chanson" + extension.toLower(), int(extension.size()), {}, {}};
  return LireApe(lecture, extension);
}

const QList<Item> TitreGroupe = {{"Title", "Titre"}, {"Artist", "Groupe"}};

}  // namespace

class TestApe : public QObject {
  Q_OBJECT

 private slots:
  void items_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("titre");
    const QByteArray mac = "MAC " + Audio;
    QTest::newRow("usual keys") << mac + TagApe(TitreGroupe) << ".APE" << "Groupe - Titre";
    QTest::newRow("keys in capitals") << mac + TagApe({{"TITLE", "Titre"}, {"ARTIST", "Groupe"}}) << ".APE"
                                      << "Groupe - Titre";
    QTest::newRow("keys in lower case") << mac + TagApe({{"artist", "Groupe"}, {"title", "Titre"}}) << ".APE"
                                        << "Groupe - Titre";
    QTest::newRow("other items around") << mac + TagApe({{"Album", "Album"}, {"Title", "Titre"}, {"Year", "1999"},
                                                         {"Artist", "Groupe"}, {"Genre", "Rock"}})
                                        << ".APE" << "Groupe - Titre";
    // The size of the last item, 300, is stored as 2C 01 00 00 right after Groupe. Reading on to
    // the next zero byte would add a comma and a control character to the artist.
    QTest::newRow("value taken by its size, not up to the next zero")
        << mac + TagApe({{"Title", "Titre"}, {"Artist", "Groupe"}, {"Album", QByteArray(300, 'a')}}) << ".APE"
        << "Groupe - Titre";
    QTest::newRow("tag with a header") << mac + TagApe(TitreGroupe, true) << ".APE" << "Groupe - Titre";
    // The 128 bytes of ID3v1 and the 32 of the footer make up the 160.
    QTest::newRow("APE tag then ID3v1: footer at L-160")
        << "MP+" + Audio + TagApe(TitreGroupe) + Id3v1("Titre Id3", "Groupe Id3") << ".MPC" << "Groupe - Titre";
    // A skipped item must not count as the first Title, or Vrai would be passed over.
    QTest::newRow("binary item skipped, later text item counts")
        << mac + TagApe({{"Title", "Faux", Binaire}, {"Artist", "Groupe"}, {"Title", "Vrai"}}) << ".APE"
        << "Groupe - Vrai";
    QTest::newRow("external-link item skipped") << mac + TagApe({{"Title", "http://x", 0x04}, {"Artist", "Groupe"}})
                                                << ".APE" << "Groupe - Titre inconnu";
    // The kind bits are zero, so this is still text: a test for flags equal to zero would lose the
    // title.
    QTest::newRow("read-only text item read") << mac + TagApe({{"Title", "Titre", 0x01}}) << ".APE"
                                              << "Artiste inconnu - Titre";
    // The explicit length keeps the zero that ends the picture's file name. The 307210 bytes of
    // this value must be jumped by their size to reach the title.
    QTest::newRow("picture item before the title")
        << mac + TagApe({{"Cover Art (Front)", QByteArray("cover.jpg\0", 10) + QByteArray(300 * 1024, '\xFF'), Binaire},
                         {"Title", "Titre"}, {"Artist", "Groupe"}})
        << ".APE" << "Groupe - Titre";
    // A zero byte separates the values of one item; the length 11 is 5 + 1 + 5 and keeps that zero
    // in the array.
    QTest::newRow("first of several values") << mac + TagApe({{"Title", QByteArray("Titre\0Autre", 11)}}) << ".APE"
                                             << "Artiste inconnu - Titre";
    // Keys match without regard to case, so these two are duplicates.
    QTest::newRow("first Title counts") << mac + TagApe({{"Title", "Premier"}, {"TITLE", "Second"}}) << ".APE"
                                        << "Artiste inconnu - Premier";
    QTest::newRow("UTF-8 values with accents")
        << mac + TagApe({{"Title", "\xC3\x89t\xC3\xA9"}, {"Artist", "Chlo\xC3\xA9"}}) << ".APE"
        << QString::fromUtf8("Chloé - Été");
    // E9 with nothing after it is not valid UTF-8; in Windows-1252 it is é.
    QTest::newRow("invalid UTF-8 read as Windows-1252") << mac + TagApe({{"Title", "Caf\xE9"}}) << ".APE"
                                                        << QString::fromUtf8("Artiste inconnu - Café");
    QTest::newRow("value over 254 characters cut") << mac + TagApe({{"Title", QByteArray(300, 'v')}}) << ".APE"
                                                   << "Artiste inconnu - " + QString(254, 'v');
    QTest::newRow("values trimmed") << mac + TagApe({{"Title", "  Titre "}, {"Artist", " Groupe"}}) << ".APE"
                                    << "Groupe - Titre";
  }
  void items() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, extension);
    QFETCH(QString, titre);
    QCOMPARE(LireFichier(fichier, extension), titre);
  }

  void damaged_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    QByteArray tropLong = "MAC " + Audio + TagApe({{"Title", "Titre"}, {"Album", "Album"}, {"Artist", "Groupe"}});
    // The size field begins 8 bytes before its key: 4 for the size, 4 for the flags. So large a
    // value could also overflow a 32-bit sum of position and size. Artist comes after the damaged
    // item and is lost.
    tropLong.replace(tropLong.indexOf("Album") - 8, 4, Le32(0x7FFFFFF0));
    QTest::newRow("item size past the end keeps what came before") << tropLong << "Artiste inconnu - Titre";
    QByteArray sansZero = "MAC " + Audio + TagApe({{"Title", "Titre"}});
    // The 11 bytes replaced are the key, its zero and the value. The next zero byte lies in the
    // footer's version field, so no key ends within the items.
    sansZero.replace(sansZero.indexOf("Title"), 5 + 1 + 5, QByteArray(11, 'k'));
    QTest::newRow("key without its zero byte") << sansZero << "Chanson";
    QByteArray tagTropGrand = "MAC " + TagApe(TitreGroupe);
    // The file is 4 + 40 + 32 = 76 bytes long, while the footer now claims 1048576, which would
    // put the first item before the file's start.
    tagTropGrand.replace(tagTropGrand.size() - 32 + 12, 4, Le32(0x00100000));
    QTest::newRow("tag size past the start of the file") << tagTropGrand << "Chanson";
    QByteArray tagTropPetit = "MAC " + Audio + TagApe(TitreGroupe);
    // The size counts the 32-byte footer, so 16 would leave a negative length for the items.
    tagTropPetit.replace(tagTropPetit.size() - 32 + 12, 4, Le32(16));
    QTest::newRow("tag size below the footer's") << tagTropPetit << "Chanson";
    QByteArray nombreNul = "MAC " + Audio + TagApe(TitreGroupe);
    // The items are still there, but a count of zero means that none is read.
    nombreNul.replace(nombreNul.size() - 32 + 16, 4, Le32(0));
    QTest::newRow("item count zero") << nombreNul << "Chanson";
    QByteArray nombreEnorme = "MAC " + Audio + TagApe(TitreGroupe);
    // The end of the items has to stop the walk here, since the count would not; the two items
    // read before it are kept.
    nombreEnorme.replace(nombreEnorme.size() - 32 + 16, 4, Le32(0xFFFFFFFF));
    QTest::newRow("item count past the items") << nombreEnorme << "Groupe - Titre";
    QTest::newRow("tag without items") << "MAC " + Audio + TagApe({}) << "Chanson";
    QTest::newRow("file shorter than a footer") << QByteArray("MAC APETAGEX") << "Chanson";
  }
  void damaged() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireFichier(fichier, ".APE"), titre);
  }

  // Every extension reads the tag; those with a signature accept only their own.
  void formats_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<QByteArray>("autre");  // empty: no signature checked
    QTest::newRow("APE") << ".APE" << QByteArray("MAC ") << QByteArray("MAX ");
    QTest::newRow("MPC SV7") << ".MPC" << QByteArray("MP+\x07") << QByteArray("MP-\x07");
    QTest::newRow("MPC SV8") << ".MPC" << QByteArray("MPCKSH") << QByteArray("MPCXSH");
    QTest::newRow("MP+ SV7") << ".MP+" << QByteArray("MP+\x07") << QByteArray("ID3\x03");
    // The audio bytes follow this start, so the fourth byte is 0x3C and not the K of MPCK.
    QTest::newRow("MP+ SV8") << ".MP+" << QByteArray("MPCKSH") << QByteArray("MPC");
    QTest::newRow("OFR") << ".OFR" << QByteArray("OFR ") << QByteArray("OFX ");
    QTest::newRow("PAC") << ".PAC" << QByteArray("LPAC") << QByteArray("LPAX");
    QTest::newRow("AAC: raw ADTS refused") << ".AAC" << QByteArray("AAC") << QByteArray("\xFF\xF1\x50\x80");
    QTest::newRow("RKA") << ".RKA" << QByteArray("RKA7") << QByteArray("RKB7");
    QTest::newRow("LA") << ".LA" << QByteArray("LA04") << QByteArray("L4A0");
    // An empty array tells formats() to expect that a foreign start is accepted for this
    // extension.
    QTest::newRow("SHN") << ".SHN" << QByteArray("ajkg") << QByteArray();
    QTest::newRow("WV") << ".WV" << QByteArray("wvpk") << QByteArray();
    QTest::newRow("lower-case extension") << ".ape" << QByteArray("MAC ") << QByteArray("MAX ");
  }
  void formats() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, debut);
    QFETCH(QByteArray, autre);
    QCOMPARE(LireFichier(debut + Audio + TagApe(TitreGroupe), extension), "Groupe - Titre");
    // The tag is valid in both files, so the error title can come from the signature alone. Where
    // none is checked, a file starting with FF F1 must still give its tag's title.
    if (!autre.isEmpty()) QCOMPARE(LireFichier(autre + Audio + TagApe(TitreGroupe), extension), TitreErreur);
    else QCOMPARE(LireFichier("\xFF\xF1" + Audio + TagApe(TitreGroupe), extension), "Groupe - Titre");
  }

  // Without an APE title or artist: the file name for ".APE", the ID3 path for the others.
  void withoutTag_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<QString>("titre");
    QTest::newRow("APE: file name, not ID3") << ".APE" << QByteArray("MAC ") << "Chanson";
    QTest::newRow("MPC: ID3 path") << ".MPC" << QByteArray("MP+\x07") << "Groupe Id3 - Titre Id3";
    QTest::newRow("MPC SV8: ID3 path") << ".MPC" << QByteArray("MPCK") << "Groupe Id3 - Titre Id3";
    QTest::newRow("MP+: ID3 path") << ".MP+" << QByteArray("MP+\x07") << "Groupe Id3 - Titre Id3";
    QTest::newRow("OFR: ID3 path") << ".OFR" << QByteArray("OFR ") << "Groupe Id3 - Titre Id3";
    QTest::newRow("PAC: ID3 path") << ".PAC" << QByteArray("LPAC") << "Groupe Id3 - Titre Id3";
    QTest::newRow("AAC: ID3 path") << ".AAC" << QByteArray("AAC") << "Groupe Id3 - Titre Id3";
    QTest::newRow("RKA: ID3 path") << ".RKA" << QByteArray("RKA7") << "Groupe Id3 - Titre Id3";
    QTest::newRow("SHN: ID3 path") << ".SHN" << QByteArray("ajkg") << "Groupe Id3 - Titre Id3";
    QTest::newRow("LA: ID3 path") << ".LA" << QByteArray("LA04") << "Groupe Id3 - Titre Id3";
    QTest::newRow("WV: ID3 path") << ".WV" << QByteArray("wvpk") << "Groupe Id3 - Titre Id3";
  }
  void withoutTag() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, debut);
    QFETCH(QString, titre);
    QCOMPARE(LireFichier(debut + Audio + Id3v1("Titre Id3", "Groupe Id3"), extension), titre);
    // An APE tag holding neither title nor artist counts as none.
    QCOMPARE(LireFichier(debut + Audio + TagApe({{"Album", "Album"}}) + Id3v1("Titre Id3", "Groupe Id3"), extension),
             titre);
  }

  // LireTagApe must leave no old text behind, whether or not it finds a tag. The first file has no
  // tag at all; the second has an artist alone, so its old title must go too.
  void readTagClearsTexts() {
    LecteurOctets fichier(QByteArray("MAC ") + Audio);
    Lecture lecture{fichier, "D:\\a.ape", 4, "ancien titre", "ancien artiste"};
    LireTagApe(lecture);
    QCOMPARE(lecture.TitreModule, QString());
    QCOMPARE(lecture.ArtisteLu, QString());

    LecteurOctets avecTag(QByteArray("MAC ") + Audio + TagApe({{"Artist", "Groupe"}}));
    Lecture autre{avecTag, "D:\\a.ape", 4, "ancien titre", "ancien artiste"};
    LireTagApe(autre);
    QCOMPARE(autre.TitreModule, QString());
    QCOMPARE(autre.ArtisteLu, QString("Groupe"));
  }
};

// Supplies main() with a QCoreApplication, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestApe)
#include "test_ape.moc"
