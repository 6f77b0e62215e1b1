/*
 * Runs the command-line program with the word `renommer` on a new five-track catalogue for each
 * data row, then checks the error text, the output, the exit code and every row of the catalogue.
 * The expected rows are computed from the fixture: those of the renamed CD are rebuilt under the
 * new name, the others stay as they are. A refused request must therefore leave all five rows as
 * they were.
 */
#include <QFile>
#include <QTest>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/refuslectureseule.h"

namespace {

ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("renommer")} + arguments);
}

// Three tracks share one CD so that the printed count differs from 1, "Rock" is there for a name
// clash, and the last CD bears the text of the row that stands for all CDs.
const QList<Morceau> Fixture = Morceaux({{"Un", "[CD]\\1.mp3", 1, "Jazz", "MP3"},
                                         {"Deux", "[CD]\\2.mp3", 2, "Jazz", "MP3"},
                                         {"Trois", "[CD]\\3.mp3", 3, "Jazz", "MP3"},
                                         {"Quatre", "[CD]\\4.mp3", 4, "Rock", "MP3"},
                                         {"Cinq", "[CD]\\5.mp3", 5, "*** TOUS LES TITRES ***", "MP3"}});

const QString Usage = "Usage : tunevault-cli renommer ANCIEN NOUVEAU\n";

}  // namespace

class TestRenommer : public QObject {
  Q_OBJECT

 private slots:
  // `ancien` is the CD's name exactly as stored, whatever case the arguments use; it stays empty
  // when nothing may change. The codes are 2 for arguments refused as such, 1 for a request the
  // catalogue's content rules out, and 0 with the number of tracks renamed.
  void renommer_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("sortie");
    QTest::addColumn<QString>("erreurs");
    QTest::addColumn<QString>("ancien");  // the CD renamed, when one is
    QTest::addColumn<QString>("nouveau");
    QTest::newRow("no name") << QStringList{} << 2 << QByteArray() << Usage << "" << "";
    QTest::newRow("one name") << QStringList{"Jazz"} << 2 << QByteArray() << Usage << "" << "";
    QTest::newRow("three names") << QStringList{"Jazz", "A", "B"} << 2 << QByteArray() << Usage << "" << "";
    // A blank old name gets the usage line, while a blank new name gets a message of its own.
    QTest::newRow("a blank old name") << QStringList{"  ", "Blues"} << 2 << QByteArray() << Usage << "" << "";
    QTest::newRow("a blank new name") << QStringList{"Jazz", "  "} << 2 << QByteArray()
                                      << "Le nom du CD est vide\n" << "" << "";
    QTest::newRow("a refused character") << QStringList{"Jazz", "a:b"} << 2 << QByteArray()
                                         << "Le nom du CD ne peut pas contenir le caractère « : »\n" << "" << "";
    // One character above the limit of 49; the message repeats the name in full.
    QTest::newRow("50 characters") << QStringList{"Jazz", QString(50, 'n')} << 2 << QByteArray()
                                   << "Le nom du CD dépasse 49 caractères : " + QString(50, 'n') + "\n" << "" << "";
    QTest::newRow("another CD's name") << QStringList{"Jazz", "rock"} << 1 << QByteArray()
                                       << "Ce nom de CD existe déjà. Donnez un autre nouveau nom de CD\n" << "" << "";
    // Names are compared ignoring case, so a CD cannot be renamed just to change its capitals:
    // "JAZZ" is taken by "Jazz" itself.
    QTest::newRow("the same name") << QStringList{"Jazz", "JAZZ"} << 1 << QByteArray()
                                   << "Ce nom de CD existe déjà. Donnez un autre nouveau nom de CD\n" << "" << "";
    // The name is looked up and quoted in the message without its outer spaces.
    QTest::newRow("no such CD") << QStringList{" Blues ", "Soul"} << 1 << QByteArray()
                                << "Aucun CD ne porte le nom Blues\n" << "" << "";
    QTest::newRow("trimmed, found ignoring case") << QStringList{"  jazz ", "  Blues  "} << 0 << QByteArray("3\n")
                                                  << "" << "Jazz" << "Blues";
    QTest::newRow("the all-CDs row's text is a CD name") << QStringList{"*** TOUS LES TITRES ***", "Tous"} << 0
                                                        << QByteArray("1\n") << "" << "*** TOUS LES TITRES ***"
                                                        << "Tous";
  }
  void renommer() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QByteArray, sortie);
    QFETCH(QString, erreurs);
    QFETCH(QString, ancien);
    QFETCH(QString, nouveau);
    DossierProgramme dossier;
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    RemplirCatalogue(catalogue, Fixture);
    QStringList attendu;
    // Taken by value because the matching rows are replaced. They are rebuilt through
    // NouveauMorceau rather than by changing Compilation alone, so that NomCompil and
    // FichierCompil are what that helper gives for the new name.
    for (Morceau m : Fixture) {
      if (!ancien.isEmpty() && m.Compilation == ancien) m = NouveauMorceau(m.Nom, m.Fichier, m.Taille, nouveau, m.Type);
      attendu << QStringList{m.Nom, m.Fichier, QString::number(m.Taille), m.Compilation, m.Type, m.NomCompil,
                             m.FichierCompil}
                     .join(" | ");
    }
    // The lists are compared position by position, so the expected rows are put in sorted order to
    // line up with those read from the catalogue.
    attendu.sort();
    const ExecutionCli execution = Lancer(dossier.Chemin(), arguments);
    QCOMPARE(execution.Erreurs, erreurs);
    QCOMPARE(execution.Sortie, sortie);
    QCOMPARE(execution.Code, code);
    BaseSqlite base(catalogue);
    QCOMPARE(LignesCatalogue(base), attendu);
  }

  // A catalogue on a read-only medium is refused in French, the file left byte for byte.
  void readOnlyCatalogueIsRefused() {
    // The request is one that succeeds on a writable catalogue, which leaves the medium as the
    // cause of the refusal.
    VerifierRefusLectureSeule(Fixture, [](const QString& programme) { return Lancer(programme, QStringList{"Jazz", "Blues"}); });
  }
};

QTEST_GUILESS_MAIN(TestRenommer)
#include "test_renommer.moc"
