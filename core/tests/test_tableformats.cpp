#include <QTest>

#include "core/tableformats.h"

class TestTableFormats : public QObject {
  Q_OBJECT
 private slots:
  void defaultsAreTheTwentySevenInOrder() {
    TableFormats formats;
    formats.SelFormat[3] = {1, 0};
    FormatsParDefaut(formats);
    QCOMPARE(formats.DernierFormat, 26);
    QCOMPARE(formats.ExtFormat[0], QString("669"));
    QCOMPARE(formats.ExtFormat[13], QString("MP3"));
    QCOMPARE(formats.ExtFormat[26], QString("YM"));
    QVERIFY(formats.ExtFormat[27].isEmpty());
    // The order is the case-blind ascending order of the extension window's sorted list.
    for (int i = 1; i <= formats.DernierFormat; ++i)
      QVERIFY2(QString::compare(formats.ExtFormat[i - 1], formats.ExtFormat[i], Qt::CaseInsensitive) < 0,
               qPrintable(formats.ExtFormat[i]));
    QCOMPARE(formats.SelFormat[3][0], uint8_t(1));  // selections are left as they were
  }
};

QTEST_GUILESS_MAIN(TestTableFormats)
#include "test_tableformats.moc"
