/*
 * Runs Demarrer and TerminerProgramme on real catalogue files, in a program folder made anew for
 * each test and set as the current directory, from which Demarrer takes its path. The cases go
 * from a folder without a catalogue to files that must be refused, read-only and older-order
 * catalogues, and the list files that programs leave or hold there. Several tests fill a catalogue
 * in an inner block, whose end lets go of its base before another one opens the same file. Where a
 * file must stay as it is, Empreinte is taken before and after.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <unistd.h>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "core/erreurcatalogue.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/montage.h"
#include "testsupport/utilisateurscripte.h"
#include "testsupport/verroutenu.h"

class TestDemarrage : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Read when the test object is built, before init moves the process into a test's folder.
  QString dossierInitial = QDir::currentPath();

  // Adds the rows in one transaction, kept by Valider. Paths and titles depend on the row number
  // alone, so two CDs hold the same ones and differ by `cd`: with 3 rows, Titre 0 to Titre 2, of
  // sizes 1000 to 1002.
  void AjouterCD(Etat& etat, const QString& cd, int morceaux) {
    Transaction transaction(*etat.BaseCatalogue);
    AjoutMorceaux ajout(*etat.BaseCatalogue);
    for (int i = 0; i < morceaux; ++i)
      ajout.Ajouter(NouveauMorceau(QString("Titre %1").arg(i), QString("[CD]\\%1.mp3").arg(i), 1000 + i, cd, "MP3"));
    transaction.Valider();
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    QDir::setCurrent(dossier->Chemin());
  }
  // Leaves the folder first, so the process no longer stands in it when the next init replaces
  // `dossier`.
  void cleanup() { QDir::setCurrent(dossierInitial); }

  void cheminAppli_data() {
    QTest::addColumn<QString>("courant");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("root keeps one separator") << "/" << "/";
    QTest::newRow("folder gets one") << "/opt/Prog" << "/opt/Prog/";
  }
  void cheminAppli() {
    QFETCH(QString, courant);
    QFETCH(QString, attendu);
    QCOMPARE(CheminAppliDepuis(courant), attendu);
  }

  void freshDirectoryGetsAnEmptyCatalogue() {
    Etat etat;
    bool reglagesLus = false;
    // The settings reader runs once the defaults are in place: DernierFormat is already 26 and the
    // first player is Aucun, so what it reads can replace them. A check that fails inside the
    // lambda leaves only the lambda, and reglagesLus shows that it ran at all.
    const QStringList lignes = Demarrer(etat, [&](Etat& e) {
      reglagesLus = true;
      QCOMPARE(e.Formats.DernierFormat, 26);
      QCOMPARE(e.Players[0][0], QString("Aucun"));
    });
    QVERIFY(reglagesLus);
    QCOMPARE(etat.CheminAppli, dossier->Chemin());
    QCOMPARE(lignes, QStringList{TousLesTitres});
    QVERIFY(QFile::exists(dossier->Fichier("Tunevault.mdb")));
    QCOMPARE(Requete::NombreLignes(*etat.BaseCatalogue, "SELECT * FROM Listdonnees"), 0);
  }

  void cdNamesAreSortedWithoutRegardToCase() {
    {
      Etat etat;
      Demarrer(etat);
      for (const char* cd : {"beta", "Alpha", "Été 85", "zeta", "ALPHA", "étoile", "Delta"}) AjouterCD(etat, QString::fromUtf8(cd), 2);
    }
    Etat etat;
    const QStringList lignes = Demarrer(etat);
    QCOMPARE(lignes.first(), TousLesTitres);
    // ALPHA and Alpha are one name; an accented letter folds too and sorts with its letter.
    QCOMPARE(lignes.size(), 1 + 6);
    // Either spelling may stand for the pair, so this name is compared without its case and the
    // others exactly.
    QCOMPARE(lignes[1].toLower(), QString("alpha"));
    QCOMPARE(lignes.mid(2), QStringList({"beta", "Delta", QString::fromUtf8("Été 85"), QString::fromUtf8("étoile"), "zeta"}));
  }

  void reRunRebuildsTheListOnly() {
    Etat etat;
    Demarrer(etat);
    AjouterCD(etat, "Nouveau", 1);
    etat.Abandon = 1;
    // With Redemarrage set, a second Demarrer on the same Etat does not call the settings reader,
    // but it clears the Abandon left at 1 and lists the CD added since.
    etat.Redemarrage = 1;
    bool relu = false;
    QCOMPARE(Demarrer(etat, [&](Etat&) { relu = true; }), QStringList({TousLesTitres, "Nouveau"}));
    QVERIFY(!relu);
    QCOMPARE(etat.Abandon.load(), 0);
  }

  void unusableFileIsNeverOverwritten_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::newRow("not a database") << QByteArray("Standard Jet DB\0\0\0 du texte quelconque", 40);
    QTest::newRow("text file") << QByteArray(4096, 'x');
  }
  void unusableFileIsNeverOverwritten() {
    QFETCH(QByteArray, contenu);
    const QString chemin = dossier->CreerFichier("Tunevault.mdb", contenu);
    const QByteArray avant = Empreinte(chemin);
    Etat etat;
    // Caught by hand because the message is checked too: it must give the path of the refused
    // file.
    try {
      Demarrer(etat);
      QFAIL("an unusable catalogue was opened");
    } catch (const ErreurCatalogue& erreur) {
      QVERIFY2(erreur.Message.contains("n'est pas un catalogue utilisable"), qPrintable(erreur.Message));
      QVERIFY(erreur.Message.contains(chemin));
    }
    QCOMPARE(Empreinte(chemin), avant);
  }

  void tableWithoutItsFieldsIsRefused() {
    {
      BaseSqlite base(dossier->Fichier("Tunevault.mdb"));
      // SQLite matches table names without regard to case, so this is Listdonnees itself, present
      // but without columns such as Compilation, Type and Taille.
      base.Executer("CREATE TABLE ListDonnees (Nom TEXT, Fichier TEXT)");
      base.Executer("INSERT INTO ListDonnees VALUES ('a', 'b')");
    }
    const QByteArray avant = Empreinte(dossier->Fichier("Tunevault.mdb"));
    Etat etat;
    QVERIFY_THROWS_EXCEPTION(ErreurCatalogue, Demarrer(etat));
    QCOMPARE(Empreinte(dossier->Fichier("Tunevault.mdb")), avant);
  }

  void databaseWithoutTheTableGetsIt() {
    {
      BaseSqlite base(dossier->Fichier("Tunevault.mdb"));
      base.Executer("CREATE TABLE autre (x)");
    }
    Etat etat;
    QCOMPARE(Demarrer(etat), QStringList{TousLesTitres});
    AjouterCD(etat, "CD", 1);
    // The query cannot be prepared if the table autre is gone, so a count of 0 shows that it was
    // kept beside the new one.
    QCOMPARE(Requete::NombreLignes(*etat.BaseCatalogue, "SELECT * FROM autre"), 0);
  }

  // A catalogue on a read-only medium, or one the user may not write, is browsed as it is:
  // nothing is created in it, the closing writes nothing, and its bytes never change.
  void readOnlyCatalogueIsBrowsed_data() {
    QTest::addColumn<bool>("support");
    QTest::newRow("read-only medium") << true;
    QTest::newRow("file and folder without write permission") << false;
  }
  void readOnlyCatalogueIsBrowsed() {
    QFETCH(bool, support);
    const QString programme = dossier->CreerDossier("programme");
    std::unique_ptr<MontageTmpfs> montage;
    if (support) {
      montage = std::make_unique<MontageTmpfs>(programme, "4m");
      if (!montage->Monte()) QSKIP("no file system can be mounted here");
    } else if (geteuid() == 0) {
      // Root passes over permission bits, so the catalogue would open for writing and the row
      // would test nothing.
      QSKIP("permissions are not enforced here (running as root)");
    }
    QDir::setCurrent(programme);
    {
      // Filled and closed while the folder can still be written: Linux refuses to make a mount
      // read-only while a file on it is open for writing.
      Etat etat;
      Demarrer(etat);
      AjouterCD(etat, "Vinyles", 3);
      TerminerProgramme(etat);
    }
    const QString catalogue = programme + "/Tunevault.mdb";
    if (support) {
      QVERIFY(montage->LectureSeule());
    } else {
      QFile::setPermissions(catalogue, QFile::ReadOwner);
      // The folder loses its write permission too, since SQLite creates its journal beside the
      // database.
      QFile::setPermissions(programme, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray avant = Empreinte(catalogue);
    const QStringList fichiers = QDir(programme).entryList(QDir::Files);
    {
      Etat etat;
      QCOMPARE(Demarrer(etat), QStringList({TousLesTitres, "Vinyles"}));
      QVERIFY(etat.BaseCatalogue->LectureSeule());
      QCOMPARE(Requete::NombreLignes(*etat.BaseCatalogue, "SELECT * FROM Listdonnees WHERE CONTIENT(Nom, ?)", {"titre"}),
               3);
      TerminerProgramme(etat);
    }
    QCOMPARE(Empreinte(catalogue), avant);
    QCOMPARE(QDir(programme).entryList(QDir::Files), fichiers);
    // Given back so that the folder's content can be deleted after the test.
    if (!support) QFile::setPermissions(programme, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // A catalogue written when texts sorted by their case-folded code points alone: its indexes
  // are sorted anew once, under the progress text, and it then shows the French order; one
  // that cannot be written keeps its old order for its lookups, so every CD is found.
  void olderOrderIsSortedAnewOnce_data() {
    QTest::addColumn<bool>("lectureSeule");
    QTest::newRow("writable") << false;
    QTest::newRow("read-only medium") << true;
  }
  void olderOrderIsSortedAnewOnce() {
    QFETCH(bool, lectureSeule);
    const QString programme = dossier->CreerDossier("programme");
    std::unique_ptr<MontageTmpfs> montage;
    if (lectureSeule) {
      montage = std::make_unique<MontageTmpfs>(programme, "4m");
      if (!montage->Monte()) QSKIP("no file system can be mounted here");
    }
    const QStringList noms = {"Zebre", "Écho", "Echo", "edith", "Édith", "Fable", "Œuvre", "Ozone"};
    {
      BaseSqlite ancien(programme + "/Tunevault.mdb");
      // Chosen before PreparerCatalogue creates the indexes, so that they are built in the old
      // order; the user_version of 0 set below marks the file as one of that time.
      ancien.ChoisirOrdre(OrdreCodesPlies);
      PreparerCatalogue(ancien, programme + "/Tunevault.mdb");
      Transaction transaction(ancien);
      AjoutMorceaux ajout(ancien);
      for (const QString& nom : noms) ajout.Ajouter(NouveauMorceau(nom + " - titre", "[CD]\\a.mp3", 1, nom, "MP3"));
      ancien.Executer("PRAGMA user_version = 0");
      transaction.Valider();
    }
    // By code points é and œ come after z, so Écho, Édith and Œuvre close the list. In the French
    // order an accent only separates equal letters, and œ sorts as oe, which puts Œuvre before
    // Ozone.
    const QStringList ordreAncien = {TousLesTitres, "Echo", "edith", "Fable", "Ozone", "Zebre", "Écho", "Édith", "Œuvre"};
    const QStringList ordreFrancais = {TousLesTitres, "Echo", "Écho", "edith", "Édith", "Fable", "Œuvre", "Ozone", "Zebre"};
    if (lectureSeule) QVERIFY(montage->LectureSeule());
    QDir::setCurrent(programme);
    // The second opening shows that the sort is not repeated: the progress text is expected once
    // at the first opening of the writable file, and not at all otherwise.
    for (int ouverture = 1; ouverture <= 2; ++ouverture) {
      Etat etat;
      UtilisateurScripte utilisateur;
      QCOMPARE(Demarrer(etat, {}, &utilisateur), lectureSeule ? ordreAncien : ordreFrancais);
      QCOMPARE(utilisateur.Progressions, QStringList(ouverture == 1 && !lectureSeule ? 1 : 0, TexteMiseAJourOrdre));
      // An index sorted one way and searched another would miss some names. Upper case must still
      // find exactly one row, so ECHO matches Echo but not Écho.
      for (const QString& nom : noms)
        QVERIFY2(Requete::NombreLignes(*etat.BaseCatalogue, "SELECT * FROM Listdonnees WHERE Compilation = ?",
                                       {nom.toUpper()}) == 1,
                 qPrintable(nom));
      // The check also compares each index with the order now in use, so an index left in the
      // other order would be reported here.
      QCOMPARE(Requete(*etat.BaseCatalogue, "PRAGMA integrity_check").Texte(0), QString("ok"));
      QCOMPARE(Requete(*etat.BaseCatalogue, "PRAGMA user_version").Entier(0), lectureSeule ? 0 : 1);
      TerminerProgramme(etat);
    }
  }

  // A start deletes the list files no program holds (their owners were killed), and only them.
  void startDeletesTheListFilesOfGonePrograms_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("tenu");
    QTest::addColumn<bool>("garde");
    QTest::newRow("left by a killed program") << "tmp-4242.tmp" << false << false;
    QTest::newRow("held by a running program") << "tmp-4243.tmp" << true << true;
    // Kept although nobody holds it: a free lock is not enough, the name must have the form of a
    // list file's too.
    QTest::newRow("not a list file's name") << "tmp-liste.tmp" << false << true;
    QTest::newRow("another file") << "notes.tmp" << false << true;
  }
  void startDeletesTheListFilesOfGonePrograms() {
    QFETCH(QString, nom);
    QFETCH(bool, tenu);
    QFETCH(bool, garde);
    const QString fichier = dossier->CreerFichier(nom, "D:\\a.mp3\r\n");
    // A program of its own holds the lock, as the owner of a list file does.
    QProcess proprietaire;
    if (tenu) {
      QVERIFY(TenirVerrou(proprietaire, fichier));
    }
    Etat etat;
    Demarrer(etat);
    QCOMPARE(QFile::exists(fichier), garde);
    TerminerProgramme(etat);
    // Checked again because the closing deletes list files as well, and must spare those that are
    // not its own.
    QCOMPARE(QFile::exists(fichier), garde);
    if (tenu) {
      proprietaire.kill();
      proprietaire.waitForFinished();
    }
  }

  // The run's own list file is held while it runs: another start keeps it.
  void ownListFileIsHeld() {
    Etat etat;
    Demarrer(etat);
    const QString propre = PrendreFichierListe(etat);
    QCOMPARE(propre, CheminFichierListe(etat));
    QVERIFY(QFile::exists(propre));
    Etat autre;
    // This second start runs in the same process, so the hold must count there too, and not only
    // against other programs.
    DemarrerDans(autre, dossier->Chemin(), OuvertureCatalogue::Jamais);
    QVERIFY(QFile::exists(propre));
    TerminerProgramme(etat);
    QVERIFY(!QFile::exists(propre));
    // Deleted, it is made and held again by the next walk.
    QCOMPARE(PrendreFichierListe(etat), propre);
    QVERIFY(QFile::exists(propre));
    DemarrerDans(autre, dossier->Chemin(), OuvertureCatalogue::Jamais);
    QVERIFY(QFile::exists(propre));
    // The closing of `etat` came before this file was made again, so the test deletes it itself.
    QFile::remove(propre);
  }

  void closingDeletesTheTemporaryFilesAndKeepsStatistics() {
    Etat etat;
    Demarrer(etat);
    AjouterCD(etat, "CD", 3);
    // Only gives the path; the file is written by hand below, so the closing must delete it even
    // though PrendreFichierListe was not called here.
    const QString propre = CheminFichierListe(etat);
    QVERIFY(propre.startsWith(dossier->Chemin()));
    EcrireFichier(propre, "D:\\a.mp3\r\n");
    // Another program working in the same directory keeps its own list.
    const QString autre = dossier->CreerFichier("tmp-999999999.tmp", "E:\\b.mp3\r\n");
    QVERIFY(propre != autre);
    dossier->CreerFichier("Tunevault.m3u", "/x/a.mp3\r\n");
    TerminerProgramme(etat);
    QVERIFY(!QFile::exists(propre));
    QVERIFY(QFile::exists(autre));
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    QVERIFY(!etat.BaseCatalogue);
    TerminerProgramme(etat);  // nothing left to delete: no failure
    // The next start finds statistics that let the engine skip through the CD names' index.
    BaseSqlite base(dossier->Fichier("Tunevault.mdb"));
    // SQLite creates sqlite_stat1 only when statistics are gathered, so a row for this index shows
    // that the closing did so and that the result reached the file.
    QVERIFY(Requete::NombreLignes(base, "SELECT * FROM sqlite_stat1 WHERE tbl = 'Listdonnees' AND idx = ?",
                                  {"ListdonneesCompilation"}) == 1);
  }
};

QTEST_GUILESS_MAIN(TestDemarrage)
#include "test_demarrage.moc"
