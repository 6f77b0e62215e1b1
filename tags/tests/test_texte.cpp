/*
 * Checks the text helpers that turn raw tag bytes into a displayable title. The tables go from
 * title cleaning and the set of admitted characters, through the byte decoders, to the final title
 * built from artist, title and file name. Two local helpers make inputs and expected texts: one
 * lists exact UTF-16 units, the other produces misread UTF-8 through Decoder1252, so the cleaning
 * rows that use it depend on that decoder too. Cases that need a reading context build a Lecture
 * on dummy bytes, since their outcome comes from its path and text fields.
 */
#include <QTest>

#include "tags/lecture.h"
#include "tags/texte.h"

namespace {

// Numeric code units keep invisible characters such as 0xA0 and 0xAD readable in the tables.
QString Codes(std::initializer_list<char16_t> codes) {
  QString texte;
  for (char16_t code : codes) texte += QChar(code);
  return texte;
}

// The UTF-8 bytes of a text, each read as one Windows-1252 character (what a byte-window
// reader makes of a UTF-8 tag).
QString Utf8Lu1252(const QString& texte) { return Decoder1252(texte.toUtf8()); }

}  // namespace

// Qt Test runs a slot once per row of the table filled by the slot of the same name ending in
// _data. QFETCH finds a column by the name given to addColumn, so the two must agree.
class TestTexte : public QObject {
  Q_OBJECT

 private slots:
  void nettoyer_data() {
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("propre");
    // The bytes C3 A9 74 C3 A9 arrive as Ã©tÃ©; both pairs turn back into é, then the first letter
    // is capitalised.
    QTest::newRow("UTF-8 été read as 1252") << Utf8Lu1252("été") << "Été";
    QTest::newRow("every letter of the Ã table")
        << Utf8Lu1252("éèàêùçîïëôû") << "Éèàêùçîïëôû";
    QTest::newRow("underscores") << "rock_n_roll" << "Rock n roll";
    QTest::newRow("double quote to apostrophe") << "dit \"oui\"" << "Dit 'oui'";
    QTest::newRow("tab inside and at the ends") << "\tun\tdeux\t" << "Un deux";
    // É is C3 89, and 0x89 is the per-mille sign in Windows-1252. The cleaner does not restore
    // this pair: its two characters together give one space.
    QTest::newRow("UTF-8 É read as 1252: a space") << "x" + Utf8Lu1252("É") + "y" << "X y";
    QTest::newRow("lone final Ã stays") << "abc" + Codes({0xC3}) << "Abc" + Codes({0xC3});
    QTest::newRow("Ã alone stays") << Codes({0xC3}) << Codes({0xC3});
    // The first Ã takes the second as its partner and gives a space, which is trimmed; A9 is then
    // read alone and kept. Pairing the second Ã with A9 would give É instead.
    QTest::newRow("walk goes on after the pair") << Codes({0xC3, 0xC3, 0xA9}) << Codes({0xA9});
    QTest::newRow("Ã takes a double quote with it") << "a" + Codes({0xC3}) + "\"b" << "A b";
    QTest::newRow("signs refused inside") << "a|b^c~d" << "A b c~d";
    QTest::newRow("refused Latin-1") << Codes({'a', 0xA0, 'b', 0xA1, 'c', 0xA6, 'd', 0xAC, 'e', 0xAF, 'f', 0xB6, 'g', 0xFF, 'h'})
                                     << "A b c d e f g h";
    QTest::newRow("allowed Latin-1 edges")
        << Codes({'a', 0xA7, 0xAB, 0xAD, 0xAE, 0xB0, 0xB5, 0xB7, 0xC2, 0xC4, 0xFE})
        << Codes({'A', 0xA7, 0xAB, 0xAD, 0xAE, 0xB0, 0xB5, 0xB7, 0xC2, 0xC4, 0xFE});
    // Two refused characters in a row give two spaces: runs are not merged.
    QTest::newRow("euro kept, other 1252 signs refused")
        << Codes({'x', 0x20AC, 0x2019, 0x0160, 'y'}) << Codes({'X', 0x20AC, ' ', ' ', 'y'});
    QTest::newRow("controls and beyond Latin-1") << Codes({'a', 0x01, 'b', 0x7F, 'c', 0x0416, 'd'}) << "A b c d";
    QTest::newRow("first letter upper-cased") << Codes({0xE0, 'b'}) << Codes({0xC0, 'b'});
    // The Unicode capital of U+00B5 is U+039C, outside Latin-1, so the sign has to stay as it is.
    QTest::newRow("micro sign has no capital here") << Codes({0xB5, 's'}) << Codes({0xB5, 's'});
    QTest::newRow("only refused characters") << Codes({'|', 0x01, '^', '_', 0xA0, ' '}) << "";
    QTest::newRow("empty") << "" << "";
  }
  void nettoyer() {
    QFETCH(QString, titre);
    QFETCH(QString, propre);
    QCOMPARE(NettoyerTitre(titre), propre);
  }

  void caracteresAdmis() {
    int admis = 0;
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would not
    // end.
    for (int code = 0; code <= 0xFFFF; ++code) admis += CaractereAdmis(QChar(char16_t(code))) ? 1 : 0;
    // The total reveals a change in how many codes are admitted, but not a swap of one code for
    // another.
    QCOMPARE(admis, 175);
    QVERIFY(CaractereAdmis(QChar(0x20AC)));
    QVERIFY(!CaractereAdmis(QChar(0xC3)));
    QVERIFY(!CaractereAdmis(QLatin1Char(' ')));
  }

  void decoder1252_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    QTest::newRow("0x80 euro") << QByteArray("\x80") << Codes({0x20AC});
    QTest::newRow("0x81 unassigned, kept") << QByteArray("\x81") << Codes({0x81});
    QTest::newRow("0x8D 0x8F 0x90 0x9D unassigned") << QByteArray("\x8D\x8F\x90\x9D") << Codes({0x8D, 0x8F, 0x90, 0x9D});
    QTest::newRow("0x92 right quote") << QByteArray("\x92") << Codes({0x2019});
    QTest::newRow("0x9F Y diaeresis") << QByteArray("\x9F") << Codes({0x178});
    QTest::newRow("Latin-1 half") << QByteArray("\xA0\xE9\xFF") << Codes({0xA0, 0xE9, 0xFF});
    // The explicit length is needed: without it QByteArray would stop at the zero byte.
    QTest::newRow("zero byte kept") << QByteArray("a\0b", 3) << Codes({'a', 0, 'b'});
  }
  void decoder1252() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);
    QCOMPARE(Decoder1252(octets), texte);
  }

  void decoderOctets_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("octetsSeuls");  // DecoderOctets
    QTest::addColumn<QString>("utf8");          // DecoderUtf8
    QTest::newRow("valid UTF-8 with accents") << QString("Été à Noël").toUtf8() << "Été à Noël" << "Été à Noël";
    QTest::newRow("plain ASCII") << QByteArray("Rock me") << "Rock me" << "Rock me";
    QTest::newRow("1252 accents, not UTF-8") << QByteArray("\xC9t\xE9") << "Été" << "Été";
    // One invalid sequence makes the whole value fall back to Windows-1252, so the final C3
    // becomes Ã and not a replacement character.
    QTest::newRow("cut sequence at the end") << QByteArray("abc\xC3") << "abc" + Codes({0xC3}) << "abc" + Codes({0xC3});
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << Codes({0xC0, 0xAF}) << Codes({0xC0, 0xAF});
    // ED and A0 keep their values, while 80 is the euro sign in Windows-1252, hence 0x20AC.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << Codes({0xED, 0xA0, 0x20AC})
                                       << Codes({0xED, 0xA0, 0x20AC});
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << Codes({'a', 0x20AC}) << Codes({'a', 0x20AC});
    QTest::newRow("four-byte sequence") << QByteArray("\xF0\x9F\x8E\xB5") << QString::fromUtf8("\xF0\x9F\x8E\xB5")
                                        << QString::fromUtf8("\xF0\x9F\x8E\xB5");
  }
  void decoderOctets() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, octetsSeuls);
    QFETCH(QString, utf8);
    QCOMPARE(DecoderOctets(octets), octetsSeuls);
    QCOMPARE(DecoderUtf8(octets), utf8);
  }

  void decoderUtf16_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("grandBoutiste");
    QTest::addColumn<bool>("marque");
    QTest::addColumn<QString>("texte");
    // The mark wins over the requested order: big-endian is asked, yet FF FE makes 41 00 read as
    // A. The literal is split because an A directly after \xFE would be taken as part of the hex
    // escape.
    QTest::newRow("BOM little-endian") << QByteArray("\xFF\xFE" "A\0\xE9\0", 6) << true << true << "Aé";
    QTest::newRow("BOM big-endian") << QByteArray("\xFE\xFF\0A\0\xE9", 6) << false << true << "Aé";
    QTest::newRow("no BOM: little-endian") << QByteArray("A\0\xAC\x20", 4) << false << true << Codes({'A', 0x20AC});
    QTest::newRow("no BOM, big-endian asked") << QByteArray("\0A\x20\xAC", 4) << true << true << Codes({'A', 0x20AC});
    // With marque false the first two bytes are ordinary text, so FF FE decodes to the unit FEFF
    // and stays.
    QTest::newRow("mark not allowed: kept") << QByteArray("\xFF\xFE" "A\0", 4) << false << false << Codes({0xFEFF, 'A'});
    QTest::newRow("stops at zero") << QByteArray("A\0\0\0B\0", 6) << false << false << "A";
    QTest::newRow("odd last byte dropped") << QByteArray("A\0B", 3) << false << false << "A";
    QTest::newRow("BOM only") << QByteArray("\xFF\xFE") << false << true << "";
  }
  void decoderUtf16() {
    QFETCH(QByteArray, octets);
    QFETCH(bool, grandBoutiste);
    QFETCH(bool, marque);
    QFETCH(QString, texte);
    QCOMPARE(DecoderUtf16(octets, grandBoutiste, marque), texte);
  }

  void espacesEtCoupe() {
    // The last space goes, then the tab stops the trimming and protects the space before it.
    QCOMPARE(SansEspaces("  a b \t "), QString("a b \t"));
    QCOMPARE(SansEspaces("   "), QString());
    QCOMPARE(Couper(QString(300, QLatin1Char('x'))), QString(254, QLatin1Char('x')));
    QCOMPARE(Couper("court"), QString("court"));
  }

  // The shared steps every reader ends with.
  void assembler_data() {
    QTest::addColumn<QString>("artiste");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("both") << "Abba" << "Rock me" << "Abba - Rock me";
    QTest::newRow("no artist") << "" << "Rock me" << "Artiste inconnu - Rock me";
    QTest::newRow("no title") << "Abba" << "" << "Abba - Titre inconnu";
    QTest::newRow("neither: the file name") << "" << "" << "Chanson";
    // After cleaning, the title starts with an apostrophe, which has no capital, and the r behind
    // it is left alone.
    QTest::newRow("cleaned, first letter only") << "abba_x" << "\"rock\"" << "Abba x - 'rock'";
  }
  void assembler() {
    QFETCH(QString, artiste);
    QFETCH(QString, titre);
    QFETCH(QString, attendu);
    LecteurOctets fichier(QByteArray("rien"));
    Lecture lecture{fichier, QStringLiteral("D:\\Album\\chanson.mp3"), 4};
    lecture.ArtisteLu = artiste;
    lecture.TitreModule = titre;
    QCOMPARE(AssemblerTitre(lecture), attendu);
  }

  void titreNettoye() {
    LecteurOctets fichier(QByteArray("rien"));
    Lecture lecture{fichier, QStringLiteral("D:\\Mods\\sortie.mod"), 4};
    QCOMPARE(TitreNettoye(lecture, "space_debris"), QString("Space debris"));
    // These characters clean to an empty text, so the file name takes over: sortie.mod less 4
    // characters, capitalised.
    QCOMPARE(TitreNettoye(lecture, Codes({'|', 0xA0, '^'})), QString("Sortie"));
  }

  void titreDuFichier_data() {
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("longueurExtension");
    QTest::addColumn<QString>("titre");
    QTest::newRow("extension removed, capital") << "D:\\Album\\chanson.mp3" << 4 << "Chanson";
    QTest::newRow("upper case kept") << "D:\\MUSIC.MP3" << 4 << "MUSIC";
    // The extension length is a count of characters to take off the end; with 0 the dot and what
    // follows stay.
    QTest::newRow("nothing removed") << "D:\\piste.opus5" << 0 << "Piste.opus5";
    QTest::newRow("no backslash") << "chanson.mp3" << 4 << "Chanson";
    QTest::newRow("accented capital") << "D:\\été.flac" << 5 << "Été";
    QTest::newRow("no other cleaning") << "D:\\a_b \"c\"|.wav" << 4 << "A_b \"c\"|";
    QTest::newRow("nothing left") << "D:\\Album\\.mp3" << 4 << "Titre inconnu";
    QTest::newRow("whole path removed") << "abc" << 3 << "Titre inconnu";
  }
  void titreDuFichier() {
    QFETCH(QString, chemin);
    QFETCH(int, longueurExtension);
    QFETCH(QString, titre);
    // The braces matter: with QByteArray() this line would declare a function.
    LecteurOctets fichier(QByteArray{});
    const Lecture lecture{fichier, chemin, longueurExtension};
    QCOMPARE(TitreDuFichier(lecture), titre);
  }
};

QTEST_GUILESS_MAIN(TestTexte)
#include "test_texte.moc"
