/*
 * Pins the text conventions of a track: names held to 255 characters, the [CD] mark that replaces
 * the drive in a stored path, and sizes written in French and English. The expected values sit
 * mostly on the limits, where a cut, a unit or a rounding changes. No catalogue is opened.
 */
#include <QTest>

#include "core/chemins.h"
#include "core/formatertaille.h"
#include "core/morceau.h"

class TestConventions : public QObject {
  Q_OBJECT
 private slots:
  void titreEtNomCompil_data() {
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("cd");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("nomCompil");
    const QString long300(300, 'a');
    const QString coupe = QString(252, 'a') + "...";
    QTest::newRow("short") << "Artiste - Titre" << "ALBUM" << "Artiste - Titre" << "Artiste - Titre [ALBUM]";
    // The title keeps 252 letters and three dots, 255 in all. " [ALBUM]" takes 8 more, so
    // NomCompil keeps 255 - 8 - 3 = 244 letters, followed by a single set of dots.
    QTest::newRow("300 characters") << long300 << "ALBUM" << coupe << QString(244, 'a') + "... [ALBUM]";
    QTest::newRow("exactly 255") << QString(255, 'b') << "X" << QString(255, 'b') << QString(248, 'b') + "... [X]";
    // 251 + 4 for " [X]" is exactly 255, so nothing is cut; one letter more costs four, since the
    // dots need room too.
    QTest::newRow("fits exactly") << QString(251, 'c') << "X" << QString(251, 'c') << QString(251, 'c') + " [X]";
    QTest::newRow("one over") << QString(252, 'c') << "X" << QString(252, 'c') << QString(248, 'c') + "... [X]";
  }
  void titreEtNomCompil() {
    QFETCH(QString, titre);
    QFETCH(QString, cd);
    QFETCH(QString, nom);
    QFETCH(QString, nomCompil);
    const Morceau m = NouveauMorceau(titre, "[CD]\\a.mp3", 10, cd, "MP3");
    QCOMPARE(m.Nom, nom);
    QCOMPARE(m.NomCompil, nomCompil);
    QVERIFY(m.NomCompil.size() <= 255);
    QCOMPARE(m.FichierCompil, QString("[CD]\\a.mp3 [%1]").arg(cd));
  }

  void cheminReel_data() {
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<QString>("lecteurCD");
    QTest::addColumn<QString>("reel");
    QTest::newRow("cd root file") << "[CD]\\a.mp3" << "D:" << "D:\\a.mp3";
    QTest::newRow("other drive") << "[CD]\\Album\\piste.mp3" << "E:" << "E:\\Album\\piste.mp3";
    // Only the drive letter and its colon are used; the label behind them must not enter the path.
    QTest::newRow("label behind colon") << "[CD]\\a.mp3" << "F: MUSIQUE" << "F:\\a.mp3";
    QTest::newRow("hard disk path") << "C:\\Musique\\a.mp3" << "D:" << "C:\\Musique\\a.mp3";
  }
  void cheminReel() {
    QFETCH(QString, stocke);
    QFETCH(QString, lecteurCD);
    QFETCH(QString, reel);
    QCOMPARE(CheminReel(stocke, lecteurCD), reel);
  }

  void cheminCDIsDriveIndependent() {
    QCOMPARE(CheminCD("D:\\Album\\piste.mp3"), QString("[CD]\\Album\\piste.mp3"));
    QCOMPARE(CheminReel(CheminCD("D:\\x.ogg"), "G:"), QString("G:\\x.ogg"));
  }

  void formaterTaille_data() {
    QTest::addColumn<double>("taille");
    QTest::addColumn<QString>("francais");
    QTest::addColumn<QString>("anglais");
    QTest::newRow("empty") << 0.0 << "0 Octets" << "0 Octets";
    QTest::newRow("1023") << 1023.0 << "1023 Octets" << "1023 Octets";
    QTest::newRow("1024") << 1024.0 << "1 Ko" << "1 Ko";
    QTest::newRow("1600") << 1600.0 << "2 Ko" << "2 Ko";
    // The unit is chosen before rounding: 1048575 is still below a megabyte, and 1023.999 then
    // rounds to 1024 Ko.
    QTest::newRow("just below a megabyte") << 1048575.0 << "1024 Ko" << "1024 Ko";
    // The decimal separator stays even when no decimals follow it, in both languages.
    QTest::newRow("1048576") << 1048576.0 << "1, Mo" << "1. Mo";
    QTest::newRow("1572864") << 1572864.0 << "1,5 Mo" << "1.5 Mo";
    QTest::newRow("two decimals") << 1048576.0 * 3.14159 << "3,14 Mo" << "3.14 Mo";
    QTest::newRow("rounds up to whole") << 1048576.0 * 2.999 << "3, Mo" << "3. Mo";
    QTest::newRow("no grouping") << 1048576.0 * 12345.5 << "12345,5 Mo" << "12345.5 Mo";
    // 5000000000 / 1048576 = 4768.37; a 32-bit integer could not hold this size.
    QTest::newRow("beyond 32 bits") << 5e9 << "4768,37 Mo" << "4768.37 Mo";
  }
  void formaterTaille() {
    QFETCH(double, taille);
    QFETCH(QString, francais);
    QFETCH(QString, anglais);
    QCOMPARE(FormaterTaille(taille, QLocale(QLocale::French, QLocale::France)), francais);
    QCOMPARE(FormaterTaille(taille, QLocale(QLocale::English, QLocale::UnitedStates)), anglais);
  }
};

QTEST_GUILESS_MAIN(TestConventions)
#include "test_conventions.moc"
