#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <thread>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/listemorceaux.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/lignesliste.h"
#include "testsupport/programmefenetre.h"

namespace {

// The window watches the catalogue once a second: what it follows shows within two.
constexpr int DelaiSuiviMs = 2000;

QList<Morceau> Titres(const QString& cd, int nombre, const char* type = "MP3") {
  QList<Morceau> lignes;
  for (int i = 0; i < nombre; ++i)
    lignes << NouveauMorceau(QString("%1 titre %2").arg(cd).arg(i, 4, 10, QChar('0')), QString("[CD]\\%1.mp3").arg(i),
                             1000 + i, cd, QString::fromLatin1(type));
  return lignes;
}

// Every row of the track list as it shows it, once all are placed.
QStringList Affichees(FrmMP3& fenetre) {
  fenetre.Data1->AttendreChargement();
  QStringList textes;
  for (int ligne = 0; ligne < fenetre.Data1->rowCount(); ++ligne) textes << fenetre.Data1->Texte(ligne);
  return textes;
}

QString EnTexte(const QStringList& lignes) { return lignes.isEmpty() ? QString() : lignes.join("\r\n") + "\r\n"; }

qint64 TailleJournal(const QString& catalogue) { return QFileInfo(catalogue + "-wal").size(); }

}  // namespace

// The main window beside other programs that change the catalogue.
class TestFrmMP3Suivi : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  QString dossierInitial = QDir::currentPath();

  QString Catalogue() const { return dossier->Fichier("Tunevault.mdb"); }

  ExecutionCli Commande(const QStringList& arguments) {
    return LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), arguments);
  }

  // What the track list of the whole catalogue shows, as the command lists it.
  QStringList Lister() {
    const ExecutionCli liste = Commande({"lister"});
    if (liste.Code != 0) qFatal("lister failed");
    QStringList lignes = QString::fromUtf8(liste.Sortie).split("\r\n");
    lignes.removeLast();
    return lignes;
  }

  FrmMP3& Demarrer(const QList<Morceau>& morceaux) {
    RemplirCatalogue(Catalogue(), morceaux);
    FrmMP3& f = DemarrerProgramme(etat, fenetre);
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 1;
    f.Formats->AfficherFormats();
    return f;
  }

  void Choisir(FrmMP3& f, const QString& cd) {
    const QList<QListWidgetItem*> lignes = f.List1->findItems(cd, Qt::MatchExactly);
    if (lignes.size() != 1) qFatal("no such CD row");
    f.List1->setCurrentItem(lignes.first());
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "fixe")});
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() {
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  // The list is half read when another program deletes a CD of it and adds a row: the
  // refresh shows the catalogue as it is now, so do the next ones, and the export is the list.
  void refreshShowsWhatAnotherProgramChanged() {
    FrmMP3& f = Demarrer(Titres("Quarante mille", 4000) + Titres("Reste", 11, "OGG"));
    f.Data1->ChoisirLignesParTranche(500);
    f.List1->setCurrentRow(0);
    f.DBList2->viewport()->repaint();
    QCOMPARE(f.Label1->text(), QString(" 4011 morceaux."));
    QVERIFY(!f.Data1->ChargementTermine());
    QCOMPARE(Commande({"supprimer", "Quarante mille"}).Code, 0);
    RemplirCatalogue(Catalogue(), Titres("Ajout", 1));

    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(f.Label1->text(), QString(" 12 morceaux."));
    const QStringList catalogue = Lister();
    QCOMPARE(catalogue.size(), 12);
    QCOMPARE(Affichees(f), catalogue);
    f.List1->setCurrentRow(1);
    f.List1->setCurrentRow(0);
    QCOMPARE(f.Label1->text(), QString(" 12 morceaux."));
    QTest::mouseClick(f.comcopier, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), EnTexte(catalogue));
  }

  // Without the automatic refresh the CD names follow, the tracks wait for Actualiser; the
  // export meanwhile gives the rows shown.
  void tracksWaitForTheRefreshUnlessAutomatic() {
    FrmMP3& f = Demarrer(Titres("Alpha", 20) + Titres("Beta", 10));
    f.List1->setCurrentRow(0);
    const QStringList avant = Affichees(f);
    QCOMPARE(Commande({"supprimer", "Beta"}).Code, 0);
    RemplirCatalogue(Catalogue(), Titres("Gamma", 1));
    QTRY_COMPARE_WITH_TIMEOUT(Lignes(f.List1), (QStringList{TousLesTitres, "Alpha", "Gamma"}), DelaiSuiviMs);
    QCOMPARE(f.List1->currentRow(), 0);
    QCOMPARE(f.Label1->text(), QString(" 30 morceaux."));
    QCOMPARE(Affichees(f), avant);
    QTest::mouseClick(f.comcopier, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), EnTexte(avant));

    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(f.Label1->text(), QString(" 21 morceaux."));
    QCOMPARE(Affichees(f), Lister());
  }

  // Ticked, the tracks follow too: the selected track stays selected and the top row stays
  // on its track; a selected track that goes leaves no row selected.
  void automaticRefreshKeepsTheSelectedTrack() {
    FrmMP3& f = Demarrer(Titres("Beta", 300));
    QTest::mouseClick(f.CheckAutoRefresh, Qt::LeftButton);
    f.List1->setCurrentRow(0);
    f.Data1->AttendreChargement();
    ListeMorceaux* liste = f.DBList2;
    QCoreApplication::processEvents();
    liste->verticalScrollBar()->setValue(100);
    const QPoint place = liste->visualRect(f.Data1->index(105)).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, place);
    QCOMPARE(liste->currentIndex().row(), 105);
    QCOMPARE(liste->rowAt(0), 100);

    RemplirCatalogue(Catalogue(), Titres("Alpha", 5));
    QTRY_VERIFY_WITH_TIMEOUT(Lignes(f.List1).contains("Alpha"), DelaiSuiviMs);
    QTRY_COMPARE_WITH_TIMEOUT(f.Label1->text(), QString(" 305 morceaux."), DelaiSuiviMs);
    QTRY_COMPARE_WITH_TIMEOUT(liste->currentIndex().data().toString(), QString("Beta titre 0105"), DelaiSuiviMs);
    QCOMPARE(liste->currentIndex().row(), 110);
    QCOMPARE(f.Data1->Texte(liste->rowAt(0)), QString("Beta titre 0100"));
    QCOMPARE(Affichees(f), Lister());
    QCOMPARE(f.List1->currentRow(), 0);
    QCOMPARE(etat->ListeArmee, 1);

    {
      BaseSqlite autre(Catalogue());
      Requete(autre, "DELETE FROM Listdonnees WHERE Nom = 'Beta titre 0105'");
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.Label1->text(), QString(" 304 morceaux."), DelaiSuiviMs);
    f.Data1->AttendreChargement();
    QVERIFY(!liste->currentIndex().isValid());
    QVERIFY(liste->selectionModel()->selectedIndexes().isEmpty());
  }

  // The list of CD names follows new, renamed and deleted CDs; the chosen CD stays chosen
  // while it is there, and once it is gone the track list shows nothing.
  void cdNamesFollowAnotherProgram_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("choisi");
    QTest::addColumn<QString>("compteur");
    QTest::newRow("a new CD") << QStringList{"cataloguer", "Delta", "D:"}
                              << QStringList{TousLesTitres, "Alpha", "Beta", "Delta", "Gamma"} << "Beta" << " 3 morceaux.";
    QTest::newRow("another CD renamed") << QStringList{"renommer", "Alpha", "Zeta"}
                                        << QStringList{TousLesTitres, "Beta", "Gamma", "Zeta"} << "Beta" << " 3 morceaux.";
    QTest::newRow("another CD deleted") << QStringList{"supprimer", "Gamma"} << QStringList{TousLesTitres, "Alpha", "Beta"}
                                        << "Beta" << " 3 morceaux.";
    QTest::newRow("the chosen CD renamed") << QStringList{"renommer", "Beta", "Bis"}
                                           << QStringList{TousLesTitres, "Alpha", "Bis", "Gamma"} << "" << AucunMorceau;
    QTest::newRow("the chosen CD deleted") << QStringList{"supprimer", "Beta"} << QStringList{TousLesTitres, "Alpha", "Gamma"}
                                           << "" << AucunMorceau;
  }
  void cdNamesFollowAnotherProgram() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lignes);
    QFETCH(QString, choisi);
    QFETCH(QString, compteur);
    dossier->CreerFichier("lecteur_D/a.wav", QByteArray("RIFF\x04\0\0\0WAVE", 12));
    FrmMP3& f = Demarrer(Titres("Alpha", 2) + Titres("Beta", 3) + Titres("Gamma", 1));
    Choisir(f, "Beta");
    QCOMPARE(f.Label1->text(), QString(" 3 morceaux."));
    QCOMPARE(Commande(arguments).Code, 0);
    QTRY_COMPARE_WITH_TIMEOUT(Lignes(f.List1), lignes, DelaiSuiviMs);
    QCOMPARE(f.List1->currentItem() ? f.List1->currentItem()->text() : QString(), choisi);
    QCOMPARE(f.Label1->text(), compteur);
    QCOMPARE(f.Data1->rowCount(), choisi.isEmpty() ? 0 : 3);
    QCOMPARE(f.comcopier->isEnabled(), !choisi.isEmpty());
    QCOMPARE(f.menurenomme->isEnabled(), !choisi.isEmpty());
  }

  // Another program catalogues 10,000 rows 20 times: beside the open window, automatic
  // refresh ticked and the whole catalogue shown, the log grows no more than beside a
  // connection that reads nothing.
  void logGrowsNoMoreThanBesideAnIdleConnection() {
    // Each beside the same catalogue, as the first writes left it.
    RemplirCatalogue(Catalogue(), Titres("Depart", 20000));
    const QString copie = dossier->CreerDossier("oisif") + "/Tunevault.mdb";
    QVERIFY(QFile::copy(Catalogue(), copie));
    const auto ecrire = [](const QString& catalogue) {
      std::atomic<bool> fini = false;
      std::thread autre([&] {
        for (int fois = 0; fois < 20; ++fois) RemplirCatalogue(catalogue, Titres(QString("Lot %1").arg(fois), 10000));
        fini = true;
      });
      while (!fini) QTest::qWait(20);
      autre.join();
      return TailleJournal(catalogue);
    };
    qint64 oisive = 0;
    {
      BaseSqlite lecteur(copie);
      Requete(lecteur, "SELECT COUNT(*) FROM Listdonnees");
      oisive = ecrire(copie);
    }
    FrmMP3& f = Demarrer({});
    QTest::mouseClick(f.CheckAutoRefresh, Qt::LeftButton);
    f.List1->setCurrentRow(0);
    f.DBList2->viewport()->repaint();
    const qint64 fenetre = ecrire(Catalogue());
    qInfo("log beside an idle connection %lld bytes, beside the window %lld bytes", oisive, fenetre);
    QVERIFY(oisive > 0);
    // One write's worth more would be a read of the window held across a checkpoint.
    QVERIFY(fenetre < oisive + oisive / 2);
    QTRY_COMPARE_WITH_TIMEOUT(f.Label1->text(), QString(" 220000 morceaux."), DelaiSuiviMs * 2);
  }
};

QTEST_MAIN(TestFrmMP3Suivi)
#include "test_frmmp3suivi.moc"
