#pragma once
#include <QString>
#include <QTest>

// Taken names at the usual 255-byte limit, each before ".mp3" ("debut"), with what is kept of
// it in the numbered names ("coupe"): the rows of a test that copies them again and again.
inline void LignesNomsALaLimite() {
  QTest::addColumn<QString>("debut");
  QTest::addColumn<QString>("coupe");
  QTest::newRow("255 bytes") << QString(251, 'a') << QString(249, 'a');
  QTest::newRow("254 bytes") << QString(250, 'b') << QString(249, 'b');
  QTest::newRow("two-byte letters") << QString(125, QChar(0xE9)) + "a" << QString(124, QChar(0xE9));
}
