/*
 * Pins the wording and rounding of three texts: a track's duration, its quality line and the total
 * duration of a list. Each test runs over a table of inputs with the exact text expected, so a
 * changed space, comma or accent makes a row fail. The rows share no state and can be extended
 * freely.
 */
#include <QTest>

#include "lecture/texteproprietes.h"
#include "testsupport/proprietestest.h"

// QTest carries column values in a QVariant, which needs these types declared before addColumn and
// QFETCH use them.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(ProprietesAudio)

class TestTexteProprietes : public QObject {
  Q_OBJECT
 private slots:
  void duration_data() {
    QTest::addColumn<std::optional<qint64>>("dureeMs");
    QTest::addColumn<QString>("texte");
    // A value streamed into a row must have exactly the column's type, so the plain number is
    // wrapped in the optional.
    const auto ms = [](qint64 valeur) { return std::optional<qint64>(valeur); };
    QTest::newRow("unknown") << std::optional<qint64>() << "inconnue";
    QTest::newRow("negative") << ms(-5) << "inconnue";
    QTest::newRow("zero") << ms(0) << "0 s";
    // Rounding alone would give (100 + 500) / 1000 = 0; the result is raised to 1, and exactly 0
    // ms is what shows "0 s".
    QTest::newRow("a tenth of a second") << ms(100) << "1 s";
    // The limit lies at the half second: 1499 gives 1999 / 1000 = 1, while 1500 gives 2000 / 1000
    // = 2.
    QTest::newRow("just under a second rounds up") << ms(1499) << "1 s";
    QTest::newRow("half a second rounds up") << ms(1500) << "2 s";
    QTest::newRow("59.4 s") << ms(59400) << "59 s";
    // Rounding comes before the split into units: 59500 ms becomes 60 s, which then reads as a
    // full minute.
    QTest::newRow("59.5 s is a minute") << ms(59500) << "1 min 00 s";
    QTest::newRow("3 min 25 s") << ms(205000) << "3 min 25 s";
    QTest::newRow("3 min 05 s") << ms(185000) << "3 min 05 s";
    QTest::newRow("59 min 59 s") << ms(3599000) << "59 min 59 s";
    QTest::newRow("an hour") << ms(3600000) << "1 h 00 min 00 s";
    QTest::newRow("1 h 02 min 05 s") << ms(3725000) << "1 h 02 min 05 s";
    // Hours do not roll over into days: 360061 s is 100 h with 61 s left.
    QTest::newRow("100 hours") << ms(360000000 + 61000) << "100 h 01 min 01 s";
  }
  void duration() {
    QFETCH(std::optional<qint64>, dureeMs);
    QFETCH(QString, texte);
    QCOMPARE(TexteDuree(dureeMs), texte);
  }

  void quality_data() {
    QTest::addColumn<ProprietesAudio>("proprietes");
    QTest::addColumn<QString>("texte");
    // The duration stays empty because the quality text does not use it.
    const auto p = [](std::optional<int> debit, std::optional<int> frequence, std::optional<int> canaux) {
      return Proprietes({}, debit, frequence, canaux);
    };
    const std::optional<int> rien;
    QTest::newRow("all known") << p(192, 44100, 2) << "192 kbit/s, 44,1 kHz, stéréo";
    QTest::newRow("mono 48 kHz") << p(64, 48000, 1) << "64 kbit/s, 48 kHz, mono";
    QTest::newRow("six channels") << p(448, 48000, 6) << "448 kbit/s, 48 kHz, 6 canaux";
    QTest::newRow("22,05 kHz") << p(32, 22050, 1) << "32 kbit/s, 22,05 kHz, mono";
    QTest::newRow("11,025 kHz") << p(rien, 11025, 2) << "11,025 kHz, stéréo";
    QTest::newRow("8 kHz") << p(rien, 8000, rien) << "8 kHz";
    QTest::newRow("under a kilohertz") << p(rien, 500, rien) << "500 Hz";
    QTest::newRow("bit rate only") << p(320, rien, rien) << "320 kbit/s";
    QTest::newRow("no bit rate") << p(rien, 96000, 2) << "96 kHz, stéréo";
    QTest::newRow("channels only") << p(rien, rien, 1) << "mono";
    QTest::newRow("nothing known") << p(rien, rien, rien) << "inconnue";
    // A value that is present but zero is left out just like a missing one.
    QTest::newRow("zeros are unknown") << p(0, 0, 0) << "inconnue";
  }
  void quality() {
    QFETCH(ProprietesAudio, proprietes);
    QFETCH(QString, texte);
    QCOMPARE(TexteQualite(proprietes), texte);
  }

  void totalDuration_data() {
    QTest::addColumn<qint64>("totalMs");
    QTest::addColumn<qint64>("inconnues");
    QTest::addColumn<qint64>("nombre");
    QTest::addColumn<QString>("texte");
    // As qint64, the products match the column's type and hold large totals: 1234 hours are
    // 4442400000 ms, beyond 32 bits.
    const qint64 heure = 3600000, minute = 60000;
    QTest::newRow("empty list") << qint64(0) << qint64(0) << qint64(0) << QString();
    QTest::newRow("12 h 34 min") << 12 * heure + 34 * minute << qint64(0) << qint64(200) << "Durée totale : 12 h 34 min";
    QTest::newRow("minutes on two digits") << 2 * heure + 4 * minute << qint64(0) << qint64(30)
                                           << "Durée totale : 2 h 04 min";
    // From an hour on, minutes are rounded: 3629 s gives 3659 / 60 = 60 minutes, and 3630 s in the
    // next row gives 3660 / 60 = 61.
    QTest::newRow("29 s rounds down") << heure + 29000 << qint64(0) << qint64(30) << "Durée totale : 1 h 00 min";
    QTest::newRow("30 s rounds up") << heure + 30000 << qint64(0) << qint64(30) << "Durée totale : 1 h 01 min";
    QTest::newRow("under an hour: seconds") << 34 * minute + 12000 << qint64(0) << qint64(9)
                                            << "Durée totale : 34 min 12 s";
    QTest::newRow("under a minute") << qint64(45000) << qint64(0) << qint64(1) << "Durée totale : 45 s";
    QTest::newRow("thousands of hours") << 1234 * heure << qint64(0) << qint64(1000000) << "Durée totale : 1234 h 00 min";
    QTest::newRow("some unknown") << 12 * heure + 34 * minute << qint64(3) << qint64(200)
                                  << "Durée totale : 12 h 34 min (durée inconnue pour 3 morceaux)";
    QTest::newRow("one unknown") << 3 * minute << qint64(1) << qint64(2)
                                 << "Durée totale : 3 min 00 s (durée inconnue pour 1 morceau)";
    // With as many unknown as rows, the total of 0 means nothing and is not shown as "0 s".
    QTest::newRow("all unknown") << qint64(0) << qint64(5) << qint64(5) << "Durée totale : inconnue";
  }
  void totalDuration() {
    QFETCH(qint64, totalMs);
    QFETCH(qint64, inconnues);
    QFETCH(qint64, nombre);
    QFETCH(QString, texte);
    QCOMPARE(TexteDureeTotale(totalMs, inconnues, nombre), texte);
  }
};

QTEST_MAIN(TestTexteProprietes)
#include "test_texteproprietes.moc"
