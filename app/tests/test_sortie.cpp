/*
 * Runs tunevault-cli with a standard output that refuses writes, then checks its standard error,
 * its exit code and the state left on disk. The data function crosses a list of command words with
 * the two kinds of refusal. For each row the test makes a fresh DossierMots, runs the word through
 * Lancer and reads the CD names back from the catalogue. Words that change something are expected
 * to have done so although they end with 1.
 */
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <unistd.h>

#include "app/tests/dossiermots.h"
#include "testsupport/lancercli.h"

namespace {

// Where the word's standard output goes: a full disk, or nowhere at all.
enum class SortieRefusee { Pleine, Fermee };

ExecutionCli Lancer(const QString& dossier, const QStringList& arguments, SortieRefusee refus) {
  QProcess processus;
  processus.setWorkingDirectory(dossier);
  // Writes to /dev/full fail as on a full disk, while the other case leaves the child without
  // descriptor 1. The modifier runs in the child between fork and exec, so the test's own output
  // stays open.
  if (refus == SortieRefusee::Pleine) processus.setStandardOutputFile(QStringLiteral("/dev/full"));
  else processus.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
  processus.start(QStringLiteral(CHEMIN_CLI), arguments);
  if (!processus.waitForFinished(120000)) qFatal("tunevault-cli did not finish");
  ExecutionCli execution;
  // A crash becomes -1, which can't be mistaken for the 1 that the rows expect.
  execution.Code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
  execution.Erreurs = QString::fromUtf8(processus.readAllStandardError());
  return execution;
}

// Starts in lower case because it ends a sentence such as "CD renommé, mais ..."; words that
// change nothing expect the capitalised form held in simple.
const QString Echec = QStringLiteral("écriture impossible sur la sortie standard\n");

}  // namespace

class TestSortie : public QObject {
  Q_OBJECT

 private slots:
  // Every word writes something on standard output; when it cannot, it says so and ends
  // with 1, and a word that changed something says what it did, since that stays done.
  void aFailedWriteIsTold_data() {
    QTest::addColumn<SortieRefusee>("refus");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("erreurs");
    QTest::addColumn<QStringList>("cds");      // the catalogue's CDs after the word
    QTest::addColumn<QString>("fichier");      // a file the word made, below the program directory
    const QString simple = QStringLiteral("Écriture impossible sur la sortie standard\n");
    const QStringList avant{"Jazz", "Rock"};
    for (const SortieRefusee refus : {SortieRefusee::Pleine, SortieRefusee::Fermee}) {
      const char* const sorte = refus == SortieRefusee::Pleine ? "full" : "closed";
      // Opens a row and fills its first column, so the calls below stream only the other four.
      const auto ligne = [&](const char* mot) -> QTestData& { return QTest::addRow("%s, %s", mot, sorte) << refus; };
      ligne("lister") << QStringList{"lister"} << simple << avant << "";
      for (const char* format : {"csv", "json", "m3u8"})
        QTest::addRow("lister --format %s, %s", format, sorte)
            << refus << QStringList{"lister", "--format", format} << simple << avant << "";
      ligne("titre") << QStringList{"titre", "source/a.mp3"} << simple << avant << "";
      ligne("chercher") << QStringList{"chercher", "G:"} << simple << avant << "";
      ligne("verifier") << QStringList{"verifier"} << simple << avant << "";
      // Copying leaves the catalogue as it was; its lasting effect is the copied file, so the row
      // names that file.
      ligne("copier") << QStringList{"copier", "G:", "E:"} << "Copie terminée, mais " + Echec << avant
                      << "copies/a.mp3";
      ligne("cataloguer") << QStringList{"cataloguer", "Neuf", "G:"} << "CD catalogué, mais " + Echec
                          << QStringList{"Jazz", "Neuf", "Rock"} << "";
      ligne("renommer") << QStringList{"renommer", "Jazz", "Blues"} << "CD renommé, mais " + Echec
                        << QStringList{"Blues", "Rock"} << "";
      ligne("supprimer") << QStringList{"supprimer", "Jazz"} << "CD supprimé, mais " + Echec << QStringList{"Rock"}
                         << "";
      ligne("supprimer --tous") << QStringList{"supprimer", "--tous"} << "Tous les CD supprimés, mais " + Echec
                                << QStringList{} << "";
      ligne("sauvegarder") << QStringList{"sauvegarder", "copie.mdb"} << "Catalogue sauvegardé, mais " + Echec
                           << avant << "copie.mdb";
    }
  }
  void aFailedWriteIsTold() {
    QFETCH(SortieRefusee, refus);
    QFETCH(QStringList, arguments);
    QFETCH(QString, erreurs);
    QFETCH(QStringList, cds);
    QFETCH(QString, fichier);
    DossierMots dossier;
    // Read before the run, because the backup must match the catalogue as it stood then.
    const QStringList lignesAvant = LignesCatalogueFichier(dossier.Catalogue());
    const ExecutionCli execution = Lancer(dossier.Chemin(), arguments, refus);
    QCOMPARE(execution.Erreurs, erreurs);
    QCOMPARE(execution.Code, 1);
    QCOMPARE(dossier.NomsCD(), cds);
    if (fichier.isEmpty()) return;
    QVERIFY(QFileInfo::exists(dossier.Programme.Fichier(fichier)));
    // The saved catalogue is whole.
    if (fichier.endsWith(QLatin1String(".mdb")))
      QCOMPARE(LignesCatalogueFichier(dossier.Programme.Fichier(fichier)), lignesAvant);
  }
};

QTEST_GUILESS_MAIN(TestSortie)
#include "test_sortie.moc"
