#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "compare/analysecd.h"
#include "compare/attenteresultats.h"
#include "compare/copiecd.h"
#include "compare/listeresultats.h"
#include "compare/frminfocopy.h"
#include "compare/frminforech.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "testsupport/bancresultats.h"

namespace {

enum class Sorte { Recherche, Copie, FinCopie };

// The search summary as the engine writes it, for `connus` tracks known out of `trouves`,
// each known one of 153 KB and each new one of 160 KB.
QString ResumeDeRecherche(qint64 trouves, qint64 connus) {
  const double tailleConnus = connus * 153.0 * 1024, tailleNouveaux = (trouves - connus) * 160.0 * 1024;
  QString ligne = QStringLiteral("Méthode %1 : %2 nouveaux morceaux (%3) sur %4 - %5 morceaux déjà mémorisés (%6).");
  const auto methode = [&](int numero) {
    return ligne.arg(numero)
        .arg(trouves - connus)
        .arg(FormaterTaille(tailleNouveaux))
        .arg(trouves)
        .arg(connus)
        .arg(FormaterTaille(tailleConnus));
  };
  return QStringLiteral("Analyse terminée.\r\n\n") + methode(1) + QStringLiteral("\r\n") + methode(2);
}

// The whole text is laid out inside the label, as the label draws it.
bool TexteEntier(const QLabel& label) {
  int drapeaux = int(label.alignment());
  if (label.wordWrap()) drapeaux |= Qt::TextWordWrap;
  const QRect place = label.contentsRect();
  return place.contains(label.fontMetrics().boundingRect(place, drapeaux, label.text()));
}

}  // namespace

Q_DECLARE_METATYPE(Sorte)

// The summaries of large CDs, in the search window and the copy window, at the design size
// and the smallest one.
class TestResumesResultats : public QObject, BancResultats<QWidget> {
  Q_OBJECT

  struct Vue {
    std::unique_ptr<QWidget> fenetre;
    QLabel* etiquette;
    QList<QWidget*> listes;
    QWidget* bouton;
  };

  Vue Montrer(Sorte sorte, qint64 trouves, qint64 connus) {
    if (sorte == Sorte::Recherche) {
      auto* f = new FrmInfoRech(*etat, *utilisateur, *modele);
      f->Montrer();
      f->MontrerResume(ResumeDeRecherche(trouves, connus));
      return {std::unique_ptr<QWidget>(f), f->Label2, {f->List1, f->List2}, f->CommandOkannul};
    }
    auto* f = new FrmInfoCopy(*etat, *modele);
    f->Montrer();
    etat->NbMorceaux = trouves;
    etat->NbSelectionnes = trouves - connus;
    etat->TailleSelection = etat->NbSelectionnes * 5.2 * 1024 * 1024;
    etat->TextesTaille[0] = FormaterTaille(trouves * 5.2 * 1024 * 1024);
    // As the copy shows its summaries: the text set, the window laid out at its next events.
    f->LabelInfoCopy->setText(TexteResultats(sorte == Sorte::Copie ? ResumeCopie(*etat) : ResumeFinCopie(*etat)));
    QCoreApplication::processEvents();
    return {std::unique_ptr<QWidget>(f), f->LabelInfoCopy, {f->ListInfocopy}, f->ComAnnuleCopie};
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    Preparer();
  }
  void cleanup() { Liberer(); }

  void aLargeSummaryIsWholeAtTheDesignAndTheSmallestSize_data() {
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<qint64>("trouves");
    QTest::addColumn<qint64>("connus");
    QTest::addColumn<bool>("plusPetite");
    for (const auto& [nom, sorte] : {std::pair{"search", Sorte::Recherche}, std::pair{"copy", Sorte::Copie},
                                     std::pair{"copy done", Sorte::FinCopie}})
      for (const auto& [chiffres, trouves] : {std::pair{4, 3000LL}, std::pair{5, 30000LL}, std::pair{6, 300000LL}})
        for (const bool plusPetite : {false, true})
          QTest::addRow("%s, %d digits, %s size", nom, chiffres, plusPetite ? "smallest" : "design")
              << sorte << trouves << trouves * 2 / 3 << plusPetite;
  }
  void aLargeSummaryIsWholeAtTheDesignAndTheSmallestSize() {
    QFETCH(Sorte, sorte);
    QFETCH(qint64, trouves);
    QFETCH(qint64, connus);
    QFETCH(bool, plusPetite);
    Vue vue = Montrer(sorte, trouves, connus);
    QWidget& f = *vue.fenetre;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (plusPetite) f.resize(1, 1);
    QTRY_VERIFY(TexteEntier(*vue.etiquette));
    QLabel& etiquette = *vue.etiquette;
    // Each size stays with its unit, and the text wraps over the label's whole width.
    QVERIFY2(etiquette.text().contains(QStringLiteral("\u00A0Mo)")), qPrintable(etiquette.text()));
    QVERIFY2(!etiquette.text().contains(QStringLiteral(" Mo")), qPrintable(etiquette.text()));
    QCOMPARE(etiquette.contentsRect().width(), etiquette.width());
    QVERIFY(etiquette.wordWrap());
    // The label holds its lines between the lists and the button, inside the window.
    QVERIFY(f.rect().contains(etiquette.geometry()));
    QVERIFY(etiquette.geometry().bottom() < vue.bouton->y());
    for (QWidget* liste : vue.listes) {
      QVERIFY(liste->height() > 0);
      QVERIFY(liste->geometry().bottom() < etiquette.y());
    }
  }

  // At its smallest size a window whose summary takes more lines grows its least height: the
  // lists keep the height they have with a short summary.
  void theLeastHeightGrowsWithTheSummarysLines_data() {
    QTest::addColumn<Sorte>("sorte");
    QTest::newRow("search") << Sorte::Recherche;
    QTest::newRow("copy") << Sorte::Copie;
  }
  void theLeastHeightGrowsWithTheSummarysLines() {
    QFETCH(Sorte, sorte);
    int listeCourte = 0, hauteurCourte = 0;
    {
      Vue courte = Montrer(sorte, 3, 2);
      courte.fenetre->resize(1, 1);
      QTRY_VERIFY(TexteEntier(*courte.etiquette));
      listeCourte = courte.listes.first()->height();
      hauteurCourte = courte.fenetre->height();
    }
    Vue longue = Montrer(sorte, 300000, 200000);
    longue.fenetre->resize(1, 1);
    QTRY_VERIFY(TexteEntier(*longue.etiquette));
    if (longue.etiquette->height() > 4 * longue.etiquette->fontMetrics().lineSpacing() + 2)
      QVERIFY(longue.fenetre->height() > hauteurCourte);
    QVERIFY(qAbs(longue.listes.first()->height() - listeCourte) <= 1);
  }
};

QTEST_MAIN(TestResumesResultats)
#include "test_resumesresultats.moc"
