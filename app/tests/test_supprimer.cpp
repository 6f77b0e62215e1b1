/*
 * Runs the command-line program with the word `supprimer` on a new catalogue for each data row and
 * compares the rows read before and after. The command must print the number of tracks removed,
 * leave exactly the expected titles, and keep every remaining row identical to what it was.
 * Refused requests leave the whole catalogue in place.
 */
#include <QFile>
#include <QTest>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/refuslectureseule.h"

namespace {

ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("supprimer")} + arguments);
}

// One CD is stored under two spellings, "Jazz" and "jazz", to show that a removal takes both.
const QList<Morceau> Fixture = Morceaux({{"Un", "[CD]\\1.mp3", 1, "Jazz", "MP3"},
                                         {"Deux", "[CD]\\2.mp3", 2, "jazz", "MP3"},
                                         {"Trois", "[CD]\\3.mp3", 3, "Jazz", "MP3"},
                                         {"Quatre", "[CD]\\4.mp3", 4, "Rock", "MP3"},
                                         {"Cinq", "[CD]\\5.mp3", 5, "*** TOUS LES TITRES ***", "MP3"}});

const QString Usage = "Usage : tunevault-cli supprimer NOM|--tous\n";

}  // namespace

class TestSupprimer : public QObject {
  Q_OBJECT

 private slots:
  // `vide` starts the run from a catalogue without tracks. `restants` lists titles in the order
  // the rows are read back, which is alphabetical here, not that of the fixture.
  void supprimer_data() {
    QTest::addColumn<bool>("vide");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("sortie");
    QTest::addColumn<QString>("erreurs");
    QTest::addColumn<QStringList>("restants");  // the titles left
    const QStringList tous{"Cinq", "Deux", "Quatre", "Trois", "Un"};
    QTest::newRow("no name") << false << QStringList{} << 2 << QByteArray() << Usage << tous;
    QTest::newRow("two names") << false << QStringList{"Jazz", "Rock"} << 2 << QByteArray() << Usage << tous;
    QTest::newRow("a blank name") << false << QStringList{"   "} << 2 << QByteArray() << Usage << tous;
    QTest::newRow("no such CD") << false << QStringList{" Blues "} << 1 << QByteArray()
                                << "Aucun CD ne porte le nom Blues\n" << tous;
    // Without its spaces and ignoring case, the name covers "Un", "Deux" and "Trois", so 3 is
    // printed and two titles stay.
    QTest::newRow("one CD, trimmed, any case") << false << QStringList{" JAZZ  "} << 0 << QByteArray("3\n") << ""
                                               << QStringList{"Cinq", "Quatre"};
    // Given as a name, this text removes the one track of the CD that bears it; only --tous
    // empties the catalogue.
    QTest::newRow("the all-CDs row's text is a CD name") << false << QStringList{"*** TOUS LES TITRES ***"} << 0
                                                        << QByteArray("1\n") << ""
                                                        << QStringList{"Deux", "Quatre", "Trois", "Un"};
    QTest::newRow("--tous") << false << QStringList{"--tous"} << 0 << QByteArray("5\n") << "" << QStringList{};
    // Emptying an empty catalogue succeeds with 0, whereas naming a CD in it fails with code 1, as
    // for any unknown name.
    QTest::newRow("--tous, empty catalogue") << true << QStringList{"--tous"} << 0 << QByteArray("0\n") << ""
                                             << QStringList{};
    QTest::newRow("a CD, empty catalogue") << true << QStringList{"Jazz"} << 1 << QByteArray()
                                           << "Aucun CD ne porte le nom Jazz\n" << QStringList{};
  }
  void supprimer() {
    QFETCH(bool, vide);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QByteArray, sortie);
    QFETCH(QString, erreurs);
    QFETCH(QStringList, restants);
    DossierProgramme dossier;
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    RemplirCatalogue(catalogue, vide ? QList<Morceau>{} : Fixture);
    QStringList avant;
    {
      // The inner block ends this connection's life before the command starts, so the test holds
      // no handle on the catalogue while the program changes it.
      BaseSqlite base(catalogue);
      avant = LignesCatalogue(base);
    }
    const ExecutionCli execution = Lancer(dossier.Chemin(), arguments);
    QCOMPARE(execution.Erreurs, erreurs);
    QCOMPARE(execution.Sortie, sortie);
    QCOMPARE(execution.Code, code);
    BaseSqlite base(catalogue);
    const QStringList apres = LignesCatalogue(base);
    QStringList titres;
    for (const QString& ligne : apres) {
      // The title is the first field of a row: "Un | [CD]\1.mp3 | ..." gives "Un".
      titres << ligne.section(" | ", 0, 0);
      QVERIFY(avant.contains(ligne));  // the rows left are untouched
    }
    // The loop only proves that no row was altered or added; this comparison proves that the right
    // ones are gone.
    QCOMPARE(titres, restants);
  }

  // A catalogue on a read-only medium is refused in French, the file left byte for byte.
  void readOnlyCatalogueIsRefused() {
    // "Jazz" exists in the fixture, so the refusal cannot be the one for an unknown CD.
    VerifierRefusLectureSeule(Fixture, [](const QString& programme) { return Lancer(programme, QStringList{"Jazz"}); });
  }
};

QTEST_GUILESS_MAIN(TestSupprimer)
#include "test_supprimer.moc"
