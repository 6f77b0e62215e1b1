/*
 * Runs AjusterTexte on places 300 pixels wide whose height is given in rows of the default font,
 * so that the cases hold whatever font the platform supplies. Each data row gives a text, a place,
 * and the row count and cut flag expected. The body then checks what holds for every result with
 * rows: each fits the place, and together they follow the text from its start.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "platform/formes/texteajuste.h"

class TestTexteAjuste : public QObject {
  Q_OBJECT

  QFont police;
  // Declared after `police`, which it is built from: members are initialised in the order of their
  // declaration.
  QFontMetrics mesures{police};

  // The height that holds this many rows as a label draws them.
  int Hauteur(int rangs) const {
    // The last newline is dropped so that no break follows the last row: 2 gives "X\nX".
    const QString lignes = QString("X\n").repeated(rangs).chopped(1);
    return mesures.boundingRect(QRect(0, 0, 300, 10000), Qt::AlignHCenter | Qt::AlignTop, lignes).height();
  }

 private slots:
  void cases_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("rangsPlace");   // the rows the place holds, less one pixel when negative
    QTest::addColumn<int>("rangs");         // the rows shown
    QTest::addColumn<bool>("coupe");
    const QString phrase = QString("un deux trois quatre cinq six sept huit neuf dix ").repeated(6).trimmed();
    QTest::newRow("fits on one row") << "Alpha - Beta" << 2 << 1 << false;
    QTest::newRow("wraps at spaces onto the rows it has") << phrase.left(90) << 3 << 2 << false;
    QTest::newRow("too long: the last row ends with an ellipsis") << phrase << 2 << 2 << true;
    QTest::newRow("a row less one pixel holds no row") << phrase << -1 << 0 << true;
    QTest::newRow("one long word is broken anywhere") << QString("x").repeated(80) << 3 << 2 << false;
    QTest::newRow("empty") << QString() << 1 << 0 << false;
  }
  void cases() {
    QFETCH(QString, texte);
    QFETCH(int, rangsPlace);
    QFETCH(int, rangs);
    QFETCH(bool, coupe);
    // A rangsPlace of -1 gives Hauteur(1) - 1, one pixel short of a single row; 3 gives
    // Hauteur(3).
    const QSize place(300, rangsPlace < 0 ? Hauteur(-rangsPlace) - 1 : Hauteur(rangsPlace));
    const TexteAjuste ajuste = AjusterTexte(texte, police, place, Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(ajuste.Coupe, coupe);
    // Rows are the newlines plus one; an empty text is counted apart, since that sum would give 1
    // for it.
    QCOMPARE(ajuste.Texte.isEmpty() ? 0 : int(ajuste.Texte.count('\n')) + 1, rangs);
    if (rangs == 0) return;
    // Every row within the place, the whole within its height.
    for (const QString& rang : ajuste.Texte.split('\n')) QVERIFY(mesures.horizontalAdvance(rang) <= place.width());
    QVERIFY(mesures.boundingRect(QRect(QPoint(), place), Qt::AlignHCenter | Qt::AlignTop, ajuste.Texte).height() <=
            place.height());
    QCOMPARE(ajuste.Texte.endsWith(QChar(0x2026)), coupe);
    // The rows are the text's own, in order.
    QString suite = ajuste.Texte;
    // The ellipsis is not part of the source text, so it goes before the comparison. Spaces are
    // left out on both sides because rows are trimmed where they wrap.
    if (coupe) suite.chop(1);
    QVERIFY(QString(texte).remove(' ').startsWith(suite.remove('\n').remove(' ')));
  }
};

QTEST_MAIN(TestTexteAjuste)
#include "test_texteajuste.moc"
