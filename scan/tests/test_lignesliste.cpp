/*
 * Writes chosen bytes to a list file, reads it back through LignesListe until Suivante returns
 * false, and compares the paths that come out with those expected. The table feeds damaged,
 * foreign and odd lines, a longer run checks lines against the reading blocks, and the last test
 * opens a file that does not exist.
 */
#include <QTest>

#include "platform/lecteurs/erreures.h"
#include "scan/lignesliste.h"
#include "testsupport/dossierprogramme.h"

// The list file is read back as paths of the walked drive only: a damaged or foreign line
// never names another file.
class TestLignesListe : public QObject {
  Q_OBJECT

  static QStringList Lire(const QByteArray& contenu, const QString& racine = "D:\\") {
    // Declared before the reader, so it is destroyed after it.
    DossierProgramme dossier;
    LignesListe lignes(dossier.CreerFichier("liste.tmp", contenu), racine);
    QStringList chemins;
    // A refused line must not end this loop: several rows expect the good path that follows a bad
    // one.
    for (QString chemin; lignes.Suivante(chemin);) chemins << chemin;
    return chemins;
  }

 private slots:
  void onlyPathsOfTheWalkedDrive_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QStringList>("chemins");
    QTest::newRow("CR LF and LF, last line unended")
        << QByteArray("D:\\a.mp3\r\nD:\\B\\b.ogg\nD:\\c.mp3") << QStringList{"D:\\a.mp3", "D:\\B\\b.ogg", "D:\\c.mp3"};
    QTest::newRow("another drive's root file") << QByteArray("D:\\saut\r\nE:secret.mp3\r\nE:\\x.mp3\r\n")
                                                << QStringList{"D:\\saut"};
    // The root alone names no file, and the drive letter is compared with its case, so "d:" does
    // not match "D:\".
    QTest::newRow("lines that are no path") << QByteArray("\r\nsaut\r\nD:\r\nD:\\\r\nd:\\minuscule.mp3\r\n\r\n")
                                             << QStringList{};
    QTest::newRow("bytes that are not UTF-8") << QByteArray("D:\\caf\xe9.mp3\r\nD:\\bon.mp3\r\n")
                                               << QStringList{"D:\\bon.mp3"};
    // The literal is split after \xA9 because the "e" of "el" would otherwise be read as another
    // hex digit.
    QTest::newRow("a real U+FFFD and accents") << QByteArray("D:\\\xEF\xBF\xBD r\xC3\xA9" "el.mp3\r\n")
                                                << QStringList{QString::fromUtf8("D:\\\xEF\xBF\xBD r\xC3\xA9" "el.mp3")};
    // One invalid byte anywhere refuses the line, a real U+FFFD beside it or not.
    QTest::newRow("a real U+FFFD then an invalid byte") << QByteArray("D:\\\xEF\xBF\xBD\xE9.mp3\r\nD:\\bon.mp3\r\n")
                                                         << QStringList{"D:\\bon.mp3"};
    QTest::newRow("an invalid byte then a real U+FFFD") << QByteArray("D:\\\xE9\xEF\xBF\xBD.mp3\r\n") << QStringList{};
    QTest::newRow("an invalid byte last") << QByteArray("D:\\a\xEF\xBF\xBD.mp\xFF\r\n") << QStringList{};
    // C3 needs one more byte and E2 82 a third; a dot comes instead in the first line, the line
    // end in the second.
    QTest::newRow("a sequence cut short") << QByteArray("D:\\a\xC3.mp3\r\nD:\\b\xE2\x82\r\n") << QStringList{};
    QTest::newRow("an overlong encoding") << QByteArray("D:\\\xC0\xAF.mp3\r\n") << QStringList{};
    QTest::newRow("a lone surrogate") << QByteArray("D:\\\xED\xA0\x80.mp3\r\n") << QStringList{};
    QTest::newRow("real U+FFFD only, twice, four-byte character")
        << QByteArray("D:\\\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x8E\xB5.mp3\r\n")
        << QStringList{QString::fromUtf8("D:\\\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x8E\xB5.mp3")};
  }
  void onlyPathsOfTheWalkedDrive() {
    QFETCH(QByteArray, contenu);
    QFETCH(QStringList, chemins);
    QCOMPARE(Lire(contenu), chemins);
  }

  // Lines cut by the 64 KiB reading blocks come out whole.
  void linesAcrossBlocks() {
    QByteArray contenu;
    QStringList attendus;
    // Folder names grow from 1 to 250 letters and start again, so line lengths vary and block
    // limits fall at different places in a line. Every third line, from the first, ends in LF
    // alone.
    for (int i = 0; contenu.size() < 3 * 65536; ++i) {
      const QString chemin = QString("D:\\%1\\%2.mp3").arg(QString(i % 250 + 1, 'x')).arg(i);
      contenu += chemin.toUtf8() + (i % 3 ? "\r\n" : "\n");
      attendus << chemin;
    }
    QCOMPARE(Lire(contenu), attendus);
  }

  void missingFileIsAnError() {
    try {
      LignesListe lignes("/nonexistent-tunevault/liste.tmp", "D:\\");
      // Reached only if the constructor did not throw: the error is expected on opening, before
      // any line is asked for.
      QFAIL("a missing list file was read");
    } catch (const ErreurES& erreur) {
      QCOMPARE(erreur.Numero, 53);
    }
  }
};

QTEST_GUILESS_MAIN(TestLignesListe)
#include "test_lignesliste.moc"
