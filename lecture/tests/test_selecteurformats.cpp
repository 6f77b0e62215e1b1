/*
 * Checks how presses on a movable view of at most ten boxes act on the table of extensions held in
 * Etat. Each test fills a fresh Etat through Table, then reads the outcome back as a string of 0
 * and 1 through Choix, or as boxes through BoitesFormats. The view's offset, DecalageFormats,
 * links the two: box b stands for extension b + offset.
 */
#include <QTest>

#include "core/demarrage.h"
#include "lecture/selecteurformats.h"

namespace {

// A table of n extensions E00.. with the given selection in row 0, and row 1 all ticked.
void Table(Etat& etat, int n, const QString& choix) {
  // The table keeps its last index, not a count: n = 0 stores -1, and the loops here and in Choix
  // then do nothing. The string needs at least n characters.
  etat.Formats.DernierFormat = n - 1;
  for (int i = 0; i < n; ++i) {
    etat.Formats.ExtFormat[i] = QString("E%1").arg(i, 2, 10, QChar('0'));
    etat.Formats.SelFormat[i] = {uint8_t(choix[i] == '1'), 1};
  }
}

QString Choix(const Etat& etat, int rangee = 0) {
  QString texte;
  for (int i = 0; i <= etat.Formats.DernierFormat; ++i) texte += etat.Formats.SelFormat[i][rangee] ? '1' : '0';
  return texte;
}

}  // namespace

class TestSelecteurFormats : public QObject {
  Q_OBJECT
 private slots:
  // Twelve extensions, the view moved by two: box 1 shows extension 3.
  void rightPress_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<int>("boite");
    QTest::addColumn<QString>("apres");
    QTest::newRow("all selected: only this one") << "111111111111" << 1 << "000100000000";
    // Box 1 at offset 2 is extension 3, ticked while others are not, so all twelve get selected,
    // including 0 and 1, which lie before the view.
    QTest::newRow("some, ticked box: all, hidden ones too") << "100100000001" << 1 << "111111111111";
    QTest::newRow("some, unticked box: only this one") << "100100000001" << 0 << "001000000000";
    // The view's last box reaches the last extension: 9 + 2 = 11.
    QTest::newRow("none selected: only this one") << "000000000000" << 9 << "000000000001";
  }
  void rightPress() {
    QFETCH(QString, avant);
    QFETCH(int, boite);
    QFETCH(QString, apres);
    Etat etat;
    Table(etat, 12, avant);
    etat.DecalageFormats = 2;
    // The tick passed is the one the box showed before the press, hence the same shift by 2 into
    // the starting string.
    AppuiDroitFormat(etat, 0, boite, avant[boite + 2] == '1');
    QCOMPARE(Choix(etat), apres);
    QCOMPARE(Choix(etat, 1), QString(12, '1'));  // the copy window's row is untouched
  }

  void leftClickFollowsTheViewAndTheBlock() {
    Etat etat;
    Table(etat, 12, "000000000000");
    etat.DecalageFormats = 2;
    QVERIFY(ClicFormat(etat, 1, 0, false));
    // Box 0 at offset 2 is extension 2, so only the third character turns to 0.
    QCOMPARE(Choix(etat, 1), QString("110111111111"));
    etat.BloquerClicFormat = 1;
    QVERIFY(!ClicFormat(etat, 0, 0, true));
    QCOMPARE(Choix(etat), QString(12, '0'));
  }

  // Twelve extensions in ten boxes leave offsets 0 to 2: minus is off at 0, plus is off at 2, and
  // both are on at 1.
  void arrowsWithTwelveExtensions() {
    Etat etat;
    Table(etat, 12, "000000000000");
    auto premiere = [&] { return BoitesFormats(etat, 0).front().Legende; };
    EtatFleches fleches = FormatSuivant(etat);
    QCOMPARE(premiere(), QString("E01"));
    QVERIFY(fleches.MoinsActif && fleches.PlusActif);
    fleches = FormatSuivant(etat);
    QCOMPARE(premiere(), QString("E02"));
    QCOMPARE(BoitesFormats(etat, 0).back().Legende, QString("E11"));
    QVERIFY(fleches.MoinsActif && !fleches.PlusActif);
    fleches = FormatPrecedent(etat);
    QCOMPARE(premiere(), QString("E01"));
    QVERIFY(fleches.PlusActif && fleches.MoinsActif);
    fleches = FormatPrecedent(etat);
    QVERIFY(!fleches.MoinsActif);
    fleches = DernierFormatVisible(etat);
    QCOMPARE(etat.DecalageFormats, 2);
    QVERIFY(fleches.MoinsActif && !fleches.PlusActif);
    fleches = PremierFormat(etat);
    QCOMPARE(etat.DecalageFormats, 0);
    QVERIFY(!fleches.MoinsActif && fleches.PlusActif);
  }

  void boxesShowAtMostTen_data() {
    QTest::addColumn<int>("formats");
    QTest::addColumn<int>("boites");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("ten") << 10 << 10;
    QTest::newRow("twenty-seven") << 27 << 10;
  }
  void boxesShowAtMostTen() {
    QFETCH(int, formats);
    QFETCH(int, boites);
    Etat etat;
    Table(etat, formats, QString(formats, '1'));
    const auto montrees = BoitesFormats(etat, 0);
    QCOMPARE(int(montrees.size()), boites);
    for (const BoiteFormat& boite : montrees) QVERIFY(boite.Coche);
  }
};

QTEST_GUILESS_MAIN(TestSelecteurFormats)
#include "test_selecteurformats.moc"
