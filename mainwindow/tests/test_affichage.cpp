/*
 * Checks which style name StyleAMontrer picks from a font's styles for a wanted weight and slant,
 * one table row per case.
 */
#include <QTest>

#include "mainwindow/affichage.h"

// Lets the list of styles travel through the QVariant behind addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<StylePolice>)

namespace {

// The styles DejaVu Sans has, in the order the font database gives them.
const QList<StylePolice> DejaVuSans = {
    {"Oblique", 400, true}, {"Condensed Bold Oblique", 700, true}, {"Bold", 700, false},
    {"Condensed Bold", 700, false}, {"ExtraLight", 200, false}, {"Condensed", 400, false},
    {"Condensed Oblique", 400, true}, {"Bold Oblique", 700, true}, {"Book", 400, false},
};

}  // namespace

class TestAffichage : public QObject {
  Q_OBJECT
 private slots:
  void theChooserShowsTheNearestStyle_data() {
    QTest::addColumn<QList<StylePolice>>("styles");
    QTest::addColumn<int>("poids");
    QTest::addColumn<bool>("penche");
    QTest::addColumn<QString>("attendu");
    // DejaVu Sans has two upright faces of weight 700, and "Condensed Bold Oblique" stands before
    // "Bold Oblique" in the list: being first with the right weight and slant is not enough to be
    // chosen.
    QTest::newRow("bold") << DejaVuSans << 700 << false << "Bold";
    QTest::newRow("bold slanted") << DejaVuSans << 700 << true << "Bold Oblique";
    QTest::newRow("slanted") << DejaVuSans << 400 << true << "Oblique";
    QTest::newRow("plain") << DejaVuSans << 400 << false << "Book";
    // SemiBold is 100 away from 700, Black 200 and Regular 300.
    QTest::newRow("nearest weight") << QList<StylePolice>{{"Regular", 400, false}, {"SemiBold", 600, false},
                                                          {"Black", 900, false}}
                                    << 700 << false << "SemiBold";
    // Bold has the exact weight, yet the slanted face wins although it is 400 away.
    QTest::newRow("the slant before the weight")
        << QList<StylePolice>{{"Bold", 700, false}, {"Light Italic", 300, true}} << 700 << true << "Light Italic";
    // With no slanted face to prefer, the weight alone decides.
    QTest::newRow("no slanted face") << QList<StylePolice>{{"Regular", 400, false}, {"Bold", 700, false}} << 700
                                     << true << "Bold";
    QTest::newRow("no style") << QList<StylePolice>{} << 400 << false << "";
  }
  void theChooserShowsTheNearestStyle() {
    QFETCH(QList<StylePolice>, styles);
    QFETCH(int, poids);
    QFETCH(bool, penche);
    QFETCH(QString, attendu);
    QCOMPARE(StyleAMontrer(styles, poids, penche), attendu);
  }
};

QTEST_GUILESS_MAIN(TestAffichage)
#include "test_affichage.moc"
