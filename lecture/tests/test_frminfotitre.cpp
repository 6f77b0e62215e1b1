#include <QApplication>
#include <QLabel>
#include <QTest>

#include "lecture/ecoute.h"
#include "lecture/frminfotitre.h"
#include "platform/formes/formes.h"

namespace {

// A text of this length made of words.
QString Mots(const QString& mot, int longueur) {
  return QString(mot + ' ').repeated(longueur / (mot.size() + 1) + 1).left(longueur).trimmed();
}

// What the label draws lies within the part of it the window shows.
bool RangsEntiers(const QLabel& label, const QWidget& fenetre) {
  int drapeaux = int(label.alignment());
  if (label.wordWrap()) drapeaux |= Qt::TextWordWrap;
  const QRect trace = label.fontMetrics().boundingRect(label.contentsRect(), drapeaux, label.text());
  return label.geometry().intersected(fenetre.rect()).contains(trace.translated(label.pos()));
}

}  // namespace

class TestFrmInfoTitre : public QObject {
  Q_OBJECT
 private slots:
  // Each value shows whole rows only: one too long ends with "…" on its last row and is whole
  // in its tooltip; a short one is shown as it is, without a tooltip. At the results' height
  // the CD name and its heading are left out, whole or not at all.
  void valuesShowWholeRows_data() {
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("hauteur");  // outer, in twips; 0 the design height
    QTest::addColumn<bool>("titreCoupe");
    QTest::addColumn<bool>("cheminCoupe");
    const QString long300 = Mots("Symphonie", 300);
    const QString cheminLong = "D:\\" + QString("Répertoire").repeated(12) + "\\piste.mp3";
    QTest::newRow("short values") << "Alpha - Beta" << "D:\\Rock\\a.mp3" << 0 << false << false;
    QTest::newRow("a 300-character title") << long300 << "D:\\Rock\\a.mp3" << 0 << true << false;
    QTest::newRow("a 300-character title, result height") << long300 << "D:\\Rock\\a.mp3" << 3200 << true << false;
    QTest::newRow("a path without spaces") << "Alpha" << cheminLong << 0 << false << false;
    QTest::newRow("a longer path without spaces") << "Alpha" << cheminLong.repeated(3) << 0 << false << true;
    QTest::newRow("a title of one long word") << QString("x").repeated(300) << "D:\\a.mp3" << 0 << true << false;
  }
  void valuesShowWholeRows() {
    QFETCH(QString, titre);
    QFETCH(QString, chemin);
    QFETCH(int, hauteur);
    QFETCH(bool, titreCoupe);
    QFETCH(bool, cheminCoupe);
    QWidget ouvreur;
    ouvreur.resize(700, 500);
    ouvreur.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ouvreur));
    FrmInfoTitre infos(&ouvreur);
    infos.Afficher({titre, chemin, "8 Ko", "ROCK"}, ouvreur, hauteur);
    QVERIFY(QTest::qWaitForWindowExposed(&infos));
    const auto& labels = infos.LabelInfoTitre1;
    for (const auto& [valeur, coupe, label] :
         {std::tuple{titre, titreCoupe, labels[0]}, std::tuple{chemin, cheminCoupe, labels[1]}}) {
      QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
      QVERIFY2(RangsEntiers(*label, infos), qPrintable(label->objectName()));
      QCOMPARE(label->text().endsWith(QChar(0x2026)), coupe);
      QCOMPARE(label->toolTip(), coupe ? valeur : QString());
      // The rows are the value's own text, wrapped.
      QString rangs = label->text();
      if (coupe) rangs.chop(1);
      QVERIFY(QString(valeur).remove(' ').startsWith(rangs.remove('\n').remove(' ')));
    }
    QCOMPARE(labels[2]->text(), QString("8 Ko"));
    for (QLabel* label : labels)
      if (label->isVisible()) QVERIFY2(RangsEntiers(*label, infos), qPrintable(label->objectName()));
    const bool nomDuCd = hauteur == 0;
    QCOMPARE(labels[7]->isVisible(), nomDuCd);
    QCOMPARE(labels[3]->isVisible(), nomDuCd);
    if (nomDuCd) QCOMPARE(labels[3]->text(), QString("ROCK"));
    for (int titreSeul : {4, 5, 6}) QVERIFY(labels[size_t(titreSeul)]->isVisible());
  }
};

QTEST_MAIN(TestFrmInfoTitre)
#include "test_frminfotitre.moc"
