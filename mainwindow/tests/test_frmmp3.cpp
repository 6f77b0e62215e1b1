#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "platform/formes/formes.h"
#include "platform/sqlite/transaction.h"
#include "settings/reglages.h"
#include "testsupport/dossierprogramme.h"

class TestFrmMP3 : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString dossierInitial = QDir::currentPath();

  void Cataloguer(const QStringList& cds) {
    BaseSqlite base(dossier->Fichier("Tunevault.mdb"));
    PreparerCatalogue(base, dossier->Fichier("Tunevault.mdb"));
    Transaction transaction(base);
    AjoutMorceaux ajout(base);
    for (const QString& cd : cds) ajout.Ajouter(NouveauMorceau("Titre", "[CD]\\a.mp3", 1, cd, "MP3"));
    transaction.Valider();
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() { QDir::setCurrent(dossierInitial); }

  void startShowsTheCdNamesOfTheCatalogue() {
    Cataloguer({"rock", "Jazz", "blues", "Zouk", "Électro"});
    Etat etat;
    FrmMP3 fenetre(etat);
    QVERIFY(OuvrirFenetrePrincipale(etat, fenetre));
    QCOMPARE(fenetre.objectName(), QString("FrmMP3"));
    QCOMPARE(fenetre.windowTitle(), QString("Tunevault Audio v1.2d"));
    auto* List1 = fenetre.findChild<QListWidget*>("List1");
    QVERIFY(List1);
    QStringList lignes;
    for (int i = 0; i < List1->count(); ++i) lignes << List1->item(i)->text();
    QCOMPARE(lignes, QStringList({"*** TOUS LES TITRES ***", "blues", "Jazz", "rock", "Zouk", "Électro"}));
    QCOMPARE(List1->currentRow(), -1);
    QCOMPARE(List1->toolTip(), QString("Cliquez pour sélectionner les morceaux de ce CD"));
    QCOMPARE(fenetre.findChild<QLabel*>("Label1")->text(), QString("Aucun morceau."));
    QVERIFY(fenetre.isVisible());
  }

  void quitRecordsSavesAndCleansUp() {
    Etat etat;
    FrmMP3 fenetre(etat);
    QVERIFY(OuvrirFenetrePrincipale(etat, fenetre));
    dossier->CreerFichier("tmp.tmp", "x");
    dossier->CreerFichier("Tunevault.m3u", "x");
    fenetre.resize(700, 500);
    auto* menuquitter = fenetre.findChild<QAction*>("menuquitter");
    QVERIFY(menuquitter);
    QCOMPARE(menuquitter->text(), QString("&Quitter"));
    menuquitter->trigger();

    QVERIFY(!fenetre.isVisible());
    QVERIFY(!etat.BaseCatalogue);
    QVERIFY(!QFile::exists(dossier->Fichier("tmp.tmp")));
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    Etat relu;
    relu.CheminAppli = dossier->Chemin();
    relu.Fso = std::make_unique<ServiceLecteurs>(relu.CheminAppli);
    LireReglages(relu);
    QCOMPARE(relu.LargeurPrincipale, LargeurExterieureTwips(fenetre));
    QCOMPARE(relu.HauteurPrincipale, HauteurExterieureTwips(fenetre));
    QCOMPARE(relu.LargeurListeCD, fenetre.List1->width() * 15);
    QCOMPARE(relu.EtatPrincipale, 0);
  }

  void maximisedWindowSavesItsNormalSize() {
    Etat etat;
    FrmMP3 fenetre(etat);
    QVERIFY(OuvrirFenetrePrincipale(etat, fenetre));
    fenetre.resize(650, 480);
    QTest::qWait(20);
    const int largeurNormale = LargeurExterieureTwips(fenetre);
    fenetre.showMaximized();
    QTRY_VERIFY(fenetre.isMaximized());
    fenetre.close();
    QCOMPARE(etat.EtatPrincipale, 2);
    QCOMPARE(etat.LargeurPrincipale, largeurNormale);
  }

  void savedSizeIsGivenBackAtStart() {
    {
      Etat etat;
      etat.CheminAppli = dossier->Chemin();
      FormatsParDefaut(etat.Formats);
      etat.LargeurPrincipale = 800 * 15;
      etat.HauteurPrincipale = 520 * 15;
      etat.LargeurListeCD = 200 * 15;
      QVERIFY(SauverReglages(etat, ReglagesAffichage{}));
    }
    Etat etat;
    FrmMP3 fenetre(etat);
    QVERIFY(OuvrirFenetrePrincipale(etat, fenetre));
    QCOMPARE(LargeurExterieureTwips(fenetre), 800 * 15);
    QCOMPARE(HauteurExterieureTwips(fenetre), 520 * 15);
    QCOMPARE(fenetre.List1->width(), 200);
  }
};

QTEST_MAIN(TestFrmMP3)
#include "test_frmmp3.moc"
