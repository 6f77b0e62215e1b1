/*
 * Checks the command line's "chercher" by running the real program as a child process and
 * comparing its exit code, its two output streams and what it leaves on disk. Before each test,
 * init builds a fresh program folder with declared drives and a filled catalogue, and notes the
 * catalogue's rows for VerifierRienLaisse to compare with. One large tree, built once for the
 * class, serves as drive K: so that a search lasts long enough to be interrupted. The kill test
 * drives its processes by hand, since it must act while they run.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/tuerquand.h"

namespace {

ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("chercher")} + arguments);
}

// The big tree of the kill test.
constexpr int NombreGrand = 20000;

// Columns are state, size, path and title, in title order. The tab in a file's name must come out
// as a space, or it would add a column. Intro matches the catalogue in title and size (10), Intro
// 2 in title alone (4 against 5). Neuf is new although the catalogue has that title with 3 bytes,
// because those rows are of other formats. illisible.wav gets no line.
const QByteArray SortieFixture =
    "nouveau\t2\tG:\\a b.mp3\tA b\n"
    "titre+taille\t10\tG:\\Album\\intro.mp3\tIntro\n"
    "titre\t4\tG:\\Album\\Intro 2.mp3\tIntro 2\n"
    "nouveau\t3\tG:\\neuf.mp3\tNeuf\n";

}  // namespace

class TestChercher : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QTemporaryDir grand;
  qint64 tailleListeGrand = 0;  // bytes of the list file a walk of the big tree writes
  QStringList lignesAvant;

  QString Catalogue() const { return dossier->Fichier(NomFichierCatalogue); }

  // Nothing is left of a run: the catalogue's rows, no list file.
  void VerifierRienLaisse() {
    // A failing QCOMPARE returns from this helper only: the test is marked failed, but its caller
    // goes on.
    QCOMPARE(LignesCatalogueFichier(Catalogue()), lignesAvant);
    QCOMPARE(QDir(dossier->Chemin()).entryList({"*.tmp"}, QDir::Files), QStringList());
  }

 private slots:
  void initTestCase() {
    QVERIFY(grand.isValid());
    for (int i = 0; i < NombreGrand; ++i) {
      const QString relatif = QStringLiteral("Dossier %1/Piste %2.mp3").arg(i / 100, 3, 10, QChar('0')).arg(i);
      EcrireFichier(grand.filePath(relatif), QByteArray(8, '\0'));
      tailleListeGrand += ("K:\\" + QString(relatif).replace('/', '\\')).toUtf8().size() + 2;
    }
  }

  void init() {
    dossier = std::make_unique<DossierProgramme>();
    const QString g = dossier->CreerDossier("source_g");
    // H: is declared but its folder is not created: a drive that exists and is not ready, unlike
    // Z:, which is not declared.
    dossier->EcrireLecteurs({"G: cdrom " + g, "H: cdrom " + dossier->Fichier("absent"), "K: fixe " + grand.path()});
    EcrireFichier(g + "/Album/intro.mp3", QByteArray(10, '\0'));
    EcrireFichier(g + "/Album/Intro 2.mp3", QByteArray(4, '\0'));
    EcrireFichier(g + "/neuf.mp3", QByteArray(3, '\0'));
    EcrireFichier(g + "/a\tb.mp3", QByteArray(2, '\0'));
    EcrireFichier(g + "/illisible.wav", "pas un fichier RIFF");
    RemplirCatalogue(Catalogue(), Morceaux({{"INTRO", "[CD]\\Vieux\\intro.mp3", 10, "VIEUX", "MP3"},
                                            {"Intro 2", "[CD]\\Vieux\\Intro 2.mp3", 5, "VIEUX", "MP3"},
                                            {"Neuf", "[CD]\\Vieux\\neuf.wav", 3, "VIEUX", "WAV"},
                                            {"Neuf", "[CD]\\Vieux\\neuf.t", 3, "VIEUX", "T"}}));
    lignesAvant = LignesCatalogueFichier(Catalogue());
  }
  void cleanup() { dossier.reset(); }

  void printsEveryTrackInAnalysisOrder() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"g:"});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, SortieFixture);
    VerifierRienLaisse();
  }

  void resumePrintsTheSummary() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"--resume", "G:"});
    QCOMPARE(execution.Code, 0);
    // Method 1 goes by title: 2 + 3 = 5 bytes are new, 10 + 4 = 14 known. Method 2 also wants the
    // same size, so Intro 2 moves to the new side: 2 + 4 + 3 = 9 against 10.
    QCOMPARE(QString::fromUtf8(execution.Sortie),
             QString("Analyse terminée.\r\n\nMéthode 1 : 2 nouveaux morceaux (5 Octets) sur 4 - 2 morceaux déjà mémorisés "
                     "(14 Octets).\r\nMéthode 2 : 3 nouveaux morceaux (9 Octets) sur 4 - 1 morceaux déjà mémorisés "
                     "(10 Octets).\n"));
    VerifierRienLaisse();
  }

  // The command's sizes keep the session's locale, which the window program replaces under C.
  void resumeSizesFollowTheSessionLocale_data() {
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QString>("taille");
    QTest::newRow("C") << QByteArray("C") << "(1.5 Mo)";
    QTest::newRow("fr_FR.UTF-8") << QByteArray("fr_FR.UTF-8") << "(1,5 Mo)";
  }
  void resumeSizesFollowTheSessionLocale() {
    QFETCH(QByteArray, session);
    QFETCH(QString, taille);
    // 1572864 is 1.5 * 1024 * 1024; the 5 bytes of the two other new tracks vanish in the
    // rounding.
    EcrireFichier(dossier->Fichier("source_g/gros.mp3"), QByteArray(1572864, '\0'));
    const QByteArray avant = qgetenv("LC_ALL");
    qputenv("LC_ALL", session);
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"--resume", "G:"});
    // Restored before the checks, because a failing QCOMPARE leaves the function at once and would
    // hand this locale to later tests.
    qputenv("LC_ALL", avant);
    QCOMPARE(execution.Code, 0);
    QVERIFY2(QString::fromUtf8(execution.Sortie).contains("Méthode 1 : 3 nouveaux morceaux " + taille),
             execution.Sortie.constData());
    VerifierRienLaisse();
  }

  void refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no drive") << QStringList{};
    QTest::newRow("summary of no drive") << QStringList{"--resume"};
    QTest::newRow("two drives") << QStringList{"G:", "H:"};
    QTest::newRow("option after the drive") << QStringList{"G:", "--resume"};
    QTest::newRow("two letters") << QStringList{"GG"};
    QTest::newRow("a digit") << QStringList{"1:"};
    QTest::newRow("a folder") << QStringList{"G:\\Album"};
  }
  void refusesBadArguments() {
    QFETCH(QStringList, arguments);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    // Code 2 means a refused command line; a well-formed drive that cannot be searched gives 1.
    QCOMPARE(execution.Code, 2);
    QCOMPARE(execution.Sortie, QByteArray());
    QVERIFY(!execution.Erreurs.isEmpty());
    VerifierRienLaisse();
  }

  void missingDrive() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"Z:"});
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Sortie, QByteArray());
    QCOMPARE(execution.Erreurs, QString("Le lecteur Z: n'existe pas\n"));
    VerifierRienLaisse();
  }

  void notReadyDrive_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("tracks") << QStringList{"H:"};
    QTest::newRow("summary") << QStringList{"--resume", "H:"};
  }
  void notReadyDrive() {
    QFETCH(QStringList, arguments);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Sortie, QByteArray());
    const QStringList lignes = execution.Erreurs.split('\n');
    QCOMPARE(lignes.size(), 3);
    // The prefix has 9 characters, so a size above 10 asks for at least two characters of message
    // without fixing its wording.
    QVERIFY2(lignes[0].startsWith("Erreur ! ") && lignes[0].size() > 10, qPrintable(lignes[0]));
    QCOMPARE(lignes[1], QString("Recherche sur H: abandonnée"));
    QCOMPARE(lignes[2], QString());
    VerifierRienLaisse();
  }

  // The catalogue is only read: a kill at any moment leaves it byte for byte.
  void killedMidRunChangesNothing_data() {
    QTest::addColumn<bool>("pendantLecture");
    QTest::newRow("during the walk") << false;
    QTest::newRow("while titles are read") << true;
  }
  void killedMidRunChangesNothing() {
    QFETCH(bool, pendantLecture);
    {
      // The checkpoint moves what is still in the write-ahead log into the main database file, so
      // that the fingerprint taken below covers the whole catalogue.
      BaseSqlite base(Catalogue());
      base.Executer("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const QByteArray empreinte = Empreinte(Catalogue());
    QProcess processus;
    processus.setWorkingDirectory(dossier->Chemin());
    processus.start(QStringLiteral(CHEMIN_CLI), {"chercher", "K:"});
    QVERIFY(processus.waitForStarted());
    const QString liste = dossier->Fichier(QString("tmp-%1.tmp").arg(processus.processId()));
    // The list file's existence shows that the walk has begun, its full size that the walk is over
    // and titles are being read. A new QFileInfo for each call avoids a cached size.
    const auto moment = [&] {
      const QFileInfo fichierListe(liste);
      return pendantLecture ? fichierListe.size() == tailleListeGrand : fichierListe.exists();
    };
    QVERIFY2(TuerQuand(processus, moment), "the search ended before it could be killed");
    QCOMPARE(processus.readAllStandardOutput(), QByteArray());
    QCOMPARE(Empreinte(Catalogue()), empreinte);
    QCOMPARE(LignesCatalogueFichier(Catalogue()), lignesAvant);
    QVERIFY(QFile::exists(liste));
    // Another search, stopped in its walk, still holds its list file.
    QProcess arrete;
    arrete.setWorkingDirectory(dossier->Chemin());
    arrete.start(QStringLiteral(CHEMIN_CLI), {"chercher", "K:"});
    QVERIFY(arrete.waitForStarted());
    const QString listeArrete = dossier->Fichier(QString("tmp-%1.tmp").arg(arrete.processId()));
    // Waits up to a minute for the first bytes, then SIGSTOP freezes the process: it stays alive
    // and keeps its list file without moving on.
    QElapsedTimer attente;
    attente.start();
    while (QFileInfo(listeArrete).size() == 0 && attente.elapsed() < 60000) QThread::usleep(200);
    ::kill(pid_t(arrete.processId()), SIGSTOP);
    QVERIFY(QFileInfo(listeArrete).size() > 0);
    // And the next search goes through, deleting the killed one's list file only.
    const ExecutionCli reprise = Lancer(dossier->Chemin(), {"--resume", "K:"});
    QCOMPARE(reprise.Code, 0);
    QVERIFY(QString::fromUtf8(reprise.Sortie).contains(QString(" sur %1 - 0 morceaux").arg(NombreGrand)));
    QVERIFY(!QFile::exists(liste));
    QVERIFY(QFile::exists(listeArrete));
    arrete.kill();
    // Waiting also reaps the child, so its process id belongs to no process when "lister" runs.
    QVERIFY(arrete.waitForFinished());
    QVERIFY(QFile::exists(listeArrete));
    // Once its owner is gone, the next command deletes it.
    QCOMPARE(LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), {"lister"}).Code, 0);
    QCOMPARE(QDir(dossier->Chemin()).entryList({"tmp-*.tmp"}, QDir::Files), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestChercher)
#include "test_chercher.moc"
