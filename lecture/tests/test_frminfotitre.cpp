#include <QApplication>
#include <QLabel>
#include <QTest>

#include "lecture/ecoute.h"
#include "lecture/frminfotitre.h"
#include "platform/formes/formes.h"
#include "testsupport/proprietestest.h"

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

// A label of the window by its name, as a user's tool would find it.
QLabel* Label(const QWidget& fenetre, int index) {
  return fenetre.findChild<QLabel*>(QStringLiteral("LabelInfoTitre1(%1)").arg(index));
}

}  // namespace

Q_DECLARE_METATYPE(ProprietesAudio)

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
    infos.Afficher({titre, chemin, "8 Ko", "ROCK", {}}, ouvreur, hauteur);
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

  // Under the size, "Durée" and "Qualité" head one line each, in the style of the other
  // headings and values; the CD name moves down by what they take and the window grows by
  // exactly that: the lines and the design's spacing, no more. At the results' height they
  // are shown too and the CD name is still left out.
  void propertiesShowUnderTheSize_data() {
    QTest::addColumn<ProprietesAudio>("audio");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<QString>("duree");
    QTest::addColumn<QString>("qualite");
    const std::optional<int> rien;
    QTest::newRow("all known") << Proprietes(205000, 192, 44100, 2) << 0 << "3 min 25 s" << "192 kbit/s, 44,1 kHz, stéréo";
    QTest::newRow("hours, six channels") << Proprietes(3725000, 448, 48000, 6) << 0 << "1 h 02 min 05 s"
                                         << "448 kbit/s, 48 kHz, 6 canaux";
    QTest::newRow("the quality partly known") << Proprietes(1000, rien, 22050, 1) << 0 << "1 s" << "22,05 kHz, mono";
    QTest::newRow("nothing known") << ProprietesAudio() << 0 << "inconnue" << "inconnue";
    QTest::newRow("result height") << Proprietes(205000, 192, 44100, 2) << 3200 << "3 min 25 s"
                                   << "192 kbit/s, 44,1 kHz, stéréo";
  }
  void propertiesShowUnderTheSize() {
    QFETCH(ProprietesAudio, audio);
    QFETCH(int, hauteur);
    QFETCH(QString, duree);
    QFETCH(QString, qualite);
    QWidget ouvreur;
    ouvreur.resize(700, 500);
    ouvreur.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ouvreur));
    FrmInfoTitre infos(&ouvreur);
    InfosTitre valeurs{"Alpha", "D:\\a.mp3", "8 Ko", "ROCK", audio};
    infos.Afficher(valeurs, ouvreur, hauteur);
    QVERIFY(QTest::qWaitForWindowExposed(&infos));

    QLabel *taille = Label(infos, 2), *titreTaille = Label(infos, 6), *titreDuree = Label(infos, 10),
           *valeurDuree = Label(infos, 8), *titreQualite = Label(infos, 11), *valeurQualite = Label(infos, 9),
           *titreCd = Label(infos, 7);
    for (QLabel* label : {titreDuree, valeurDuree, titreQualite, valeurQualite}) QVERIFY(label);
    QCOMPARE(titreDuree->text(), QString("Durée"));
    QCOMPARE(titreQualite->text(), QString("Qualité"));
    QCOMPARE(valeurDuree->text(), duree);
    QCOMPARE(valeurQualite->text(), qualite);
    for (QLabel* label : {titreDuree, titreQualite}) {
      QCOMPARE(label->font(), titreTaille->font());
      QCOMPARE(label->alignment(), titreTaille->alignment());
    }
    for (QLabel* label : {valeurDuree, valeurQualite}) {
      QCOMPARE(label->font(), taille->font());
      QCOMPARE(label->alignment(), taille->alignment());
      QVERIFY(label->toolTip().isEmpty());
    }
    // Whole, inside the window, in this order from the size down, each as high as one line.
    const QList<QLabel*> colonne{taille, titreDuree, valeurDuree, titreQualite, valeurQualite};
    for (QLabel* label : colonne) {
      QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
      QVERIFY2(infos.rect().contains(label->geometry()), qPrintable(label->objectName()));
      QVERIFY2(RangsEntiers(*label, infos), qPrintable(label->objectName()));
    }
    for (QLabel* label : {titreDuree, valeurDuree, titreQualite, valeurQualite})
      QVERIFY2(label->height() >= label->fontMetrics().height() && label->height() < 2 * label->fontMetrics().height(),
               qPrintable(label->objectName()));
    // The design's spacing: a heading's value from its bottom row on, 7 pixels between a value
    // and the next heading.
    QCOMPARE(titreDuree->y(), taille->y() + 33 + 7);
    QCOMPARE(valeurDuree->y(), titreDuree->y() + titreDuree->height() - 1);
    QCOMPARE(titreQualite->y(), valeurDuree->y() + valeurDuree->height() + 7);
    QCOMPARE(valeurQualite->y(), titreQualite->y() + titreQualite->height() - 1);
    QCOMPARE(titreCd->y(), valeurQualite->y() + valeurQualite->height() + 7);
    const int ajout = titreCd->y() - 208;
    QCOMPARE(infos.AjoutProprietes(), ajout);
    if (hauteur == 0) {
      QCOMPARE(infos.height(), 253 + ajout);
      QVERIFY(titreCd->isVisible());
      QVERIFY(Label(infos, 3)->isVisible());
      QVERIFY(RangsEntiers(*Label(infos, 3), infos));
    } else {
      QCOMPARE(infos.height(), hauteur / TwipsParPixel - CadreFenetre(infos).top() - CadreFenetre(infos).bottom() + ajout);
      QVERIFY(!titreCd->isVisible());
      QVERIFY(!Label(infos, 3)->isVisible());
    }
  }
};

QTEST_MAIN(TestFrmInfoTitre)
#include "test_frminfotitre.moc"
