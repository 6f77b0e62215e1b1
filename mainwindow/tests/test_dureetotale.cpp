/*
 * Checks the count, the unknown durations and the total time of a track list. A small catalogue is
 * made afresh for each test, with audio properties set for some of its tracks. SommerDurees is
 * called directly for the sums, and CalculDureeTotale runs the same query in the background and
 * answers by signal, so those tests wait in the event loop.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "core/requeteliste.h"
#include "mainwindow/dureetotale.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/proprietestest.h"

// Lets the spy keep the signal's argument as a QVariant and the tests read it back.
Q_DECLARE_METATYPE(TotalDurees)

namespace {

// "rock" appears in two titles in different cases and in the path of a third track, which is how
// the search below finds three rows.
const QList<Morceau> Catalogue = Morceaux({
    {"Rock Lobster", "[CD]\\b52\\01.mp3", 300, "Alpha", "MP3"},
    {"ROCK steady", "[CD]\\02.mp3", 100, "Alpha", "MP3"},
    {"ballade", "[CD]\\rock\\03.ogg", 200, "Alpha", "OGG"},
    {"Zebra", "C:\\Musique\\05.flac", 400, "Beta", "FLAC"},
    {"apache", "C:\\Musique\\06.wav", 10, "Beta", "WAV"},
});

}  // namespace

class TestDureeTotale : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;

  RequeteListe Requete(int ligneCD, const QString& cd, const QString& recherche, const QStringList& types = {}) {
    ChoixListe choix;
    choix.LigneCD = ligneCD;
    choix.NomCD = cd;
    choix.Recherche = recherche;
    // An empty list of types selects every known format; otherwise only those named stay selected.
    // Each call sets the whole selection again, so nothing carries over from the previous one.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i)
      etat->Formats.SelFormat[i][0] = types.isEmpty() || types.contains(etat->Formats.ExtFormat[i]);
    return RequeteListeCatalogue(*etat->BaseCatalogue, choix, etat->Formats);
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // The catalogue file has to be there before OuvrirBase opens it.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Catalogue);
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    OuvrirBase(*etat);
    FormatsParDefaut(etat->Formats);
    BaseSqlite& base = *etat->BaseCatalogue;
    // These are the two durations that can be found: 200000 + 100500 = 300500 ms, the total of
    // most cases below.
    PoserProprietes(base, "Alpha", "[CD]\\b52\\01.mp3", Proprietes(200000, 192, 44100, 2));
    PoserProprietes(base, "Alpha", "[CD]\\02.mp3", Proprietes(100500, {}, {}, {}));
    // Properties without a duration, and properties of a key that only differs in case.
    PoserProprietes(base, "Beta", "C:\\Musique\\05.flac", Proprietes({}, 900, 96000, 2));
    // One key differs in the CD name and the other in the path. If either matched, the total would
    // jump by 5000000 ms.
    PoserProprietes(base, "BETA", "C:\\Musique\\06.wav", Proprietes(5000000, 1411, 44100, 2));
    PoserProprietes(base, "Beta", "C:\\MUSIQUE\\06.wav", Proprietes(5000000, 1411, 44100, 2));
  }
  void cleanup() {
    // The state holds the open catalogue, so it goes before the folder with the file.
    etat.reset();
    dossier.reset();
  }

  // The rows of the list, each duration the side table holds for its exact key.
  void totalOfTheListShown_data() {
    QTest::addColumn<int>("ligneCD");
    QTest::addColumn<QString>("cd");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<qint64>("nombre");
    QTest::addColumn<qint64>("inconnues");
    QTest::addColumn<qint64>("totalMs");
    // Unknown are the track without properties, the one whose properties lack a duration, and the
    // one whose keys differ in case.
    QTest::newRow("whole catalogue") << 0 << "" << "" << QStringList() << 5ll << 3ll << 300500ll;
    QTest::newRow("one CD") << 1 << "Alpha" << "" << QStringList() << 3ll << 1ll << 300500ll;
    // The CD is found whatever the case of its name, unlike the keys of the side table.
    QTest::newRow("CD name in another case") << 1 << "ALPHA" << "" << QStringList() << 3ll << 1ll << 300500ll;
    QTest::newRow("other CD: keys compared byte for byte") << 1 << "Beta" << "" << QStringList() << 2ll << 2ll << 0ll;
    QTest::newRow("search") << 0 << "" << "rock" << QStringList() << 3ll << 1ll << 300500ll;
    QTest::newRow("search in a CD") << 1 << "Alpha" << "steady" << QStringList() << 1ll << 0ll << 100500ll;
    QTest::newRow("format filter") << 0 << "" << "" << QStringList({"MP3"}) << 2ll << 0ll << 300500ll;
    QTest::newRow("nothing found") << 0 << "" << "absent" << QStringList() << 0ll << 0ll << 0ll;
  }
  void totalOfTheListShown() {
    QFETCH(int, ligneCD);
    QFETCH(QString, cd);
    QFETCH(QString, recherche);
    QFETCH(QStringList, types);
    QFETCH(qint64, nombre);
    QFETCH(qint64, inconnues);
    QFETCH(qint64, totalMs);
    const RequeteListe requete = Requete(ligneCD, cd, recherche, types);
    const TotalDurees total = SommerDurees(*etat->BaseCatalogue, requete);
    QCOMPARE(total.Nombre, nombre);
    QCOMPARE(total.Inconnues, inconnues);
    QCOMPARE(total.TotalMs, totalMs);
    // The same on a thread of its own, over its own connection.
    CalculDureeTotale calcul;
    // The spy is in place before the start so that it cannot miss the signal.
    QSignalSpy calcules(&calcul, &CalculDureeTotale::Calcule);
    calcul.Lancer(dossier->Fichier("Tunevault.mdb"), requete);
    // EnCours must hold as soon as Lancer returns, however quick the calculation, and be over once
    // the result has come.
    QVERIFY(calcul.EnCours());
    QVERIFY(calcules.wait(5000));
    QVERIFY(!calcul.EnCours());
    const TotalDurees parFil = calcules.at(0).at(0).value<TotalDurees>();
    QCOMPARE(parFil.Nombre, nombre);
    QCOMPARE(parFil.Inconnues, inconnues);
    QCOMPARE(parFil.TotalMs, totalMs);
  }

  // An older catalogue opened read only has no side table: every duration is unknown.
  void withoutSideTableEveryDurationIsUnknown() {
    etat->BaseCatalogue->Executer("DROP TABLE ProprietesAudio");
    const TotalDurees total = SommerDurees(*etat->BaseCatalogue, Requete(0, "", ""));
    QCOMPARE(total.Nombre, 5);
    QCOMPARE(total.Inconnues, 5);
    QCOMPARE(total.TotalMs, 0);
  }

  // An abandoned total stops the statement, and a new one replaces the one under way, whose
  // result never comes.
  void abandonStopsTheTotal() {
    // Raised before the call, the flag makes the interruption independent of how fast the query
    // runs.
    std::atomic<bool> abandon = true;
    try {
      SommerDurees(*etat->BaseCatalogue, Requete(0, "", ""), &abandon);
      QFAIL("not interrupted");
    } catch (const ErreurSqlite& erreur) {
      QCOMPARE(erreur.Code, SQLITE_INTERRUPT);
    }
    // The connection serves again without the flag.
    QCOMPARE(SommerDurees(*etat->BaseCatalogue, Requete(0, "", "")).Nombre, 5);

    CalculDureeTotale calcul;
    QSignalSpy calcules(&calcul, &CalculDureeTotale::Calcule);
    calcul.Lancer(dossier->Fichier("Tunevault.mdb"), Requete(0, "", ""));
    // No event is processed between the two starts, so a result of the first one cannot have been
    // received yet.
    calcul.Lancer(dossier->Fichier("Tunevault.mdb"), Requete(1, "Beta", ""));
    QVERIFY(calcules.wait(5000));
    // Leaves time for a stray result of the replaced calculation to show up. The one received
    // counts the 2 rows of Beta, not the 5 of the whole catalogue.
    QTest::qWait(100);
    QCOMPARE(calcules.size(), 1);
    QCOMPARE(calcules.at(0).at(0).value<TotalDurees>().Nombre, 2);
    calcul.Lancer(dossier->Fichier("Tunevault.mdb"), Requete(0, "", ""));
    // After this no signal may come: the count stays at the one result received earlier.
    calcul.Abandonner();
    QTest::qWait(100);
    QCOMPARE(calcules.size(), 1);
  }

  // A catalogue that cannot be read says so.
  void unreadableCatalogueFails() {
    CalculDureeTotale calcul;
    QSignalSpy echecs(&calcul, &CalculDureeTotale::Echoue);
    // The folder does not exist, and the failure must arrive as a signal rather than leave the
    // caller waiting.
    calcul.Lancer(dossier->Fichier("absent/Tunevault.mdb"), Requete(0, "", ""));
    QVERIFY(echecs.wait(5000));
  }
};

QTEST_GUILESS_MAIN(TestDureeTotale)
#include "test_dureetotale.moc"
