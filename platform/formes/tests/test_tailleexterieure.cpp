#include <QTest>

#include "platform/formes/tailleexterieure.h"

namespace {

// One run of a window: given the saved outer size, shown unframed, framed (or not) by the
// window manager, then closed; returns the outer size it saves.
QSize Executer(QSize sauvee, QSize cadre, bool fermeeAvantCadre) {
  TailleExterieure taille;
  QSize interieure = taille.Demander(sauvee);
  if (const auto encore = taille.CadreVu(interieure, {0, 0})) interieure = *encore;
  if (!fermeeAvantCadre)
    if (const auto encore = taille.CadreVu(interieure, cadre)) interieure = *encore;
  return taille.Exterieure(interieure);
}

}  // namespace

class TestTailleExterieure : public QObject {
  Q_OBJECT
 private slots:
  void outerSizeSurvivesRestarts_data() {
    QTest::addColumn<QSize>("cadre");
    QTest::addColumn<bool>("fermeeAvantCadre");
    QTest::newRow("framed after it is shown") << QSize(2, 25) << false;
    QTest::newRow("closed before it was framed") << QSize(2, 25) << true;
    QTest::newRow("never framed") << QSize(0, 0) << false;
  }
  void outerSizeSurvivesRestarts() {
    QFETCH(QSize, cadre);
    QFETCH(bool, fermeeAvantCadre);
    QSize sauvee(650, 492);
    for (int demarrage = 0; demarrage < 3; ++demarrage) sauvee = Executer(sauvee, cadre, fermeeAvantCadre);
    QCOMPARE(sauvee, QSize(650, 492));
  }

  void frameSeenLateSetsTheInnerSizeOnce() {
    TailleExterieure taille;
    QCOMPARE(taille.Demander({650, 492}), QSize(650, 492));
    QCOMPARE(taille.CadreVu({650, 492}, {0, 0}), std::optional<QSize>());
    QCOMPARE(taille.CadreVu({650, 492}, {2, 25}), std::optional<QSize>(QSize(648, 467)));
    QCOMPARE(taille.CadreVu({648, 467}, {2, 25}), std::optional<QSize>());
    QCOMPARE(taille.Exterieure({648, 467}), QSize(650, 492));
    // Asked again once the frame is known: no second pass needed.
    QCOMPARE(taille.Demander({900, 700}), QSize(898, 675));
  }

  void sizeTheUserGivesIsMeasured() {
    TailleExterieure taille;
    taille.Demander({650, 492});
    taille.CadreVu({650, 492}, {2, 25});
    QCOMPARE(taille.CadreVu({700, 500}, {2, 25}), std::optional<QSize>());
    QCOMPARE(taille.Exterieure({700, 500}), QSize(702, 525));
    // A frame that changes later does not undo the user's size.
    QCOMPARE(taille.CadreVu({700, 500}, {4, 30}), std::optional<QSize>());
    QCOMPARE(taille.Exterieure({700, 500}), QSize(704, 530));
  }

  void windowShownMaximisedRestoresToTheSizeAsked() {
    TailleExterieure taille;
    const QSize donnee = taille.Demander({650, 492});
    // Never seen normal: the maximised window's frame stands in for the one to come.
    QCOMPARE(taille.InterieureEncadree(donnee, {0, 22}), QSize(650, 470));
    QCOMPARE(taille.Exterieure(donnee), QSize(650, 492));
    // Restored: the first normal frame sets the inner size.
    QCOMPARE(taille.CadreVu(donnee, {2, 25}), std::optional<QSize>(QSize(648, 467)));
    QCOMPARE(taille.InterieureEncadree({648, 467}, {0, 22}), QSize(648, 467));
  }
};

QTEST_GUILESS_MAIN(TestTailleExterieure)
#include "test_tailleexterieure.moc"
