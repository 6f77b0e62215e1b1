/*
 * Builds ASF files in memory, object by object, and checks the title LireAsf makes of them. Objet
 * frames data with an identifier and a size, DescriptionBrute lays out the texts, and Asf nests
 * the children in a header object followed by a data object. The rows separate three outcomes: a
 * content description among the header's children decides the title, its absence leads to the ID3
 * path, and a wrong signature gives TitreErreur. An ID3v1 tag with other texts is appended where a
 * test must show which path was taken.
 */
#include <QTest>

#include "tags/formats.h"

namespace {

// The low bytes of n, least significant first: Le(24, 8) is 0x18 followed by seven zero bytes.
QByteArray Le(quint64 n, int taille) {
  QByteArray octets(taille, '\0');
  for (int i = 0; i < taille; ++i) octets[i] = char(n >> (8 * i));
  return octets;
}

// Identifiers as their bytes stand in a file. Those of the header, the description and the data
// differ in the first byte alone: 30, 33 and 36.
const QByteArray GuidEntete = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
const QByteArray GuidDescription = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");
const QByteArray GuidProprietes = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
const QByteArray GuidDescriptionEtendue = QByteArray::fromHex("40A4D0D207E3D21197F000A0C95EA850");
const QByteArray GuidDonnees = QByteArray::fromHex("3626B2758E66CF11A6D900AA0062CE6C");

// An object: identifier, 64-bit size (these 24 bytes included), data.
QByteArray Objet(const QByteArray& guid, const QByteArray& donnees) {
  // The size counts its own 24-byte prefix, so an object with 400 bytes of data says 424, and the
  // next object starts that far on.
  return guid + Le(24 + quint64(donnees.size()), 8) + donnees;
}

// Two bytes for each UTF-16 unit, low byte first: Titre takes 10 bytes, or 12 with the final zero
// character.
QByteArray Utf16(const QString& texte, bool zeroFinal = true) {
  QByteArray octets;
  for (QChar c : texte) octets += Le(c.unicode(), 2);
  if (zeroFinal) octets += Le(0, 2);
  return octets;
}

// Content description: five 16-bit lengths, then title, author, copyright, description, rating.
QByteArray DescriptionBrute(const QByteArray& titre, const QByteArray& auteur, const QByteArray& suite = Utf16("(c) Label")) {
  // The lengths count bytes, zero characters included, and take 10 bytes in all, so the title
  // begins at offset 34 of the object.
  return Objet(GuidDescription, Le(titre.size(), 2) + Le(auteur.size(), 2) + Le(suite.size(), 2) + Le(0, 2) +
                                    Le(0, 2) + titre + auteur + suite);
}

QByteArray Description(const QString& titre, const QString& auteur) { return DescriptionBrute(Utf16(titre), Utf16(auteur)); }

// The header object (count, two reserved bytes, children), then the data object.
QByteArray Asf(const QList<QByteArray>& enfants) {
  // These 6 bytes after the 24-byte prefix put the first child at offset 30 of the file, where
  // id3Path_data overwrites its size.
  QByteArray corps = Le(enfants.size(), 4) + '\x01' + '\x02';
  for (const QByteArray& enfant : enfants) corps += enfant;
  return Objet(GuidEntete, corps) + Objet(GuidDonnees, QByteArray(400, '\x82'));
}

const QByteArray Proprietes = Objet(GuidProprietes, QByteArray(80, '\x07'));

QByteArray Champ(const QByteArray& texte, int taille) {
  return texte.left(taille) + QByteArray(taille - std::min<int>(taille, texte.size()), '\0');
}

QByteArray Id3v1(const QByteArray& titre, const QByteArray& artiste) {
  return "TAG" + Champ(titre, 30) + Champ(artiste, 30) + Champ("Album", 30) + "1999" + Champ({}, 30) + '\x0C';
}

QString LireFichier(const QByteArray& octets, const QString& extension = ".WMA") {
  LecteurOctets fichier(octets);
  // Both extensions used here have 4 characters with the dot, hence the constant.
  Lecture lecture{fichier, "D:\\Musique\\chanson" + extension.toLower(), 4, {}, {}};
  return LireAsf(lecture, extension);
}

}  // namespace

class TestAsf : public QObject {
  Q_OBJECT

 private slots:
  void description_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("titre");
    QTest::newRow("WMA title and author") << Asf({Proprietes, Description("Titre", "Groupe")}) << ".WMA"
                                          << "Groupe - Titre";
    QTest::newRow("ASF title and author") << Asf({Proprietes, Description("Titre", "Groupe")}) << ".ASF"
                                          << "Groupe - Titre";
    QTest::newRow("no WM/ text needed") << Asf({Description("Titre", "Groupe")}) << ".WMA" << "Groupe - Titre";
    // The title's length is 2, not 0: its field holds a lone zero character.
    QTest::newRow("empty title and an author") << Asf({Proprietes, Description("", "Groupe")}) << ".WMA"
                                               << "Groupe - Titre inconnu";
    QTest::newRow("title and no author") << Asf({Description("Titre", "")}) << ".WMA" << "Artiste inconnu - Titre";
    // The euro sign is U+20AC, stored as AC 20, so its high byte is not the zero found in plain
    // Latin text.
    QTest::newRow("title beginning above U+00FF") << Asf({Description(QString::fromUtf8("€uro"), "Groupe")})
                                                  << ".WMA" << QString::fromUtf8("Groupe - €uro");
    QTest::newRow("accents") << Asf({Description(QString::fromUtf8("Été"), QString::fromUtf8("Chloé"))}) << ".WMA"
                             << QString::fromUtf8("Chloé - Été");
    // The lengths, 10 and 12, are all that separates the texts here; the title runs straight into
    // the author.
    QTest::newRow("strings without their zero character")
        << Asf({DescriptionBrute(Utf16("Titre", false), Utf16("Groupe", false))}) << ".WMA" << "Groupe - Titre";
    // The title's field is 24 bytes long, and the author starts after all of them, not after the
    // first zero character.
    QTest::newRow("text ends at its first zero character")
        << Asf({DescriptionBrute(Utf16("Titre") + Utf16("Reste"), Utf16("Groupe"))}) << ".WMA" << "Groupe - Titre";
    QTest::newRow("values trimmed") << Asf({Description("  Titre ", " Groupe ")}) << ".WMA" << "Groupe - Titre";
    QTest::newRow("value over 254 characters cut") << Asf({Description(QString(300, 'w'), "Groupe")}) << ".WMA"
                                                   << "Groupe - " + QString(254, 'w');
    // A byte search would take the identifier inside the other object's data for the object.
    const QByteArray leurre = GuidDescription + Le(60, 8) + Le(12, 2) + Le(14, 2) + QByteArray(6, '\0') +
                              Utf16("Leurre") + Utf16("Leurres");
    QTest::newRow("identifier inside another object skipped")
        << Asf({Proprietes, Objet(GuidDescriptionEtendue, leurre), Description("Titre", "Groupe")}) << ".WMA"
        << "Groupe - Titre";
    // A description that is present settles the matter even when its texts are empty.
    QTest::newRow("both texts empty: file name, not ID3")
        << Asf({Description("", "")}) + Id3v1("Titre Id3", "Groupe Id3") << ".WMA" << "Chanson";
    // 65535 bytes do not fit in the object, whose texts take 12 + 14. The author's position
    // follows from the title's length, so it is lost as well.
    QTest::newRow("title length past the object: file name")
        << Asf({Objet(GuidDescription, Le(0xFFFF, 2) + Le(12, 2) + QByteArray(6, '\0') + Utf16("Titre") + Utf16("Groupe"))})
        << ".WMA" << "Chanson";
    QTest::newRow("author length past the object keeps the title")
        << Asf({Objet(GuidDescription, Le(12, 2) + Le(0xFFFF, 2) + QByteArray(6, '\0') + Utf16("Titre") + Utf16("Groupe"))})
        << ".WMA" << "Artiste inconnu - Titre";
  }
  void description() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, extension);
    QFETCH(QString, titre);
    QCOMPARE(LireFichier(fichier, extension), titre);
  }

  // No content description among the header's children: the ID3 path.
  void id3Path_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    const QByteArray id3v1 = Id3v1("Titre Id3", "Groupe Id3");
    QTest::newRow("no content description") << Asf({Proprietes}) + id3v1 << "Groupe Id3 - Titre Id3";
    QTest::newRow("no content description nor ID3") << Asf({Proprietes}) << "Chanson";
    // This description stands at the top level, after the data object, and so is not one of the
    // header's children.
    QTest::newRow("content description after the header object")
        << Asf({Proprietes}) + Description("Titre", "Groupe") + id3v1 << "Groupe Id3 - Titre Id3";
    QByteArray enfantTropLong = Asf({Proprietes, Description("Titre", "Groupe")}) + id3v1;
    // 30 is the first child's offset and 16 that of the size within an object. The value is 2^63 -
    // 1, so adding it to a position would overflow a signed 64-bit number.
    enfantTropLong.replace(30 + 16, 8, Le(0x7FFFFFFFFFFFFFFFull, 8));
    QTest::newRow("child size past the header") << enfantTropLong << "Groupe Id3 - Titre Id3";
    QByteArray tailleNulle = Asf({Proprietes, Description("Titre", "Groupe")}) + id3v1;
    // A step of zero bytes would keep a walk on the same child for ever.
    tailleNulle.replace(30 + 16, 8, Le(0, 8));
    QTest::newRow("child size below its own header") << tailleNulle << "Groupe Id3 - Titre Id3";
    QByteArray tailleEnorme = Asf({Proprietes, Description("Titre", "Groupe")}) + id3v1;
    // Taken as a signed number this is -16, a step backwards.
    tailleEnorme.replace(30 + 16, 8, Le(0xFFFFFFFFFFFFFFF0ull, 8));
    QTest::newRow("child size above 2^63") << tailleEnorme << "Groupe Id3 - Titre Id3";
    // Three matching bytes pass the signature test, but what follows them is the ID3v1 tag and not
    // the rest of a header object.
    QTest::newRow("signature bytes only") << QByteArray("\x30\x26\xB2") + id3v1 << "Groupe Id3 - Titre Id3";
  }
  void id3Path() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireFichier(fichier), titre);
  }

  void truncatedFile() {
    // A header object larger than the file: the children present are still walked.
    const QByteArray entier = Asf({Proprietes, Description("Titre", "Groupe"), Objet(GuidDescriptionEtendue, QByteArray(5000, '\0'))});
    // The cut leaves the third child's 24-byte prefix and 76 of its 5000 data bytes, while the
    // header's size still counts them all.
    QCOMPARE(LireFichier(entier.left(entier.indexOf(GuidDescriptionEtendue) + 100)), "Groupe - Titre");
  }

  void signature() {
    const QByteArray asf = Asf({Description("Titre", "Groupe")});
    // The object is intact but starts at offset 4: the signature counts at the start of the file
    // and is not searched for further on.
    QCOMPARE(LireFichier("RIFF" + asf, ".WMA"), TitreErreur);
    QCOMPARE(LireFichier("RIFF" + asf, ".ASF"), TitreErreur);
    QCOMPARE(LireFichier(QByteArray("\x30\x26\xB3") + asf.mid(3), ".WMA"), TitreErreur);
    // Two bytes cannot hold the three-byte signature, and the result must be the error title
    // rather than the file name.
    QCOMPARE(LireFichier(QByteArray("\x30\x26"), ".ASF"), TitreErreur);
  }
};

QTEST_GUILESS_MAIN(TestAsf)
#include "test_asf.moc"
