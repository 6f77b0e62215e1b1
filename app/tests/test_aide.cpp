/*
 * Runs the real command-line program and compares its output, its errors and its exit code with
 * the expected French texts. init() gives each data row a new working folder and a new home,
 * Lancer() runs the program between the two, and cleanup() then requires both to be still empty.
 * The general help is checked against the help of each word, so the two must change together.
 */
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "versionprogramme.h"

namespace {

// A word added to the program must be added here too, or aide() does not look for it.
const QStringList TousLesMots = {"cataloguer", "chercher", "copier", "lister", "renommer",
                                 "sauvegarder", "supprimer", "titre", "verifier"};

// Compared whole, after the message of each wrong call: a changed word list or spacing fails every
// row of mauvaisAppel().
const QString UsageCourt = QString::fromUtf8(
    "Usage : tunevault-cli [--dossier DOSSIER] MOT [ARGUMENTS...]\n"
    "Mots : cataloguer, chercher, copier, lister, renommer, sauvegarder, supprimer, titre, verifier\n"
    "Aide : tunevault-cli --help\n");

}  // namespace

// The help, the version and the wrong calls: each run in an empty folder, by a user whose
// home is empty, and none of them leaves a file anywhere.
class TestAide : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> courant;
  std::unique_ptr<QTemporaryDir> maison;

  // The environment is built on `maison`, so that a file written to the user's home shows up in
  // cleanup().
  ExecutionCli Lancer(const QStringList& arguments) {
    return LancerCli(QStringLiteral(CHEMIN_CLI), courant->Chemin(), arguments, {}, 120000,
                     EnvironnementMaison(maison->path()));
  }

 private slots:
  void init() {
    courant = std::make_unique<DossierProgramme>();
    maison = std::make_unique<QTemporaryDir>();
  }
  // Runs after each data row, so a stray file is charged to the very call that made it.
  void cleanup() {
    QCOMPARE(Arborescence(courant->Chemin()), QStringList());
    QCOMPARE(Arborescence(maison->path()), QStringList());
  }

  void aide_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("aide") << QStringList{"aide"};
    // No folder "ailleurs" exists here: the help must come out all the same, and cleanup() shows
    // that the folder was not created.
    QTest::newRow("after --dossier") << QStringList{"--dossier", "ailleurs", "--help"};
    // "--cd" lacks its value, which must not matter once --help has been read.
    QTest::newRow("words after it") << QStringList{"--help", "lister", "--cd"};
  }
  // Every word's syntax on a line of its own followed by what it does, and the folder rule.
  void aide() {
    QFETCH(QStringList, arguments);
    const ExecutionCli execution = Lancer(arguments);
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    const QString aide = QString::fromUtf8(execution.Sortie);
    QVERIFY(aide.startsWith("Usage : tunevault-cli [--dossier DOSSIER] MOT [ARGUMENTS...]\n"));
    const QStringList lignes = aide.split('\n');
    for (const QString& mot : TousLesMots) {
      // The first line of the word's own help, the reference for its entry in the general help.
      const QString usage = QString::fromUtf8(Lancer({mot, "--help"}).Sortie).section('\n', 0, 0);
      // Cut at spaces, "Usage : tunevault-cli [--dossier DOSSIER] verifier" has "verifier" as
      // field 5, so the line sought is "  verifier", indented by two spaces.
      const qsizetype position = lignes.indexOf("  " + usage.section(' ', 5));
      QVERIFY2(position > 0, qPrintable(mot));
      // The six spaces count in the size: the description itself needs at least 15 characters.
      QVERIFY(lignes[position + 1].startsWith("      ") && lignes[position + 1].size() > 20);
    }
    for (const char* partie : {"--dossier DOSSIER", "--version", "$TUNEVAULT_DOSSIER", "$XDG_DATA_HOME/tunevault",
                               "~/.local/share/tunevault", "Tunevault.drives", "Codes de sortie : 0"})
      QVERIFY2(aide.contains(QString::fromUtf8(partie)), partie);
  }

  void aideDuMot_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<QString>("syntaxe");
    QTest::newRow("cataloguer") << "cataloguer" << "cataloguer NOM LECTEUR [--complet]";
    QTest::newRow("chercher") << "chercher" << "chercher [--resume] LECTEUR";
    QTest::newRow("copier") << "copier"
                            << "copier LECTEUR DOSSIER [--ignorer 0|1|2] [--doublons 0|1|2] [--sans-repertoires] "
                               "[--formats MP3,OGG] [--chercher TEXTE] [--existant renommer|sauter|arreter]";
    QTest::newRow("lister") << "lister"
                            << "lister [--cd NOM] [--formats MP3,OGG] [--chercher TEXTE] [--tri nom|chemin|taille] "
                               "[--chemin] [--nomcd] [--format texte|csv|json|m3u8]";
    QTest::newRow("renommer") << "renommer" << "renommer ANCIEN NOUVEAU";
    QTest::newRow("sauvegarder") << "sauvegarder" << "sauvegarder FICHIER [--remplacer]";
    QTest::newRow("supprimer") << "supprimer" << "supprimer NOM|--tous";
    QTest::newRow("titre") << "titre" << "titre FICHIER...|-";
    QTest::newRow("verifier") << "verifier" << "verifier";
  }
  // The usage of the word, then one line on what it does; nothing is opened.
  void aideDuMot() {
    QFETCH(QString, mot);
    QFETCH(QString, syntaxe);
    // The second call names a folder that does not exist, which must change nothing in the answer.
    for (const QStringList& arguments : {QStringList{mot, "--help"}, QStringList{"--dossier", "/nulle/part", mot, "--help"}}) {
      const ExecutionCli execution = Lancer(arguments);
      QCOMPARE(execution.Erreurs, QString());
      QCOMPARE(execution.Code, 0);
      const QStringList lignes = QString::fromUtf8(execution.Sortie).split('\n');
      // Two lines, each ended by a newline, split into three parts with the last one empty; a
      // missing final newline or an extra line fails.
      QCOMPARE(lignes.size(), 3);
      QCOMPARE(lignes[0], "Usage : tunevault-cli [--dossier DOSSIER] " + syntaxe);
      QVERIFY(lignes[1].size() > 20);
      QCOMPARE(lignes[2], QString());
    }
  }

  // The build's version, the one the package and the about box show.
  void version() {
    const ExecutionCli execution = Lancer({"--version"});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("tunevault-cli ") + VersionProgramme + "\n");
    // One letter may follow the two numbers: "1.2" and "1.2b" pass, "1.2.3" does not.
    QVERIFY(QRegularExpression("^\\d+\\.\\d+[a-z]?$").match(VersionProgramme).hasMatch());
  }

  void mauvaisAppel_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // An empty message means that the usage alone is expected.
    QTest::newRow("bare call") << QStringList{} << "";
    QTest::newRow("unknown word") << QStringList{"inventer"} << "Mot inconnu : inventer\n";
    QTest::newRow("help in English") << QStringList{"help"} << "Mot inconnu : help\n";
    QTest::newRow("unknown option") << QStringList{"--aide"} << "Option inconnue : --aide\n";
    QTest::newRow("--dossier alone") << QStringList{"--dossier"} << "Valeur manquante pour l'option --dossier\n";
    // An empty value is refused like a missing one, even with a valid word after it.
    QTest::newRow("--dossier empty") << QStringList{"--dossier", "", "lister"}
                                     << "Valeur manquante pour l'option --dossier\n";
    // "ailleurs" is taken as the folder, which leaves no word: the answer is that of the bare
    // call.
    QTest::newRow("--dossier, no word") << QStringList{"--dossier", "ailleurs"} << "";
  }
  // Told on stderr with the words and where the help is; standard output stays empty.
  void mauvaisAppel() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ExecutionCli execution = Lancer(arguments);
    QCOMPARE(execution.Sortie, QByteArray());
    QCOMPARE(execution.Erreurs, message + UsageCourt);
    QCOMPARE(execution.Code, 2);
  }

  // Help that cannot be written is a failure, told on stderr.
  void sortiePleine() {
    // Started without Lancer() because standard output has to go to a device; every write to
    // /dev/full fails as on a full disk.
    QProcess processus;
    processus.setWorkingDirectory(courant->Chemin());
    processus.setProcessEnvironment(EnvironnementMaison(maison->path()));
    processus.setStandardOutputFile("/dev/full");
    processus.start(QStringLiteral(CHEMIN_CLI), {"--help"});
    QVERIFY(processus.waitForFinished(30000));
    QCOMPARE(processus.exitCode(), 1);
    // The same text as FinirSortie gives with an empty `fait`: help has changed nothing that would
    // need telling first.
    QCOMPARE(QString::fromUtf8(processus.readAllStandardError()), QString::fromUtf8("Écriture impossible sur la sortie standard\n"));
  }
};

// Needs no display: the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestAide)
#include "test_aide.moc"
