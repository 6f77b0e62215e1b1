#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

#include "compare/analysecd.h"
#include "compare/frminfocopy.h"
#include "compare/frminforech.h"
#include "compare/geometrieresultats.h"
#include "core/demarrage.h"
#include "lecture/ecoute.h"
#include "lecture/frminfotitre.h"
#include "platform/formes/formes.h"
#include "platform/formes/utilisateurfenetre.h"
#include "testsupport/bancresultats.h"
#include "testsupport/pose.h"
#include "testsupport/quandfenetre.h"

namespace {

enum class Sorte { Recherche, Copie };

// One result window as the commands use it: shown at the size the settings hold, kept for
// the next time when it is unloaded.
struct Resultats {
  std::unique_ptr<QWidget> Fenetre;
  std::function<void()> Decharger;
};

bool SurLEcran(const QWidget& fenetre) {
  return QApplication::primaryScreen()->geometry().contains(Exterieur(fenetre));
}

QString Texte(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

Q_DECLARE_METATYPE(Sorte)

// Run by a window manager: the frame around the windows is its own, and it makes it known
// some time after each window is shown.
class TestFenetresResultats : public QObject, BancResultats<QWidget> {
  Q_OBJECT

  Resultats Ouvrir(Sorte sorte) {
    if (sorte == Sorte::Recherche) {
      auto* f = new FrmInfoRech(*etat, *utilisateur, *modele);
      f->Montrer();
      return {std::unique_ptr<QWidget>(f), [f] { f->EnregistrerGeometrie(); }};
    }
    auto* f = new FrmInfoCopy(*etat, *modele);
    f->Montrer();
    return {std::unique_ptr<QWidget>(f), [f] { f->Decharger(); }};
  }
  QSize Gardee(Sorte sorte) const {
    return sorte == Sorte::Recherche ? QSize(etat->LargeurInfoRech, etat->HauteurInfoRech)
                                     : QSize(etat->LargeurInfoCopie, etat->HauteurInfoCopie);
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // A CD-ROM drive without a disc.
    dossier->EcrireLecteurs({"D: cdrom " + dossier->Chemin() + "sans disque"});
    Preparer();
    OuvrirPourCopie(*etat);
    etat->LecteurCD = "D:";
  }
  void cleanup() { Liberer(); }

  // Closed at a size (the design's, one the settings gave, one the user chose), each window
  // opens again at that size, inner and outer, and its outer size is what the settings keep.
  void aWindowClosedAtASizeOpensAgainAtIt_data() {
    QTest::addColumn<Sorte>("sorte");
    QTest::addColumn<QSize>("gardee");     // outer, in pixels; empty: none saved
    QTest::addColumn<QSize>("choisie");    // inner, given the first time; empty: none
    for (const auto& [nom, sorte] : {std::pair{"search", Sorte::Recherche}, std::pair{"copy", Sorte::Copie}}) {
      QTest::addRow("%s, design size", nom) << sorte << QSize() << QSize();
      QTest::addRow("%s, saved size", nom) << sorte << QSize(800, 600) << QSize();
      QTest::addRow("%s, the user's size", nom) << sorte << QSize() << QSize(731, 517);
    }
  }
  void aWindowClosedAtASizeOpensAgainAtIt() {
    QFETCH(Sorte, sorte);
    QFETCH(QSize, gardee);
    QFETCH(QSize, choisie);
    etat->LargeurInfoRech = etat->LargeurInfoCopie = gardee.width() * TwipsParPixel;
    etat->HauteurInfoRech = etat->HauteurInfoCopie = gardee.height() * TwipsParPixel;
    QSize interieure;
    for (int fois = 1; fois <= 4; ++fois) {
      Resultats r = Ouvrir(sorte);
      QWidget& f = *r.Fenetre;
      QVERIFY(AttendrePose(f));
      QVERIFY2(SurLEcran(f), qPrintable(Texte(Exterieur(f))));
      if (fois == 1 && gardee.isValid()) QCOMPARE(Exterieur(f).size(), gardee);
      if (fois == 1 && choisie.isValid()) {
        f.resize(choisie);
        QVERIFY(AttendrePose(f));
        QCOMPARE(f.size(), choisie);
      }
      if (fois > 1) QCOMPARE(f.size(), interieure);
      interieure = f.size();
      const QSize exterieure = Exterieur(f).size();
      r.Decharger();
      QCOMPARE(Gardee(sorte), exterieure * TwipsParPixel);
    }
  }

  // The walk of a drive without a disc fails as soon as the window is shown: its box is
  // centred over the window, in copy mode as in a search.
  void theWalksErrorBoxIsCentredOverTheWindow_data() {
    QTest::addColumn<Sorte>("sorte");
    QTest::newRow("search") << Sorte::Recherche;
    QTest::newRow("copy") << Sorte::Copie;
  }
  void theWalksErrorBoxIsCentredOverTheWindow() {
    QFETCH(Sorte, sorte);
    UtilisateurFenetre fenetreUtilisateur;
    QString texte;
    QRect autour, boite;
    Quand<QMessageBox>(Toujours, [&](QMessageBox* ouverte) {
      texte = ouverte->windowTitle() + " | " + ouverte->text();
      if (AttendrePose(*ouverte) && AttendrePose(*fenetre)) {
        autour = Exterieur(*fenetre);
        boite = Exterieur(*ouverte);
      }
      ouverte->button(QMessageBox::Cancel)->click();
    });
    if (sorte == Sorte::Recherche) {
      auto* f = new FrmInfoRech(*etat, *utilisateur, *modele);
      fenetre.reset(f);
      fenetreUtilisateur.ChoisirProprietaire(f);
      fenetreUtilisateur.ChoisirProgression(f->Label2, f->BarreProgression);
      f->Montrer();
      etat->ModeAnalyse = ModeRecherche;
      AnalyserCD(*etat, fenetreUtilisateur, *f);
    } else {
      auto* f = new FrmInfoCopy(*etat, *modele);
      fenetre.reset(f);
      fenetreUtilisateur.ChoisirProprietaire(f);
      fenetreUtilisateur.ChoisirProgression(f->LabelInfoCopy, f->BarreProgression);
      f->Montrer();
      f->Executer(fenetreUtilisateur);
    }
    QCOMPARE(texte, QString("Erreur ! | Disque non prêt"));
    QCOMPARE(etat->Abandon.load(), 1);
    QVERIFY(boite.isValid());
    QVERIFY2(Centre(boite, autour), qPrintable(Texte(boite) + " over " + Texte(autour)));
  }

  // Framed, the information of a result is 3200 twips high: the rows it shows are whole, the
  // CD name's heading is left out, the long title ends with "…" on its last row.
  void theInformationOfAResultShowsWholeRowsInItsFrame() {
    FrmInfoRech f(*etat, *utilisateur, *modele);
    f.Montrer();
    QVERIFY(AttendrePose(f));
    FrmInfoTitre infos(&f);
    const QString titre = QString("Orchestre de chambre - ").repeated(13).left(300);
    infos.Afficher({titre, "D:\\Classique\\concerto.mp3", "8 Ko", QString(), {}}, f, HauteurInfoResultat);
    QVERIFY(AttendrePose(infos));
    // The duration and quality lines add their height to the results', and show whole under
    // the window manager's frame.
    const QMargins cadre = CadreFenetre(infos);
    QCOMPARE(Exterieur(infos).height(), std::max(HauteurInfoResultat / TwipsParPixel + infos.AjoutProprietes(),
                                                 208 + infos.AjoutProprietes() + cadre.top() + cadre.bottom()));
    for (int index : {10, 8, 11, 9}) {
      QLabel* label = infos.LabelInfoTitre1[size_t(index)];
      QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
      QVERIFY2(infos.rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
    QVERIFY2(Centre(Exterieur(infos), Exterieur(f)),
             qPrintable(Texte(Exterieur(infos)) + " over " + Texte(Exterieur(f))));
    for (QLabel* label : infos.LabelInfoTitre1) {
      if (!label->isVisible()) continue;
      const QRect visible = label->geometry().intersected(infos.rect());
      const QRect trace =
          label->fontMetrics().boundingRect(label->contentsRect(), int(label->alignment()), label->text());
      QVERIFY2(visible.contains(trace.translated(label->pos())), qPrintable(label->objectName()));
    }
    QVERIFY(!infos.LabelInfoTitre1[7]->isVisible());
    QVERIFY(!infos.LabelInfoTitre1[3]->isVisible());
    QVERIFY(infos.LabelInfoTitre1[4]->isVisible());
    QVERIFY(infos.LabelInfoTitre1[0]->text().endsWith(QChar(0x2026)));
    QCOMPARE(infos.LabelInfoTitre1[0]->toolTip(), titre);
  }
};

QTEST_MAIN(TestFenetresResultats)
#include "test_fenetresresultats.moc"
