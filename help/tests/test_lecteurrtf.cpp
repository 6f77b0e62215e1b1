/*
 * Runs short RTF strings through LireRtf() and compares the plain text, character formats and
 * alignment of the resulting QTextDocument, then checks ChargerAide() against files on disk. Qt
 * Test hands the rows of a slot ending in _data one by one to the slot of the same name without
 * the suffix, so column names and types must match its QFETCH lines. Rows share no document: a
 * fresh one is filled for each. The final test loads the help file from DOSSIER_DATA and depends
 * on its wording.
 */
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "help/lecteurrtf.h"

namespace {

QString Texte(const QByteArray& rtf) {
  QTextDocument document;
  // toPlainText() gives a newline for both a block end and a line separator, and a plain space for
  // a no-break space, so the expected strings can't tell these apart.
  LireRtf(rtf, document);
  return document.toPlainText();
}

// The format of the first character of `mot` in the document.
QTextCharFormat FormatDe(const QTextDocument& document, const QString& mot) {
  // find() returns the first match and ignores case by default, so the word must not occur earlier
  // in the row's text.
  const QTextCursor trouve = document.find(mot);
  if (trouve.isNull()) qFatal("word not found: %s", qPrintable(mot));
  QTextCursor curseur(const_cast<QTextDocument*>(&document));
  // charFormat() describes the character before the cursor, hence the step of one past the word's
  // start; without it the format of the preceding text would be read.
  curseur.setPosition(trouve.selectionStart() + 1);
  return curseur.charFormat();
}

// Wraps "dedans" in the given number of groups inside the outer one: 2 gives {\rtf1
// {{dedans}}dehors}.
QByteArray Imbrique(int profondeur) {
  return "{\\rtf1 " + QByteArray(profondeur, '{') + "dedans" + QByteArray(profondeur, '}') + "dehors}";
}

}  // namespace

class TestLecteurRtf : public QObject {
  Q_OBJECT

 private slots:
  void texte_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("attendu");
    // The blank after \par ends the control word and is not text; nor is the CR LF after the
    // second \par.
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 un\\par deux\\par\r\ntrois}") << "un\ndeux\ntrois";
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << "a\nb\tc";
    QTest::newRow("file line ends are not text") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
    // Bytes 80 and 9C tell Windows-1252 from Latin-1, where they are control characters rather
    // than € and œ.
    QTest::newRow("8-bit characters as Windows-1252")
        << QByteArray("{\\rtf1 \\'e9t\\'c9 \\'80\\'9c}") << QString::fromUtf8("étÉ €œ");
    QTest::newRow("unicode and its stand-in") << QByteArray("{\\rtf1 \\u8364?}") << QString::fromUtf8("€");
    // The number is a signed 16-bit value: -4064 + 65536 = 61472, which is 0xF020.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
    QTest::newRow("stand-in of two") << QByteArray("{\\rtf1\\uc2 \\u8364 xy z}") << QString::fromUtf8("€ z");
    QTest::newRow("no stand-in") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << QString::fromUtf8("éx");
    QTest::newRow("stand-in as a hex byte") << QByteArray("{\\rtf1 \\u233\\'e9!}") << QString::fromUtf8("é!");
    QTest::newRow("stand-in count is the group's")
        << QByteArray("{\\rtf1{\\uc3 a}\\u233 xy}") << QString::fromUtf8("aéy");
    QTest::newRow("skipped groups")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
               "{\\info{\\title T}{\\author A}}{\\pict\\pngblip 89504e47}{\\*\\inconnu x}ok}")
        << "ok";
    // The instruction half of the field is dropped and the result half is kept as ordinary text.
    QTest::newRow("field result") << QByteArray(
                                         "{\\rtf1 voir {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt le site}}.}")
                                  << "voir le site.";
    // \- leaves nothing in the text, and \~ reads as a blank here.
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\{a\\}\\\\b\\~c\\-d}") << "{a}\\b c" + QString("d");
    QTest::newRow("typographic words") << QByteArray("{\\rtf1 \\ldblquote a\\rdblquote \\emdash \\bullet}")
                                       << QString::fromUtf8("“a”—•");
    // The four bytes after the delimiter are two closing braces, a backslash and an x. Parsed as
    // RTF they would close the groups too early; the brace after them is the one that ends \pict.
    QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\pict\\bin4 }}\\x}b}") << "ab";
    QTest::newRow("binary data past the end") << QByteArray("{\\rtf1 a\\bin99999999999 zz") << "a";
    // A negative length skips nothing, so b stays.
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    // Braces beyond the outermost group are ignored and the text after them is still read.
    QTest::newRow("closing braces too many") << QByteArray("{\\rtf1 a}}}b}") << "ab";
    QTest::newRow("groups never closed") << QByteArray("{\\rtf1{{{a") << "a";
    QTest::newRow("nesting within the bound") << Imbrique(60) << "dedansdehors";
    // The text nested too deep is dropped, but its braces must still be paired, or "dehors" would
    // not be seen as back in the outer group.
    QTest::newRow("nesting beyond the bound") << Imbrique(100000) << "dehors";
    QTest::newRow("numbers beyond any range")
        << QByteArray("{\\rtf1\\fs99999999999999999999 \\cf-99999999999\\uc99999999999 a\\u99999999999 b}") << "a";
    // The negative numbers are U+FDD0, U+FFFE and U+FFFC: two noncharacters and the object
    // replacement character. Like the control codes they must not reach the document.
    QTest::newRow("no control or frame characters")
        << QByteArray("{\\rtf1 a\\'01\\'0a\\u13?\\u-560?\\u-2?\\u-4?b}") << "ab";
    QTest::newRow("cut in a control word") << QByteArray("{\\rtf1 a\\") << "a";
    QTest::newRow("cut in a hex byte") << QByteArray("{\\rtf1 a\\'e") << "a";
  }
  void texte() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, attendu);
    QCOMPARE(Texte(rtf), attendu);
  }

  void formats_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("mot");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<bool>("italique");
    QTest::addColumn<bool>("souligne");
    QTest::addColumn<double>("points");
    QTest::addColumn<QColor>("couleur");  // invalid: the view's own colour
    // The entry before the first semicolon is empty and has index 0, so \cf1 is red and \cf2 dark
    // blue.
    const QByteArray table = "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}";
    QTest::newRow("bold group") << QByteArray("{\\rtf1 a{\\b gras}b}") << "gras" << true << false << false << 12.0
                                << QColor();
    // Closing the group brings back the format that held before it opened.
    QTest::newRow("bold ends with its group")
        << QByteArray("{\\rtf1 a{\\b gras}apres}") << "apres" << false << false << false << 12.0 << QColor();
    QTest::newRow("italic") << QByteArray("{\\rtf1 \\i penche\\i0 droit}") << "penche" << false << true << false << 12.0
                            << QColor();
    QTest::newRow("italic off") << QByteArray("{\\rtf1 \\i penche\\i0 droit}") << "droit" << false << false << false
                                << 12.0 << QColor();
    QTest::newRow("underline") << QByteArray("{\\rtf1 \\ul sous\\ulnone non}") << "sous" << false << false << true
                               << 12.0 << QColor();
    QTest::newRow("ulnone") << QByteArray("{\\rtf1 \\ul sous\\ulnone non}") << "non" << false << false << false << 12.0
                            << QColor();
    // \fs counts half-points: 28 / 2 = 14.
    QTest::newRow("fs28 is 14 points") << QByteArray("{\\rtf1 \\fs28 grand}") << "grand" << false << false << false
                                       << 14.0 << QColor();
    // 99999 half-points would be 49999.5 points; the size stops at 100.
    QTest::newRow("size clamped") << QByteArray("{\\rtf1 \\fs99999 immense}") << "immense" << false << false << false
                                  << 100.0 << QColor();
    QTest::newRow("cf1") << "{\\rtf1" + table + "\\cf1 rouge\\cf2 bleu}"
                         << "rouge" << false << false << false << 12.0 << QColor(255, 0, 0);
    QTest::newRow("cf2") << "{\\rtf1" + table + "\\cf1 rouge\\cf2 bleu}"
                         << "bleu" << false << false << false << 12.0 << QColor(0, 0, 128);
    QTest::newRow("cf0 is the view's") << "{\\rtf1" + table + "\\cf1 r\\cf0 noir}"
                                       << "noir" << false << false << false << 12.0 << QColor();
    // The table ends at index 2, so index 9 leaves the text without a colour of its own.
    QTest::newRow("cf past the table") << "{\\rtf1" + table + "\\cf9 autre}"
                                       << "autre" << false << false << false << 12.0 << QColor();
    QTest::newRow("plain resets") << QByteArray("{\\rtf1\\b\\i\\ul\\fs40 x\\plain simple}") << "simple" << false
                                  << false << false << 12.0 << QColor();
  }
  void formats() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, mot);
    QFETCH(bool, gras);
    QFETCH(bool, italique);
    QFETCH(bool, souligne);
    QFETCH(double, points);
    QFETCH(QColor, couleur);
    QTextDocument document;
    LireRtf(rtf, document);
    const QTextCharFormat format = FormatDe(document, mot);
    QCOMPARE(format.fontWeight() == QFont::Bold, gras);
    QCOMPARE(format.fontItalic(), italique);
    QCOMPARE(format.fontUnderline(), souligne);
    // An unset size reads as 0, so the rows expecting 12 also check that the reader sets its
    // default explicitly.
    QCOMPARE(format.fontPointSize(), points);
    // Looks for the property itself, since foreground() returns a default brush when none is set
    // and would hide the difference between no colour and an explicit one.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), couleur.isValid());
    if (couleur.isValid()) QCOMPARE(format.foreground().color(), couleur);
  }

  void centredParagraph() {
    QTextDocument document;
    // \qc comes after \par and so centres the second paragraph; \pard resets the alignment for the
    // third.
    LireRtf("{\\rtf1 gauche\\par\\qc milieu\\par\\pard fin}", document);
    QCOMPARE(document.blockCount(), 3);
    // alignment() also answers AlignLeft when the block sets none, so this accepts either case.
    QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignLeft);
  }

  void chargerAide_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("sorte");  // 0 a file, 1 none, 2 a folder of that name
    QTest::addColumn<bool>("charge");
    QTest::newRow("missing") << QByteArray() << 1 << false;
    QTest::newRow("a folder") << QByteArray() << 2 << false;
    QTest::newRow("empty") << QByteArray() << 0 << false;
    QTest::newRow("plain text") << QByteArray("Aide du programme\r\n") << 0 << false;
    QTest::newRow("html") << QByteArray("<html><body>Aide</body></html>") << 0 << false;
    // The RTF signature has to be at the very first byte; one blank before it is enough for a
    // refusal.
    QTest::newRow("blank before") << QByteArray(" {\\rtf1 a}") << 0 << false;
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi Aide}") << 0 << true;
    // Well-formed RTF refused for its size alone: 7 bytes of opening, 2097152 letters and a
    // closing brace make 2097160 bytes.
    QTest::newRow("over 2 MiB") << "{\\rtf1 " + QByteArray(2 * 1024 * 1024, 'a') + "}" << 0 << false;
  }
  void chargerAide() {
    QFETCH(QByteArray, contenu);
    QFETCH(int, sorte);
    QFETCH(bool, charge);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(NomFichierAide);
    // Kind 1 creates nothing, which leaves the path missing.
    if (sorte == 0) {
      // The file object must go out of scope before ChargerAide() runs, because closing it flushes
      // the bytes to disk.
      QFile fichier(chemin);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      fichier.write(contenu);
    } else if (sorte == 2) {
      QVERIFY(QDir(dossier.path()).mkdir(NomFichierAide));
    }
    QTextDocument document;
    QCOMPARE(ChargerAide(chemin, document), charge);
    // A refusal still fills the document, with the AideIllisible message. A new row that loads
    // must have "Aide" as its whole text.
    QCOMPARE(document.toPlainText(), charge ? QString("Aide") : AideIllisible);
  }

  // The shipped help: French text, no control word or brace left in it.
  void shippedHelp() {
    QTextDocument document;
    // DOSSIER_DATA must expand to a string literal, since it is joined to the slash at compile
    // time.
    QVERIFY(ChargerAide(QStringLiteral(DOSSIER_DATA "/") + NomFichierAide, document));
    const QString texte = document.toPlainText();
    // The newline checks that the title is a line of its own.
    QVERIFY(texte.startsWith("Aide de Tunevault Audio\n"));
    QVERIFY(texte.contains(QString::fromUtf8("Chaque CD ou lecteur parcouru reçoit un nom")));
    QVERIFY(texte.contains(QString::fromUtf8("Écouter")));
    // QVERIFY2 puts the string that was found into the failure message, as the loop would
    // otherwise not tell which one it was.
    for (const char* signe : {"\\par", "\\b", "{", "}", "Arial", "Pelicorn;"}) QVERIFY2(!texte.contains(signe), signe);
    QCOMPARE(FormatDe(document, "Aide de Tunevault").fontWeight(), QFont::Bold);
  }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestLecteurRtf)
#include "test_lecteurrtf.moc"
