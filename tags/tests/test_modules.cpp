/*
 * Checks the title readers for tracker modules, YM and WAV on small files built in memory. The
 * builders lay a signature and a title over zero bytes at the offsets the readers look at, and a
 * data row pairs such bytes with an extension, a file name and the expected title. Lire wraps the
 * bytes in a LecteurOctets, picks the reader by extension and returns its title, which modules()
 * compares. ym() and wav() run that same body, so their rows need the same columns. An expected
 * title comes from the file's text, from its name, or is TitreErreur.
 */
#include <QTest>

#include "tags/formats.h"

namespace {

// `octets` with `morceau` written over them at `position`, grown with zero bytes as needed.
QByteArray Poser(QByteArray octets, qsizetype position, const QByteArray& morceau) {
  // Growing comes first so that the replacement covers existing bytes: it then swaps equal lengths
  // and later offsets stay put. A 24-byte title in Mod still leaves 1084 bytes, its last four
  // lying in the sample area.
  if (octets.size() < position + morceau.size()) octets.resize(position + morceau.size(), '\0');
  octets.replace(position, morceau.size(), morceau);
  return octets;
}
QByteArray Zeros(qsizetype taille) { return QByteArray(taille, '\0'); }

// A ProTracker module: 20 title bytes, then samples and patterns (zero here).
QByteArray Mod(const QByteArray& titre) { return Poser(Zeros(1084), 0, titre); }
// A Scream Tracker 3 module: 28 title bytes, 0x1A, type 16, then "SCRM" at 44.
QByteArray S3m(const QByteArray& titre) { return Poser(Poser(Zeros(96), 0, titre), 44, "SCRM"); }
// A Composer 669 module: "if", then a 108-byte message whose first line holds the title.
QByteArray Module669(const QByteArray& message) { return Poser(Poser(Zeros(512), 0, "if"), 2, message); }
// A Digitrakker module: "DMDL", version, "IN" chunk, 32-byte name at 11, 20-byte composer.
QByteArray Mdl(const QByteArray& nom, const QByteArray& signature = "DMDL") {
  // The composer goes in after the name, at 11 + 32 = 43, so it overwrites whatever a longer name
  // left there. That gives the 40-byte name of one row a visible end at 32 bytes.
  return Poser(Poser(Poser(Zeros(128), 0, signature + "\x10" "IN"), 11, nom), 43, "Compositeur");
}
// An Impulse Tracker module: "IMPM", 26-byte name at 4, then the header.
QByteArray It(const QByteArray& nom, const QByteArray& signature = "IMPM") {
  return Poser(Poser(Zeros(192), 0, signature), 4, nom);
}
// A FastTracker 2 module: "Extended Module: " (17 bytes), 20-byte name, 0x1A, tracker name.
QByteArray Xm(const QByteArray& nom, const QByteArray& entete = "Extended Module: ") {
  // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
  // the F of the next word is one.
  return Poser(Poser(Poser(Zeros(80), 0, entete), 17, nom), 37, "\x1A" "FastTracker v2.00   ");
}

// The length comes from the terminator, so the result stops before the first zero byte. The YM
// rows with zeros inside their texts give QByteArray an explicit length instead.
QByteArray Octets(const char* texte) { return QByteArray(texte); }
// Concatenating the literal "\0" would add nothing, as it reads as an empty C string; this
// one-byte array adds the zero that ends a YM text.
const QByteArray zero(1, '\0');

QString Lire(const QString& extension, const QByteArray& octets, const QString& nom) {
  // The extension is compared as it stands, in capitals and with its dot, and anything but .YM and
  // .WAV goes to LireModule. Its length travels with the path, which lets a reader fall back on
  // the file name: "mon_module.mod" less four characters gives "Mon_module".
  LecteurOctets fichier(octets);
  Lecture lecture{fichier, QStringLiteral("D:\\Modules\\") + nom, int(extension.size())};
  if (extension == QLatin1String(".YM")) return LireYm(lecture);
  if (extension == QLatin1String(".WAV")) return LireWav(lecture);
  return LireModule(lecture, extension);
}

// A YM5 header: signature, frame count and attributes, no digidrum, clock, rate, loop, 0
// extra bytes: 34 bytes, then the texts.
QByteArray Ym(const QByteArray& textes, const QByteArray& signature = "YM5!LeOnArD!") {
  QByteArray entete = signature;
  // The explicit 22 keeps the zeros. With the 12-byte signature it makes 34: 256 frames (4),
  // attributes (4), digidrums (2), clock 2000000 (4), rate 50 (2), loop (4), extra size (2).
  // Another signature must keep 12 bytes or the texts move.
  entete += QByteArray("\0\0\x01\x00" "\0\0\0\x01" "\0\0" "\0\x1E\x84\x80" "\0\x32" "\0\0\0\0" "\0\0", 22);
  return entete + textes;
}

}  // namespace

class TestModules : public QObject {
  Q_OBJECT

  void lignes() {
    // These names must match the QFETCH calls in modules(). The method stands outside the private
    // slots, so Qt Test doesn't run it as a test.
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("titre");
  }

 private slots:
  void modules_data() {
    lignes();
    const QString erreur = TitreErreur;
    QTest::newRow("MOD title, cleaned") << ".MOD" << Mod("space_debris") << "a.mod" << "Space debris";
    QTest::newRow("MOD 20 bytes at most") << ".MOD" << Mod("ABCDEFGHIJKLMNOPQRSTUVWX") << "a.mod"
                                          << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("MOD spaces at both ends") << ".MOD" << Mod("  Axel F  ") << "a.mod" << "Axel F";
    QTest::newRow("MOD all-zero title: file name") << ".MOD" << Mod("") << "mon_module.mod" << "Mon_module";
    QTest::newRow("MOD only spaces: file name") << ".MOD" << Mod("     ") << "vide.mod" << "Vide";
    QTest::newRow("MOD refused characters only: file name") << ".MOD" << Mod("|^_\x01") << "signes.mod" << "Signes";
    QTest::newRow("MOD empty file: file name") << ".MOD" << QByteArray() << "rien.mod" << "Rien";
    QTest::newRow("MOD title in UTF-8") << ".MOD" << Mod(QString("Café Noël").toUtf8()) << "a.mod" << "Café Noël";
    QTest::newRow("MOD title in 1252") << ".MOD" << Mod("Caf\xE9 \x80") << "a.mod" << "Café €";
    // The 19 letters leave room for 0xC3 alone, and 0xA9 falls outside the 20 bytes. A lone lead
    // byte is not valid UTF-8, so the whole title is read as 1252, where 0xC3 is U+00C3.
    QTest::newRow("MOD UTF-8 cut by the 20 bytes: 1252")
        << ".MOD" << Mod("abcdefghijklmnopqrs\xC3\xA9") << "a.mod" << "Abcdefghijklmnopqrs" + QString(QChar(0xC3));

    // The limit tested is 35 bytes, beyond the 28 of the title field: the zeros left between the
    // text and "SCRM" at 44 end it.
    QTest::newRow("S3M 35 bytes") << ".S3M" << S3m(QByteArray(35, 'a')) << "a.s3m" << "A" + QString(34, 'a');
    QTest::newRow("S3M 36 bytes: refused") << ".S3M" << S3m(QByteArray(36, 'a')) << "a.s3m" << erreur;
    QTest::newRow("S3M 40 bytes: refused") << ".S3M" << S3m(QByteArray(40, 'a')) << "a.s3m" << erreur;
    // The 36 bytes are counted before trimming; the 34 letters alone would have passed.
    QTest::newRow("S3M 36 bytes with spaces: refused")
        << ".S3M" << S3m(" " + QByteArray(34, 'a') + " ") << "a.s3m" << erreur;
    QTest::newRow("S3M title") << ".S3M" << S3m("Second Reality") << "a.s3m" << "Second Reality";
    QTest::newRow("S3M file ending inside the title") << ".S3M" << Octets("Court") << "a.s3m" << "Court";
    QTest::newRow("S3M empty title: file name") << ".S3M" << S3m("") << "chanson.s3m" << "Chanson";

    QTest::newRow("669 first offsets skipped") << ".669" << Module669("XTitre du message") << "a.669"
                                               << "Titre du message";
    // The X lies at offset 2 and is skipped, the 27 b fill offsets 3 to 29, and the two c at 30
    // and 31 must not show.
    QTest::newRow("669 offsets 3 to 29") << ".669" << Module669("X" + QByteArray(27, 'b') + "cc") << "a.669"
                                         << "B" + QString(26, 'b');
    QTest::newRow("669 no title: file name") << ".669" << Module669("") << "x.669" << "X";

    QTest::newRow("MDL title") << ".MDL" << Mdl("Digi song") << "a.mdl" << "Digi song";
    QTest::newRow("MDL 32 bytes at most") << ".MDL" << Mdl(QByteArray(40, 'm')) << "a.mdl" << "M" + QString(31, 'm');
    QTest::newRow("MDL without DMDL: refused") << ".MDL" << Mdl("Digi song", "XMDL") << "a.mdl" << erreur;
    QTest::newRow("MDL shorter than its signature") << ".MDL" << Octets("DMD") << "a.mdl" << erreur;

    QTest::newRow("IT title") << ".IT" << It("Impulse") << "a.it" << "Impulse";
    QTest::newRow("IT bytes 4 to 29") << ".IT" << It(QByteArray(30, 'i')) << "a.it" << "I" + QString(25, 'i');
    QTest::newRow("IT with neither signature: refused") << ".IT" << It("Impulse", "IMPX") << "a.it" << erreur;
    // The X replaces the header's final space at offset 16. Under .IT the name starts at 17 and
    // gives "Titre"; the same bytes under .XM start at 16 and give "XTitre".
    QTest::newRow("IT with the XM signature: read as XM one byte further")
        << ".IT" << Xm("Titre", "Extended Module:X") << "a.it" << "Titre";
    QTest::newRow("IT as XM, full name and its 0x1A")
        << ".IT" << Xm(QByteArray(20, 'x')) << "a.it" << "X" + QString(19, 'x');

    QTest::newRow("XM name after the header's space") << ".XM" << Xm("Mon module") << "a.xm" << "Mon module";
    QTest::newRow("XM byte 16 is part of the title") << ".XM" << Xm("Titre", "Extended Module:X") << "a.xm"
                                                     << "XTitre";
    QTest::newRow("XM full name") << ".XM" << Xm(QByteArray(20, 'x')) << "a.xm" << "X" + QString(19, 'x');
    QTest::newRow("XM without Exte: refused") << ".XM" << Xm("Mon module", "extended module: ")
                                              << "a.xm" << erreur;
    QTest::newRow("XM empty name: file name") << ".XM" << Xm("") << "piste.xm" << "Piste";
  }
  // QFETCH looks up the current row of whichever test is running, which is why ym() and wav() can
  // call this body with their own data.
  void modules() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    QFETCH(QString, nom);
    QFETCH(QString, titre);
    QCOMPARE(Lire(extension, octets, nom), titre);
  }

  void ym_data() {
    lignes();
    const QString t50(50, QLatin1Char('T'));
    QTest::newRow("title and artist") << ".YM" << Ym(QByteArray("Titre\0Artiste\0Commentaire\0", 26)) << "a.ym"
                                      << "Artiste - Titre";
    QTest::newRow("version digit not tested") << ".YM" << Ym(QByteArray("Titre\0Artiste\0", 14), "YMx!LeOnArD!")
                                              << "a.ym" << "Artiste - Titre";
    QTest::newRow("texts trimmed, UTF-8 artist")
        << ".YM" << Ym(" Titre " + zero + QString(" Noël ").toUtf8() + zero) << "a.ym" << "Noël - Titre";
    QTest::newRow("no artist") << ".YM" << Ym(QByteArray("Titre\0\0", 7)) << "a.ym" << "Artiste inconnu - Titre";
    QTest::newRow("no title") << ".YM" << Ym(QByteArray("\0Artiste\0", 9)) << "a.ym" << "Artiste - Titre inconnu";
    QTest::newRow("neither: file name") << ".YM" << Ym(QByteArray("\0\0", 2)) << "chanson.ym" << "Chanson";
    QTest::newRow("artist 50 bytes at most")
        << ".YM" << Ym("Titre" + zero + QByteArray(60, 'a') + zero) << "a.ym" << "A" + QString(49, 'a') + " - Titre";
    // The 49 letters and their zero fill exactly 50 bytes, so the end of the title is found and
    // the artist is read right after it.
    QTest::newRow("title of 49 bytes, artist after it")
        << ".YM" << Ym(QByteArray(49, 'T') + zero + "Artiste" + zero) << "a.ym" << "Artiste - " + QString(49, 'T');
    // No zero turns up in the first 50 bytes of the title, so the artist is taken from offset 0.
    // That text is the signature, ended by the zero at offset 12, the first byte of the frame
    // count.
    QTest::newRow("title over 50 bytes: artist read from offset 0")
        << ".YM" << Ym(QByteArray(60, 'T') + zero + "Artiste" + zero) << "a.ym" << "YM5!LeOnArD! - " + t50;
    QTest::newRow("title up to the end of the file: no artist")
        << ".YM" << Ym("Titre") << "a.ym" << "Artiste inconnu - Titre";
    QTest::newRow("title of 50 bytes up to the end: artist from offset 0")
        << ".YM" << Ym(QByteArray(50, 'T')) << "a.ym" << "YM5!LeOnArD! - " + t50;
    QTest::newRow("compressed: file name") << ".YM" << Octets("\x1F\xAB-lh5-\x10\x20\x30\x40") << "musique.ym"
                                           << "Musique";
    QTest::newRow("signature broken at offset 3: file name")
        << ".YM" << Ym(QByteArray("Titre\0Artiste\0", 14), "YM5?LeOnArD!") << "autre.ym" << "Autre";
    QTest::newRow("header only") << ".YM" << Ym({}) << "seul.ym" << "Seul";
  }
  void ym() { modules(); }

  void wav_data() {
    lignes();
    QTest::newRow("RIFF: file name") << ".WAV" << Octets("RIFF\x24\0\0\0WAVEfmt ") << "prise_1.wav" << "Prise_1";
    QTest::newRow("RIFX: refused") << ".WAV" << Octets("RIFX\x24\0\0\0WAVEfmt ") << "a.wav" << TitreErreur;
    QTest::newRow("lower case riff: refused") << ".WAV" << Octets("riff\x24\0\0\0WAVE") << "a.wav" << TitreErreur;
    QTest::newRow("empty: refused") << ".WAV" << QByteArray() << "a.wav" << TitreErreur;
  }
  void wav() { modules(); }

  // The bytes would make a valid .MOD; it is the extension alone that LireModule refuses.
  void moduleInconnu() {
    LecteurOctets fichier(Mod("Titre"));
    Lecture lecture{fichier, QStringLiteral("D:\\a.mtm"), 4};
    QCOMPARE(LireModule(lecture, ".MTM"), TitreErreur);
  }
};

QTEST_GUILESS_MAIN(TestModules)
#include "test_modules.moc"
