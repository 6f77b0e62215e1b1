/*
 * Runs RenommerCD against a catalogue file filled afresh for each test and each data row. init
 * opens it and records every CD's rows in avant; a test then renames, and compares the renamed
 * rows with ones rebuilt from the fixture and the other CDs with avant. A scripted user gives the
 * answers and records what was shown, and an SQL trigger makes an UPDATE fail part of the way
 * through.
 */
#include <QRegularExpression>
#include <QTest>
#include <sqlite3.h>

#include "cdmanage/renommercd.h"
#include "core/catalogue.h"
#include "core/demarrage.h"
#include "core/morceau.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/pannesql.h"
#include "testsupport/utilisateurscripte.h"

namespace {

const QString TitreLong = QString(255, QLatin1Char('t'));
const QString Nom49 = QString(49, QLatin1Char('n'));

// Jazz has three rows, one of them on C: rather than [CD], so that a rename of several rows can
// fail between two of them.
QList<Morceau> Fixture() {
  QList<Morceau> morceaux = Morceaux({
      {"Artiste - Un", "[CD]\\Jazz\\1.mp3", 100, "Jazz", "MP3"},
      {"Artiste - Deux", "[CD]\\Jazz\\2.ogg", 200, "Jazz", "OGG"},
      {"Artiste - Trois", "C:\\Jazz\\3.mp3", 300, "Jazz", "MP3"},
      {"Rock - Un", "[CD]\\Rock\\1.mp3", 400, "Rock", "MP3"},
      {"Été - Un", "[CD]\\été\\1.mp3", 500, "été", "MP3"},
      {"Apostrophe", "[CD]\\a.mp3", 600, "L'album", "MP3"},
  });
  morceaux << NouveauMorceau(TitreLong, "[CD]\\long.mp3", 700, "Long", "MP3");
  return morceaux;
}

QString Ligne(const Morceau& m) {
  return QStringList{m.Nom, m.Fichier, QString::number(m.Taille), m.Compilation, m.Type, m.NomCompil, m.FichierCompil}
      .join(QStringLiteral(" | "));
}

// The rows of `ancien` in the fixture as a renaming to `nouveau` must leave them.
QStringList Renommees(const QString& ancien, const QString& nouveau) {
  // Built from scratch with NouveauMorceau under the new name, so the derived fields are compared
  // as well. Sorted, because the two lists are compared element by element.
  QStringList lignes;
  for (const Morceau& m : Fixture())
    if (m.Compilation.compare(ancien, Qt::CaseInsensitive) == 0)
      lignes << Ligne(NouveauMorceau(m.Nom, m.Fichier, m.Taille, nouveau, m.Type));
  lignes.sort();
  return lignes;
}

QStringList NomsCD() {
  QStringList noms;
  for (const Morceau& m : Fixture())
    if (!noms.contains(m.Compilation)) noms << m.Compilation;
  return noms;
}

}  // namespace

class TestRenommerCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  // Keyed by the fixture's exact spelling; operator[] would give an empty list for the same name
  // in another case.
  QMap<QString, QStringList> avant;

  QStringList Lignes(const QString& cd) { return LignesCatalogue(*etat->BaseCatalogue, cd); }
  void VerifierAutres(const QString& sauf) {
    // An empty `sauf` matches no CD, so every one is checked. This comparison minds letter case:
    // `sauf` must be spelt as in the fixture.
    for (const QString& cd : NomsCD())
      if (cd != sauf) QCOMPARE(Lignes(cd), avant[cd]);
  }
  void VerifierInchange() {
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue).size(), int(Fixture().size()));
    VerifierAutres({});
  }
  // SQLite keeps the address of `panne`, which must therefore outlive the last UPDATE that fires
  // the trigger.
  void PoserPanne(Panne& panne) {
    QCOMPARE(sqlite3_create_function_v2(etat->BaseCatalogue->Connexion(), "PANNE", 0, SQLITE_UTF8, &panne, PanneSql,
                                        nullptr, nullptr, nullptr),
             SQLITE_OK);
    // A TEMP trigger belongs to this connection and leaves the catalogue file's schema as it is.
    // It fires once per updated row.
    etat->BaseCatalogue->Executer("CREATE TEMP TRIGGER panne AFTER UPDATE ON main.Listdonnees BEGIN SELECT PANNE(); END");
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), Fixture());
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    OuvrirBase(*etat);
    avant.clear();
    for (const QString& cd : NomsCD()) avant[cd] = Lignes(cd);
  }
  void cleanup() {
    // The open catalogue goes before the folder that holds it.
    etat.reset();
    dossier.reset();
  }

  void renaming_data() {
    QTest::addColumn<QString>("ancien");
    QTest::addColumn<QString>("nouveau");
    QTest::addColumn<bool>("refuse");
    QTest::newRow("another CD's name") << "Jazz" << "Rock" << true;
    QTest::newRow("another CD's name in another case") << "Jazz" << "ROCK" << true;
    QTest::newRow("the same name") << "Jazz" << "Jazz" << true;
    // SQLite's built-in NOCASE folds ASCII letters only; this row needs É and é to compare equal.
    QTest::newRow("été to ÉTÉ: a change of case alone") << "été" << "ÉTÉ" << true;
    QTest::newRow("a new name") << "Jazz" << "Blues" << false;
    QTest::newRow("the old name in another case") << "JAZZ" << "Blues" << false;
    QTest::newRow("an apostrophe, old and new") << "L'album" << "L'autre d'avant" << false;
    // RenommerCD binds names as parameters, so the quotes here are plain characters; it does not
    // apply RefusNomCD itself.
    QTest::newRow("a word of the query language") << "Jazz" << "a\" or \"1\"=\"1" << false;
    QTest::newRow("or alone") << "Rock" << "or" << false;
    QTest::newRow("a pattern character") << "Jazz" << "100% jazz_" << false;
    QTest::newRow("255-character title, 49-character name") << "Long" << Nom49 << false;
  }
  void renaming() {
    QFETCH(QString, ancien);
    QFETCH(QString, nouveau);
    QFETCH(bool, refuse);
    UtilisateurScripte utilisateur;
    // Finds the fixture's spelling of `ancien`, JAZZ giving Jazz, for the lookups in avant and
    // VerifierAutres. The name is escaped because it is matched as a pattern.
    const QString cd = NomsCD().filter(QRegularExpression("^" + QRegularExpression::escape(ancien) + "$",
                                                          QRegularExpression::CaseInsensitiveOption))
                           .value(0);
    const qint64 renommes = RenommerCD(*etat, utilisateur, ancien, nouveau);
    QCOMPARE(etat->NomCD, ancien);
    QVERIFY(utilisateur.Demandes.isEmpty());
    if (refuse) {
      QCOMPARE(renommes, 0);
      QCOMPARE(etat->Abandon.load(), 1);
      QCOMPARE(utilisateur.Informations,
               QStringList{"Impossible ! | Ce nom de CD existe déjà.\r\nDonnez un autre nouveau nom de CD"});
      VerifierInchange();
      return;
    }
    QCOMPARE(etat->Abandon.load(), 0);
    QVERIFY(utilisateur.Informations.isEmpty());
    QCOMPARE(renommes, qint64(avant[cd].size()));
    QCOMPARE(Lignes(nouveau), Renommees(cd, nouveau));
    QVERIFY(Lignes(cd).isEmpty() || cd.compare(nouveau, Qt::CaseInsensitive) == 0);
    VerifierAutres(cd);
  }

  void longTitleGetsItsNameAtTheEnd() {
    UtilisateurScripte utilisateur;
    QCOMPARE(RenommerCD(*etat, utilisateur, "Long", Nom49), 1);
    // The fields come in Ligne's order, so 5 is NomCompil. Its ending takes 55 characters, 5 for
    // "... [", 49 for the name and 1 for "]", which leaves room for 200 of the title's 255.
    const QStringList champs = Lignes(Nom49).value(0).split(" | ");
    const QString nomCompil = champs.value(5);
    QCOMPARE(nomCompil.size(), 255);
    QVERIFY(nomCompil.endsWith("... [" + Nom49 + "]"));
    QCOMPARE(champs.value(0), TitreLong);
  }

  void failureHalfWay_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("Cancel keeps every row") << false;
    QTest::newRow("Retry completes") << true;
  }
  void failureHalfWay() {
    QFETCH(bool, reessayer);
    Panne panne;
    panne.rang = 2;  // the second row of three has failed, the first was written
    PoserPanne(panne);
    UtilisateurScripte utilisateur;
    utilisateur.Erreurs = {reessayer};
    const qint64 renommes = RenommerCD(*etat, utilisateur, "Jazz", "Blues");
    QVERIFY(panne.passee);
    QCOMPARE(utilisateur.Demandes.size(), 1);
    QVERIFY(utilisateur.Demandes.first().startsWith("Erreur ! | "));
    if (!reessayer) {
      QCOMPARE(renommes, 0);
      QCOMPARE(etat->Abandon.load(), 1);
      QVERIFY(Lignes("Blues").isEmpty());
      VerifierInchange();
      return;
    }
    // All three rows, not two: the first attempt was rolled back. A row left under Blues would
    // have made the retry's own name check refuse.
    QCOMPARE(renommes, 3);
    QCOMPARE(etat->Abandon.load(), 0);
    QCOMPARE(Lignes("Blues"), Renommees("Jazz", "Blues"));
    QVERIFY(Lignes("Jazz").isEmpty());
    VerifierAutres("Jazz");
  }

  void readOnlyCatalogueIsRefused() {
    etat->BaseCatalogue.reset();
    etat->BaseCatalogue = std::make_unique<BaseSqlite>(dossier->Fichier(NomFichierCatalogue), BaseSqlite::Ouverture::LectureSeule);
    UtilisateurScripte utilisateur;
    // The exception comes before AvecReessai is entered, so no Retry box is shown for it.
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, RenommerCD(*etat, utilisateur, "Jazz", "Blues"));
  }
};

QTEST_GUILESS_MAIN(TestRenommerCD)
#include "test_renommercd.moc"
