/*
 * Runs the titre word on small files and compares its output line by line: the size in bytes, a
 * tab, then the title or an error mark. Before each test, init writes a module with a title
 * inside, a MIDI file and a RIFX file. Lancer passes paths as arguments or on standard input,
 * while fluxFermes goes through sh to close a standard stream before the program starts.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

// The command word under test, run as a user runs it.
ExecutionCli Lancer(const QString& dossier, const QStringList& arguments, const QByteArray& entree = {}) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("titre")} + arguments, entree);
}

// A ProTracker module whose title is "Café" in Windows-1252.
QByteArray Module() {
  QByteArray octets(1084, '\0');
  // Five bytes replace five, so the size stays 1084. The underscore also ends the hex escape, and
  // the expected title leaves it out.
  octets.replace(0, 5, "Caf\xE9_");
  return octets;
}

}  // namespace

class TestTitre : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString module, midi, wav;

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    module = dossier->CreerFichier("Musique/ancien.mod", Module());
    // The tests expect a size of 4, the bytes before the literal's first zero. With no title
    // inside, the name menuet.mid gives "Menuet".
    midi = dossier->CreerFichier("Musique/menuet.mid", "MThd\0\0\0\x06");
    wav = dossier->CreerFichier("Musique/faux.wav", "RIFX");
  }

  void deuxFichiers() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {module, midi});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QString("1084\tCafé\n4\tMenuet\n").toUtf8());
  }

  void cheminsSurLEntree() {
    // Mixes a plain line end, a CRLF, an empty line and a last path without a line end; the three
    // paths must give exactly three lines.
    const QByteArray chemins = module.toUtf8() + "\n" + wav.toUtf8() + "\r\n\n" + midi.toUtf8();
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"-"}, chemins);
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QString("1084\tCafé\n4\t@//erreur\n4\tMenuet\n").toUtf8());
  }

  void entreeEtArguments() {
    // The path read from standard input takes the place of "-" among the arguments, hence the
    // order midi, module, wav.
    const ExecutionCli execution = Lancer(dossier->Chemin(), {midi, "-", wav}, module.toUtf8() + "\n");
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QString("4\tMenuet\n1084\tCafé\n4\t@//erreur\n").toUtf8());
  }

  void fichierAbsent() {
    // A file that can't be found gets size -1 and the error mark; the next one is still handled
    // and the code stays 0.
    const ExecutionCli execution = Lancer(dossier->Chemin(), {dossier->Fichier("Musique/absent.mp3"), midi});
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("-1\t@//erreur\n4\tMenuet\n"));
  }

  // Relative to the program directory, and named by the drive that holds it.
  void cheminRelatifEtLecteur() {
    dossier->EcrireLecteurs({QStringLiteral("D: cdrom ") + dossier->Fichier("Musique")});
    dossier->CreerFichier("Musique/Été/plage_1.mid", "MThd");
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"Musique/Été/plage_1.mid"});
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("4\tPlage_1\n"));
  }

  // A name that has no drive form (it holds a backslash) is named by its native path.
  void sansFormeLecteur() {
    // The name holds one real backslash, and the expected title B comes from what follows it.
    const QString etrange = dossier->CreerFichier("Musique/a\\b.mid", "MThd");
    const ExecutionCli execution = Lancer(dossier->Chemin(), {etrange});
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("4\tB\n"));
  }

  void aucunFichier() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {});
    QVERIFY(execution.Code != 0);
    QVERIFY2(execution.Erreurs.contains(QStringLiteral("Aucun fichier donné")), qPrintable(execution.Erreurs));
    QCOMPARE(execution.Sortie, QByteArray());
  }

  void fluxFermes_data() {
    QTest::addColumn<QString>("fermeture");  // the shell's redirection that closes the stream
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("sortie");
    QTest::newRow("stdin, alone") << "<&-" << QStringList{"-"} << 0 << QByteArray();
    QTest::newRow("stdin, then a file") << "<&-" << QStringList{"-", "@midi"} << 0 << QByteArray("4\tMenuet\n");
    // A closed output is a lost output: the word says so and fails.
    QTest::newRow("stdout") << ">&-" << QStringList{"@midi"} << 1 << QByteArray();
    QTest::newRow("stderr") << "2>&-" << QStringList{} << 2 << QByteArray();
  }
  // Started with a standard stream closed, the command reads nothing from it or writes into
  // nothing, and ends at once.
  void fluxFermes() {
    QFETCH(QString, fermeture);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QByteArray, sortie);
    // The data function runs before init, so the path in the current folder can only be filled in
    // here.
    arguments.replaceInStrings("@midi", midi);
    QProcess processus;
    processus.setWorkingDirectory(dossier->Chemin());
    // The first exec only closes the stream in the shell; the second replaces the shell with the
    // program, so the exit code read below is the program's own. sh takes CHEMIN_CLI as $0 and the
    // rest as "$@", which keeps paths with spaces whole.
    processus.start("sh", QStringList{"-c", "exec " + fermeture + "; exec \"$0\" titre \"$@\"", CHEMIN_CLI} + arguments);
    QVERIFY(processus.waitForStarted());
    QElapsedTimer chrono;
    chrono.start();
    // Waits up to 10 s but passes only under 1 s, so a slow run can report its real duration.
    const bool fini = processus.waitForFinished(10000);
    const qint64 duree = chrono.elapsed();
    if (!fini) processus.kill();
    QVERIFY2(fini && duree < 1000, qPrintable(QString::number(duree)));
    QCOMPARE(processus.exitCode(), code);
    QCOMPARE(processus.readAllStandardOutput(), sortie);
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.mdb")));
  }

  void entreeVide() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"-"});
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray());
  }
};

QTEST_GUILESS_MAIN(TestTitre)
#include "test_titre.moc"
