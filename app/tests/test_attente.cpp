#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <memory>

#include "app/tests/dossiermots.h"
#include "testsupport/lancercli.h"

namespace {

const QString TexteAttente = QStringLiteral("Catalogue occupé par un autre programme, attente...\n");

// Another program in the middle of a write: it holds the catalogue's write lock until its
// standard input closes.
class AutreProgramme {
 public:
  explicit AutreProgramme(const QString& catalogue) {
    processus.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sqlite3, sys\n"
                                    "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                    "c.execute('BEGIN IMMEDIATE')\n"
                                    "print('pret', flush=True)\n"
                                    "sys.stdin.read()\n"),
                     catalogue});
    // The line may come in more than one piece.
    QByteArray lu;
    while (!lu.contains("pret")) {
      if (!processus.waitForReadyRead(10000))
        qFatal("python3 did not take the lock: %s", processus.readAllStandardError().constData());
      lu += processus.readAllStandardOutput();
    }
  }
  ~AutreProgramme() { Liberer(); }
  void Liberer() {
    processus.closeWriteChannel();
    processus.waitForFinished(10000);
  }

 private:
  QProcess processus;
};

// A word run in the background, as a user's second terminal would.
class Mot {
 public:
  Mot(const QString& dossier, const QStringList& arguments) {
    processus.setWorkingDirectory(dossier);
    processus.start(QStringLiteral(CHEMIN_CLI), arguments);
    if (!processus.waitForStarted(10000)) qFatal("tunevault-cli did not start");
  }
  // Reads stderr until it holds `texte`; false when the word ends first or a minute goes by.
  bool AttendreErreurs(const QString& texte) {
    QElapsedTimer depuis;
    depuis.start();
    while (!Erreurs().contains(texte) && depuis.elapsed() < 60000) {
      if (processus.state() != QProcess::Running) return Erreurs().contains(texte);
      processus.waitForReadyRead(100);
    }
    return Erreurs().contains(texte);
  }
  bool EnCours() const { return processus.state() == QProcess::Running; }
  ExecutionCli Fin() {
    if (!processus.waitForFinished(120000)) qFatal("tunevault-cli did not finish");
    ExecutionCli execution;
    execution.Code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    execution.Sortie = processus.readAllStandardOutput();
    execution.Erreurs = Erreurs();
    return execution;
  }

 private:
  QString Erreurs() {
    erreurs += processus.readAllStandardError();
    return QString::fromUtf8(erreurs);
  }
  QProcess processus;
  QByteArray erreurs;
};

const QStringList Avant{"Jazz", "Rock"};

}  // namespace

class TestAttente : public QObject {
  Q_OBJECT

 private slots:
  void theWritingWordsWait_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sortie");
    QTest::addColumn<QStringList>("cds");  // after the wait
    QTest::newRow("cataloguer") << QStringList{"cataloguer", "Neuf", "G:"} << QByteArray("1\n")
                                << QStringList{"Jazz", "Neuf", "Rock"};
    QTest::newRow("renommer") << QStringList{"renommer", "Jazz", "Blues"} << QByteArray("2\n")
                              << QStringList{"Blues", "Rock"};
    QTest::newRow("supprimer") << QStringList{"supprimer", "Jazz"} << QByteArray("2\n") << QStringList{"Rock"};
  }
  // The wait is told once, however long it lasts, and the word goes on once the other
  // program lets the catalogue go.
  void theWritingWordsWait() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sortie);
    QFETCH(QStringList, cds);
    DossierMots dossier;
    AutreProgramme autre(dossier.Catalogue());
    Mot mot(dossier.Chemin(), arguments);
    QVERIFY(mot.AttendreErreurs(TexteAttente));
    // Several tries of the lock go by, and nothing is changed meanwhile.
    QTest::qWait(1000);
    QVERIFY(mot.EnCours());
    autre.Liberer();
    const ExecutionCli execution = mot.Fin();
    QCOMPARE(execution.Erreurs, TexteAttente);
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, sortie);
    QCOMPARE(dossier.NomsCD(), cds);
  }

  // After a minute, every writing word gives up, says what it waited for, and changes nothing.
  // The three words wait side by side, so the test lasts one minute.
  void theWritingWordsGiveUpAfterAMinute() {
    DossierMots dossier;
    AutreProgramme autre(dossier.Catalogue());
    QElapsedTimer depuis;
    depuis.start();
    std::vector<std::unique_ptr<Mot>> mots;
    for (const QStringList& arguments : {QStringList{"cataloguer", "Neuf", "G:"}, QStringList{"renommer", "Jazz", "Blues"},
                                         QStringList{"supprimer", "Jazz"}})
      mots.push_back(std::make_unique<Mot>(dossier.Chemin(), arguments));
    const QString abandon =
        TexteAttente +
        "Attente abandonnée : le catalogue est resté occupé par un autre programme pendant 60 s\n"
        "Erreur ! Le catalogue est occupé par un autre programme\n";
    const QStringList erreurs{abandon + "Catalogage de Neuf abandonné : le catalogue n'a pas été modifié\n", abandon,
                              abandon};
    for (size_t i = 0; i < mots.size(); ++i) {
      const ExecutionCli execution = mots[i]->Fin();
      QCOMPARE(execution.Erreurs, erreurs[qsizetype(i)]);
      QCOMPARE(execution.Code, 1);
      QCOMPARE(execution.Sortie, QByteArray());
    }
    QVERIFY2(depuis.elapsed() >= 60000, qPrintable(QString::number(depuis.elapsed())));
    autre.Liberer();
    QCOMPARE(dossier.NomsCD(), Avant);
  }

  void theReadingWordsDoNotWait_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("lister") << QStringList{"lister"};
    QTest::newRow("titre") << QStringList{"titre", "source/a.mp3"};
    QTest::newRow("chercher") << QStringList{"chercher", "G:"};
    QTest::newRow("copier") << QStringList{"copier", "G:", "E:"};
    QTest::newRow("verifier") << QStringList{"verifier"};
    QTest::newRow("sauvegarder") << QStringList{"sauvegarder", "copie.mdb"};
  }
  // The words that do not write the catalogue read it as it was committed, the write lock held.
  void theReadingWordsDoNotWait() {
    QFETCH(QStringList, arguments);
    DossierMots dossier;
    AutreProgramme autre(dossier.Catalogue());
    QElapsedTimer depuis;
    depuis.start();
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier.Chemin(), arguments);
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QVERIFY(!execution.Sortie.isEmpty());
    QVERIFY2(depuis.elapsed() < 5000, qPrintable(QString::number(depuis.elapsed())));
  }
};

QTEST_GUILESS_MAIN(TestAttente)
#include "test_attente.moc"
