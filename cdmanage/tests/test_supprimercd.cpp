/*
 * Runs ConfirmerSuppression and EffacerCD against a real catalogue file, with a scripted user in
 * place of the message boxes. Before each data row, init builds a fresh catalogue from Fixture and
 * notes the rows of each CD in avant; a test then deletes and compares what is left with that
 * snapshot. The failure tests make SQLite itself fail in the middle of the statement, to see that
 * Cancel brings back the rows already deleted and that Retry deletes them all.
 */
#include <QTest>
#include <sqlite3.h>

#include "cdmanage/supprimercd.h"
#include "core/catalogue.h"
#include "core/demarrage.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/pannesql.h"
#include "testsupport/utilisateurscripte.h"

namespace {

const QStringList NomsCD{"*** TOUS LES TITRES ***", "Jazz", "L'album", "Rock"};

// Six rows, which the expected counts below rely on. Jazz has three: one spelled "jazz", to test
// letter case, and one whose path is on C: instead of [CD]. One CD bears the very text of the
// all-CDs row.
QList<Morceau> Fixture() {
  return Morceaux({
      {"Tous - Un", "[CD]\\t\\1.mp3", 10, "*** TOUS LES TITRES ***", "MP3"},
      {"Artiste - Un", "[CD]\\Jazz\\1.mp3", 100, "Jazz", "MP3"},
      {"Artiste - Deux", "[CD]\\Jazz\\2.ogg", 200, "jazz", "OGG"},
      {"Artiste - Trois", "C:\\Jazz\\3.mp3", 300, "Jazz", "MP3"},
      {"Rock - Un", "[CD]\\Rock\\1.mp3", 400, "Rock", "MP3"},
      {"Apostrophe", "[CD]\\a.mp3", 600, "L'album", "MP3"},
  });
}

}  // namespace

class TestSupprimerCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  // Rows of each CD as they were before the test, keyed by the names in NomsCD.
  QMap<QString, QStringList> avant;

  QStringList Lignes(const QString& cd) { return LignesCatalogue(*etat->BaseCatalogue, cd); }
  void VerifierAutres(const QString& sauf) {
    // An empty `sauf` equals no name, so VerifierAutres({}) checks all four CDs. A QCOMPARE that
    // fails here leaves only this helper: the failure is recorded but the calling test goes on.
    for (const QString& cd : NomsCD)
      if (cd.compare(sauf, Qt::CaseInsensitive) != 0) QCOMPARE(Lignes(cd), avant[cd]);
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), Fixture());
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    OuvrirBase(*etat);
    avant.clear();
    for (const QString& cd : NomsCD) avant[cd] = Lignes(cd);
  }
  void cleanup() {
    // The state holds the open catalogue, so it goes before the folder object that gave the file
    // its path.
    etat.reset();
    dossier.reset();
  }

  void question_data() {
    QTest::addColumn<bool>("tous");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("demande");
    QTest::addColumn<int>("sorte");
    QTest::newRow("every CD") << true << "*** TOUS LES TITRES ***"
                              << "Attention ! | Êtes-vous sûr de vouloir supprimer\r\ntous les CD ?"
                              << int(Utilisateur::SorteQuestion::Avertissement);
    QTest::newRow("one CD") << false << "Jazz" << "Attention ! | Êtes-vous sûr de vouloir supprimer\r\nle CD Jazz ?"
                            << int(Utilisateur::SorteQuestion::AvertissementGrave);
  }
  void question() {
    QFETCH(bool, tous);
    QFETCH(QString, nom);
    QFETCH(QString, demande);
    QFETCH(int, sorte);
    for (const bool reponse : {false, true}) {
      UtilisateurScripte utilisateur;
      utilisateur.Questions = {reponse};
      QCOMPARE(ConfirmerSuppression(utilisateur, tous, nom), reponse);
      QCOMPARE(utilisateur.Demandes, QStringList{demande});
      QCOMPARE(utilisateur.SortesQuestions, QList<Utilisateur::SorteQuestion>{Utilisateur::SorteQuestion(sorte)});
    }
  }

  void deletion_data() {
    QTest::addColumn<bool>("tous");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("effaces");
    // "JAZZ" must take the two "Jazz" rows and the "jazz" one: 3.
    QTest::newRow("one CD, in any letter case") << false << "JAZZ" << 3;
    QTest::newRow("a name with an apostrophe") << false << "L'album" << 1;
    // With `tous` false the name is an ordinary one: 1 row goes, not 6.
    QTest::newRow("a CD named as the all-CDs row") << false << "*** TOUS LES TITRES ***" << 1;
    QTest::newRow("no such CD") << false << "Blues" << 0;
    QTest::newRow("every CD") << true << "*** TOUS LES TITRES ***" << 6;
  }
  void deletion() {
    QFETCH(bool, tous);
    QFETCH(QString, nom);
    QFETCH(int, effaces);
    UtilisateurScripte utilisateur;
    QCOMPARE(EffacerCD(*etat, utilisateur, tous, nom), qint64(effaces));
    QCOMPARE(etat->Abandon.load(), 0);
    QVERIFY(utilisateur.Demandes.isEmpty());
    if (tous) {
      QVERIFY(LignesCatalogue(*etat->BaseCatalogue).isEmpty());
      QCOMPARE(LignesListeCD(*etat), QStringList{TousLesTitres});
      return;
    }
    QVERIFY(Lignes(nom).isEmpty());
    VerifierAutres(nom);
  }

  void failureHalfWay_data() {
    QTest::addColumn<bool>("tous");
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("one CD, Cancel keeps every row") << false << false;
    QTest::newRow("one CD, Retry completes") << false << true;
    QTest::newRow("every CD, Cancel keeps every row") << true << false;
    QTest::newRow("every CD, Retry completes") << true << true;
  }
  void failureHalfWay() {
    QFETCH(bool, tous);
    QFETCH(bool, reessayer);
    Panne panne;
    // Both deletions cover more than one row, so a row is already gone when the failure comes and
    // the rollback has something to restore.
    panne.rang = 2;  // the second row of the statement fails
    QCOMPARE(sqlite3_create_function_v2(etat->BaseCatalogue->Connexion(), "PANNE", 0, SQLITE_UTF8, &panne, PanneSql,
                                        nullptr, nullptr, nullptr),
             SQLITE_OK);
    // A TEMP trigger belongs to this connection and is not written in the catalogue file. It calls
    // PANNE once for each row deleted from Listdonnees.
    etat->BaseCatalogue->Executer("CREATE TEMP TRIGGER panne AFTER DELETE ON main.Listdonnees BEGIN SELECT PANNE(); END");
    UtilisateurScripte utilisateur;
    utilisateur.Erreurs = {reessayer};
    const qint64 effaces = EffacerCD(*etat, utilisateur, tous, "Jazz");
    QVERIFY(panne.passee);
    // One question in both cases: after Retry the second attempt must succeed without asking
    // again.
    QCOMPARE(utilisateur.Demandes.size(), 1);
    QVERIFY(utilisateur.Demandes.first().startsWith("Erreur ! | "));
    if (!reessayer) {
      QCOMPARE(effaces, 0);
      QCOMPARE(etat->Abandon.load(), 1);
      VerifierAutres({});
      return;
    }
    QCOMPARE(etat->Abandon.load(), 0);
    // The count is that of the successful attempt alone; the row deleted before the failure is not
    // added to it.
    QCOMPARE(effaces, tous ? 6 : 3);
    if (tous) QVERIFY(LignesCatalogue(*etat->BaseCatalogue).isEmpty());
    else VerifierAutres("Jazz");
    QVERIFY(Lignes("Jazz").isEmpty());
  }

  void readOnlyCatalogueIsRefused() {
    // Replaces the writable connection that init opened with a read-only one on the same file.
    etat->BaseCatalogue = std::make_unique<BaseSqlite>(dossier->Fichier(NomFichierCatalogue), BaseSqlite::Ouverture::LectureSeule);
    UtilisateurScripte utilisateur;
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, EffacerCD(*etat, utilisateur, true, {}));
    VerifierAutres({});
  }
};

QTEST_GUILESS_MAIN(TestSupprimerCD)
#include "test_supprimercd.moc"
