/*
 * Checks the verifier word against catalogues that are sound or carry a known defect, then against
 * a missing catalogue and an extra argument. Preparer builds the file for a Defaut value; the
 * data-driven test takes a fingerprint and a directory listing, runs the word, compares its lines
 * and exit code, and makes sure that nothing on disk has changed. Defects are told on standard
 * output with code 1, whereas a missing catalogue or wrong usage is told on standard error.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

const QList<Morceau> Fixture = Morceaux({{"Écho", "[CD]\\1.mp3", 1, "ÉTÉ", "MP3"},
                                         {"Ezra", "[CD]\\2.mp3", 2, "ÉTÉ", "MP3"},
                                         {"Zèbre", "[CD]\\3.mp3", 3, "Hiver", "OGG"}});

enum class Defaut { Aucun, OrdreAncien, PageIndex, ChampManquant, SansTable, PasUneBase, SansProprietes, SansDeclencheur, Orphelines };

// A byte changed inside the key of an index entry, the table left as it was.
void AbimerIndex(const QString& chemin) {
  qint64 page = 0, taille = 0;
  {
    // The enclosing block closes the database before the file is edited byte by byte.
    BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
    page = Requete(base, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ListdonneesNom'")).Entier(0);
    taille = Requete(base, QStringLiteral("PRAGMA page_size")).Entier(0);
  }
  QFile fichier(chemin);
  QVERIFY(fichier.open(QIODevice::ReadWrite));
  // The entry written first lies at the page's end: its Type text, then its row number.
  const qint64 position = page * taille - 3;
  QVERIFY(fichier.seek(position));
  char octet = 0;
  QVERIFY(fichier.getChar(&octet));
  // Stops before writing if the layout isn't the one worked out above, rather than damaging some
  // other part of the page.
  QCOMPARE(octet, 'M');
  QVERIFY(fichier.seek(position));
  QVERIFY(fichier.putChar('N'));
}

void Preparer(const QString& chemin, Defaut defaut) {
  switch (defaut) {
    case Defaut::Aucun: RemplirCatalogue(chemin, Fixture); break;
    case Defaut::OrdreAncien: {
      RemplirCatalogue(chemin, Fixture);
      BaseSqlite base(chemin);
      base.ChoisirOrdre(OrdreCodesPlies);
      // REINDEX with a collation name rebuilds the indexes that use it. It has to follow
      // ChoisirOrdre: the entries were written in the order RemplirCatalogue used, and must be
      // sorted again under the one just chosen.
      base.Executer("REINDEX SANSCASSE; PRAGMA user_version = 0");
      break;
    }
    case Defaut::PageIndex:
      RemplirCatalogue(chemin, Fixture);
      AbimerIndex(chemin);
      break;
    case Defaut::ChampManquant: {
      // Built by hand instead of through RemplirCatalogue: two fields, four indexes and the side
      // table are lacking, and the expected lines name each of them.
      BaseSqlite base(chemin);
      base.Executer("CREATE TABLE Listdonnees (Nom TEXT, Fichier TEXT, Taille INTEGER, Compilation TEXT, Type TEXT);"
                    "CREATE INDEX ListdonneesNom ON Listdonnees (Nom, Type);"
                    "INSERT INTO Listdonnees VALUES ('Un', '[CD]\\1.mp3', 1, 'Jazz', 'MP3')");
      break;
    }
    case Defaut::SansTable: {
      BaseSqlite base(chemin);
      base.Executer("CREATE TABLE Autre (x)");
      break;
    }
    case Defaut::SansProprietes: {
      RemplirCatalogue(chemin, Fixture);
      BaseSqlite base(chemin);
      // The triggers go together with the table. The row for this case expects only the table to
      // be mentioned, with code 0, while triggers lacking beside an existing table give 1.
      base.Executer("DROP TRIGGER ProprietesAudioSuppression; DROP TRIGGER ProprietesAudioRenommage;"
                    "DROP TRIGGER ProprietesAudioTitre; DROP TABLE ProprietesAudio");
      break;
    }
    case Defaut::SansDeclencheur: {
      RemplirCatalogue(chemin, Fixture);
      BaseSqlite base(chemin);
      base.Executer("DROP TRIGGER ProprietesAudioTitre; DROP TRIGGER ProprietesAudioSuppression");
      break;
    }
    case Defaut::Orphelines: {
      // One side row whose row is there, one of another CD, one differing from its row only in case.
      RemplirCatalogue(chemin, Fixture);
      BaseSqlite base(chemin);
      // Of these three, 'Automne' and 'hiver' have no exact match in the fixture, hence the 2 in
      // the expected line.
      base.Executer("INSERT INTO ProprietesAudio (Compilation, Fichier, Taille) VALUES ('ÉTÉ', '[CD]\\1.mp3', 1),"
                    " ('Automne', '[CD]\\1.mp3', 1), ('hiver', '[CD]\\3.mp3', 3)");
      break;
    }
    case Defaut::PasUneBase:
      EcrireFichier(chemin, QByteArray("pas une base de données, rien qu'un texte\n").repeated(200));
      break;
  }
}

// This line informs and isn't a defect: it can follow "ok" with code 0. Where it comes with code
// 1, the other lines are the cause.
const QString InformationSansProprietes = QStringLiteral(
    "Information : La table ProprietesAudio est absente : elle sera créée vide à la prochaine ouverture du catalogue en écriture");

}  // namespace

class TestVerifier : public QObject {
  Q_OBJECT

 private slots:
  void verifier_data() {
    QTest::addColumn<Defaut>("defaut");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("sound") << Defaut::Aucun << 0 << QStringList{"ok"};
    QTest::newRow("sound, older order") << Defaut::OrdreAncien << 0 << QStringList{"ok"};
    QTest::newRow("damaged index page") << Defaut::PageIndex << 1
                                         << QStringList{"Fichier endommagé : l'index ListdonneesNom ne correspond plus à la table"};
    QTest::newRow("fields and indexes lacking")
        << Defaut::ChampManquant << 1
        << QStringList{"La table Listdonnees n'a pas les champs NomCompil, FichierCompil",
                       "L'index ListdonneesCompilation est absent", "L'index ListdonneesType est absent",
                       "L'index ListdonneesFichier est absent", "L'index ListdonneesTaille est absent",
                       InformationSansProprietes};
    // An older catalogue: the side table is made at its next writable open.
    QTest::newRow("no side table") << Defaut::SansProprietes << 0 << QStringList{"ok", InformationSansProprietes};
    // The expected order is Suppression, then Titre, which isn't the order of the DROP statements
    // in Preparer.
    QTest::newRow("triggers lacking") << Defaut::SansDeclencheur << 1
                                      << QStringList{"Le déclencheur ProprietesAudioSuppression est absent",
                                                     "Le déclencheur ProprietesAudioTitre est absent"};
    QTest::newRow("side rows without their row")
        << Defaut::Orphelines << 1 << QStringList{"2 lignes de ProprietesAudio n'ont plus leur morceau"};
    // Told alone: with the main table absent, the lack of its indexes and of the side table isn't
    // listed.
    QTest::newRow("no table") << Defaut::SansTable << 1 << QStringList{"La table Listdonnees est absente"};
    QTest::newRow("not a database")
        << Defaut::PasUneBase << 1
        << QStringList{"Le catalogue ne peut pas être lu : Le fichier est endommagé ou n'est pas un catalogue"};
  }
  void verifier() {
    QFETCH(Defaut, defaut);
    QFETCH(int, code);
    QFETCH(QStringList, lignes);
    DossierProgramme dossier;
    const QString chemin = dossier.Fichier(NomFichierCatalogue);
    Preparer(chemin, defaut);
    // Taken once Preparer has closed the file, so that a later difference can only come from the
    // run of the word.
    const QByteArray avant = Empreinte(chemin);
    const QStringList fichiers = Arborescence(dossier.Chemin());
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier.Chemin(), {QStringLiteral("verifier")});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, code);
    const QStringList sortie = QString::fromUtf8(execution.Sortie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(sortie, lignes);
    // The split above drops empty parts and so hides whether the last line was ended; the final
    // newline needs its own check.
    QVERIFY(execution.Sortie.endsWith('\n'));
    QCOMPARE(Empreinte(chemin), avant);
    // No -wal or -shm is left beside it.
    QCOMPARE(Arborescence(dossier.Chemin()), fichiers);
  }

  // Checking never makes a catalogue where there was none.
  void sansCatalogue() {
    // The folder is left without a catalogue on purpose, so Preparer isn't called.
    DossierProgramme dossier;
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier.Chemin(), {QStringLiteral("verifier")});
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Sortie, QByteArray());
    QCOMPARE(execution.Erreurs, QStringLiteral("Aucun catalogue dans %1\n").arg(QDir(dossier.Chemin()).absolutePath()));
    QVERIFY(!QFile::exists(dossier.Fichier(NomFichierCatalogue)));
  }

  void usage() {
    DossierProgramme dossier;
    // With a sound catalogue in place, the code 2 comes from the extra argument and not from a
    // missing file.
    RemplirCatalogue(dossier.Fichier(NomFichierCatalogue), Fixture);
    const ExecutionCli execution =
        LancerCli(QStringLiteral(CHEMIN_CLI), dossier.Chemin(), {QStringLiteral("verifier"), QStringLiteral("x")});
    QCOMPARE(execution.Code, 2);
    QCOMPARE(execution.Erreurs, QStringLiteral("Usage : tunevault-cli verifier\n"));
  }
};

QTEST_GUILESS_MAIN(TestVerifier)
#include "test_verifier.moc"
