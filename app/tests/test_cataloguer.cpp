#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"
#include "testsupport/tuerquand.h"
#include "testsupport/verroutenu.h"

namespace {

// The command word under test, run as a user runs it.
ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("cataloguer")} + arguments);
}

// An MP3 file: a few silent frames, then an ID3v1 tag.
QByteArray Mp3(const QByteArray& titre) {
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  return QByteArray(417, '\0') + "TAG" + champ(titre) + champ("Artiste") + champ("Album") + "2024" + champ({}) + '\x0d';
}

// Every field of the rows of a catalogue file (of one CD when `cd` is given).
QStringList Lignes(const QString& catalogue, const QString& cd = {}) {
  BaseSqlite base(catalogue);
  return LignesCatalogue(base, cd);
}

// The read calls a process has made so far (/proc/PID/io).
qint64 AppelsLecture(qint64 pid) {
  QFile io(QString("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& ligne : io.readAll().split('\n'))
    if (ligne.startsWith("syscr:")) return ligne.mid(6).trimmed().toLongLong();
  return 0;
}

// The big tree of the kill test: 20,000 tracks in 200 folders.
constexpr int NombreGrand = 20000;

}  // namespace

class TestCataloguer : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString dossierC, dossierD;
  QTemporaryDir grand;
  qint64 tailleListeGrand = 0;  // bytes of the list file a walk of the big tree writes

  QString Catalogue() const { return dossier->Fichier(NomFichierCatalogue); }

 private slots:
  void initTestCase() {
    QVERIFY(grand.isValid());
    for (int i = 0; i < NombreGrand; ++i) {
      const QString relatif = QStringLiteral("Dossier %1/Piste %2.mp3").arg(i / 100, 3, 10, QChar('0')).arg(i);
      EcrireFichier(grand.filePath(relatif), Mp3("Piste " + QByteArray::number(i)));
      tailleListeGrand += ("D:\\" + QString(relatif).replace('/', '\\')).toUtf8().size() + 2;
    }
  }

  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierC = dossier->CreerDossier("disque_c");
    dossierD = dossier->CreerDossier("cd_d");
    dossier->EcrireLecteurs({"C: fixe " + dossierC, "D: cdrom " + dossierD, "G: fixe " + grand.path(),
                             "E: cdrom " + dossier->Fichier("absent")});
    RemplirCatalogue(Catalogue(), Morceaux({{"Ancien - Un", "[CD]\\un.mp3", 100, "ALBUM", "MP3"},
                                            {"Autre - Titre", "C:\\autre.mp3", 300, "AUTRE", "MP3"}}));
  }
  void cleanup() { dossier.reset(); }

  void printsTheNumberOfTracksStored() {
    for (const char* nom : {"Musique/a.mp3", "Musique/b.mp3", "c.mp2"}) EcrireFichier(dossierD + "/" + nom, Mp3(nom));
    EcrireFichier(dossierD + "/illisible.wav", "pas un fichier RIFF");
    EcrireFichier(dossierD + "/pochette.jpg", "jpeg");
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"ALBUM", "d:"});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("3\n"));
    QStringList fichiers;
    for (const QString& ligne : Lignes(Catalogue(), "ALBUM")) fichiers << ligne.section(" | ", 1, 1);
    QCOMPARE(fichiers, QStringList({"[CD]\\Musique\\a.mp3", "[CD]\\Musique\\b.mp3", "[CD]\\c.mp2"}));
    QCOMPARE(Lignes(Catalogue(), "AUTRE").size(), 1);
    QVERIFY(QDir(dossier->Chemin()).entryList({"tmp*"}, QDir::Files).isEmpty());
  }

  void longPathsAreShortenedWithoutAsking() {
    const QString relatif = QString(120, 'a') + "/" + QString(120, 'b') + "/" + QString(60, 'c') + ".mp3";
    EcrireFichier(dossierC + "/" + relatif, Mp3("Long"));
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"LONG", "C:"});
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("1\n"));
    const QString fichier = Lignes(Catalogue(), "LONG").value(0).section(" | ", 1, 1);
    QCOMPARE(fichier, "C:\\..." + ("C:\\" + QString(relatif).replace('/', '\\')).right(249));
  }

  void failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such drive") << QStringList{"ALBUM", "Q:"} << 1 << "Le lecteur Q: n'existe pas";
    QTest::newRow("CD-ROM drive without a disc") << QStringList{"ALBUM", "E:"} << 1 << "Erreur ! Disque non prêt";
    QTest::newRow("not a drive") << QStringList{"ALBUM", "DD"} << 2 << "Lecteur incorrect : DD";
    QTest::newRow("blank name") << QStringList{"  ", "D:"} << 2 << "Le nom du CD est vide";
    QTest::newRow("name with a colon") << QStringList{"A:B", "D:"} << 2 << "ne peut pas contenir le caractère « : »";
    QTest::newRow("name too long") << QStringList{QString(50, 'n'), "D:"} << 2 << "dépasse 49 caractères";
    QTest::newRow("missing drive") << QStringList{"ALBUM"} << 2 << "Usage : tunevault-cli cataloguer NOM LECTEUR [--complet]";
  }
  void failures() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QStringList avant = Lignes(Catalogue());
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QCOMPARE(execution.Code, code);
    QVERIFY2(execution.Erreurs.contains(message), qPrintable(execution.Erreurs));
    QCOMPARE(execution.Sortie, QByteArray());
    QCOMPARE(Lignes(Catalogue()), avant);
  }

  void unreadableNamesAreToldOnStandardError() {
    EcrireFichier(dossierD + "/bon.mp3", Mp3("Bon"));
    const QByteArray illisible = QFile::encodeName(dossierD) + "/caf\xe9.mp3";
    QVERIFY(::close(::open(illisible.constData(), O_CREAT | O_WRONLY, 0644)) == 0);
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"ALBUM", "D:"});
    ::unlink(illisible.constData());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("1\n"));
    QCOMPARE(execution.Erreurs, "Nom de fichier illisible ignoré : D:\\" + QFile::decodeName("caf\xe9.mp3") + "\n");
  }

  // A name holding a real U+FFFD is valid UTF-8: it is catalogued and listed as it is.
  void aRealReplacementCharacterIsANameLikeAnyOther() {
    const QString nom = QString::fromUtf8("\xEF\xBF\xBD b\xC3\xA9.mp3");
    EcrireFichier(dossierD + "/" + nom, Mp3("Remplacement"));
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"ALBUM", "D:"});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Sortie, QByteArray("1\n"));
    const ExecutionCli liste = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), {"lister", "--cd", "ALBUM", "--chemin"});
    QCOMPARE(liste.Erreurs, QString());
    QCOMPARE(liste.Sortie, ("D:\\" + nom + "\r\n").toUtf8());
  }

  // A catalogue on a read-only medium is listed, and a cataloguing is refused in French with
  // the file left byte for byte as it was.
  void readOnlyCatalogueIsListedNeverChanged() {
    const QString programme = dossier->CreerDossier("programme");
    MontageTmpfs montage(programme, "4m");
    if (!montage.Monte()) QSKIP("no file system can be mounted here");
    QVERIFY(QFile::copy(dossier->Fichier("Tunevault.drives"), programme + "/Tunevault.drives"));
    RemplirCatalogue(programme + "/Tunevault.mdb", Morceaux({{"Ancien - Un", "[CD]\\un.mp3", 100, "ALBUM", "MP3"}}));
    EcrireFichier(dossierD + "/a.mp3", Mp3("A"));
    QVERIFY(montage.LectureSeule());
    const QByteArray avant = Empreinte(programme + "/Tunevault.mdb");
    const ExecutionCli liste = LancerCli(QStringLiteral(CHEMIN_CLI), programme, {"lister"});
    QCOMPARE(liste.Erreurs, QString());
    QCOMPARE(liste.Sortie, QByteArray("Ancien - Un\r\n"));
    const ExecutionCli refus = Lancer(programme, {"ALBUM", "D:"});
    QCOMPARE(refus.Code, 1);
    QCOMPARE(refus.Erreurs, "Le catalogue est en lecture seule : aucun changement n'est possible.\n");
    QCOMPARE(Empreinte(programme + "/Tunevault.mdb"), avant);
  }

  // The program directory fills up while the list file is written, or while the rows reach
  // the catalogue: the user is told "Disque plein" once, and the catalogue is as it was.
  void fullDiskIsToldOnce_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<int>("fichiers");
    QTest::newRow("while the list is written") << "G:" << 0;
    QTest::newRow("while the rows are written") << "C:" << 2500;
  }
  void fullDiskIsToldOnce() {
    QFETCH(QString, lecteur);
    QFETCH(int, fichiers);
    for (int i = 0; i < fichiers; ++i)
      EcrireFichier(dossierC + QString("/%1/%2 %3.mp3").arg(i / 100).arg(QString(90, 'p')).arg(i),
                    Mp3(QByteArray(28, 't') + QByteArray::number(i)));
    const QString programme = dossier->CreerDossier("programme");
    MontageTmpfs montage(programme, "640k");
    if (!montage.Monte()) QSKIP("no file system can be mounted here");
    QVERIFY(QFile::copy(dossier->Fichier("Tunevault.drives"), programme + "/Tunevault.drives"));
    RemplirCatalogue(programme + "/Tunevault.mdb", Morceaux({{"Ancien - Un", "[CD]\\un.mp3", 100, "ALBUM", "MP3"}}));
    const QStringList avant = Lignes(programme + "/Tunevault.mdb");
    const ExecutionCli execution = Lancer(programme, {"NOUVEAU", lecteur});
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Erreurs.count("Disque plein"), 1);
    QVERIFY2(execution.Erreurs.startsWith("Erreur ! Disque plein\n"), qPrintable(execution.Erreurs));
    QCOMPARE(Lignes(programme + "/Tunevault.mdb"), avant);
  }

  // A cataloguing stopped during its walk holds no lock: another one runs meanwhile, and
  // both end complete.
  void stoppedCataloguingLetsAnotherRun() {
    for (const char* nom : {"un.mp3", "deux.mp3"}) EcrireFichier(dossierC + "/" + nom, Mp3(nom));
    // The walk takes a fraction of a second: a test process held up past it (a loaded
    // machine) lets that cataloguing end and starts another.
    QProcess premier;
    bool pendantMarche = false;
    for (int essai = 0; essai < 5 && !pendantMarche; ++essai) {
      if (essai > 0) QVERIFY(premier.waitForFinished(120000));
      premier.setWorkingDirectory(dossier->Chemin());
      premier.start(QStringLiteral(CHEMIN_CLI), {"cataloguer", "GRAND", "G:"});
      QVERIFY(premier.waitForStarted());
      const QString liste = dossier->Fichier(QString("tmp-%1.tmp").arg(premier.processId()));
      QElapsedTimer attente;
      attente.start();
      while (!QFileInfo::exists(liste) && premier.state() == QProcess::Running && attente.elapsed() < 60000)
        QThread::usleep(200);
      QVERIFY(::kill(pid_t(premier.processId()), SIGSTOP) == 0);
      pendantMarche = QFileInfo(liste).size() < tailleListeGrand;
      if (!pendantMarche) ::kill(pid_t(premier.processId()), SIGCONT);
    }
    QVERIFY2(pendantMarche, "the walk was missed five times");
    const ExecutionCli second = Lancer(dossier->Chemin(), {"PETIT", "C:"});
    ::kill(pid_t(premier.processId()), SIGCONT);
    QCOMPARE(second.Erreurs, QString());
    QCOMPARE(second.Sortie, QByteArray("2\n"));
    QVERIFY(premier.waitForFinished(120000));
    QCOMPARE(premier.exitCode(), 0);
    QCOMPARE(premier.readAllStandardOutput(), QByteArray::number(NombreGrand) + "\n");
    QCOMPARE(Lignes(Catalogue(), "PETIT").size(), 2);
    QCOMPARE(Lignes(Catalogue(), "GRAND").size(), NombreGrand);
    // Each removed its own list, never the other's.
    QVERIFY(QDir(dossier->Chemin()).entryList({"tmp*"}, QDir::Files).isEmpty());
  }

  // Two cataloguings and a listing started together on an empty program directory: whoever
  // creates the catalogue, the other waits for it, and both CDs are complete; the listing finds
  // the catalogue made, or none and creates nothing.
  void firstUseByThreeProgramsAtOnce() {
    for (int i = 0; i < 50; ++i) EcrireFichier(dossierC + QString("/c%1.mp3").arg(i), Mp3("C"));
    for (int i = 0; i < 30; ++i) EcrireFichier(dossierD + QString("/d%1.mp3").arg(i), Mp3("D"));
    for (int essai = 0; essai < 12; ++essai) {
      DossierProgramme vide;
      QVERIFY(QFile::copy(dossier->Fichier("Tunevault.drives"), vide.Fichier("Tunevault.drives")));
      std::array<QProcess, 3> processus;
      const std::array<QStringList, 3> arguments = {QStringList{"cataloguer", "CEUX DE C", "C:"},
                                                    QStringList{"cataloguer", "CEUX DE D", "D:"},
                                                    QStringList{"lister"}};
      for (int i = 0; i < 3; ++i) {
        processus[i].setWorkingDirectory(vide.Chemin());
        processus[i].start(QStringLiteral(CHEMIN_CLI), arguments[i]);
      }
      for (int i = 0; i < 3; ++i) {
        QVERIFY(processus[i].waitForFinished(60000));
        const QString erreurs = QString::fromUtf8(processus[i].readAllStandardError());
        QVERIFY2(!erreurs.contains("pas un catalogue utilisable"), qPrintable(erreurs));
        const bool avantCatalogue =
            i == 2 && erreurs == QString("Aucun catalogue dans %1\n").arg(QDir(vide.Chemin()).absolutePath());
        QVERIFY2(processus[i].exitCode() == (avantCatalogue ? 1 : 0),
                 qPrintable(arguments[i].join(' ') + ": " + erreurs));
      }
      QCOMPARE(processus[0].readAllStandardOutput(), QByteArray("50\n"));
      QCOMPARE(processus[1].readAllStandardOutput(), QByteArray("30\n"));
      QCOMPARE(Lignes(vide.Fichier(NomFichierCatalogue), "CEUX DE C").size(), 50);
      QCOMPARE(Lignes(vide.Fichier(NomFichierCatalogue), "CEUX DE D").size(), 30);
    }
  }

  // A cataloguing killed while it replaces a CD: the engine finds the catalogue whole and
  // the CD as it was.
  void killedInTheMiddle_data() {
    QTest::addColumn<bool>("pendantLecture");
    QTest::newRow("during the walk") << false;
    QTest::newRow("while titles are read and rows appended") << true;
  }
  void killedInTheMiddle() {
    QFETCH(bool, pendantLecture);
    for (const char* nom : {"un.mp3", "deux.mp3", "trois.mp3"}) EcrireFichier(dossierC + "/" + nom, Mp3(nom));
    QCOMPARE(Lancer(dossier->Chemin(), {"PREMIER", "C:"}).Sortie, QByteArray("3\n"));
    const QStringList premier = Lignes(Catalogue(), "PREMIER");
    const QStringList tout = Lignes(Catalogue());
    QCOMPARE(premier.size(), 3);

    // The walk and the reading take a fraction of a second: a test process held up past the
    // moment (a loaded machine) kills too late, and the attempt is made again from the same
    // catalogue.
    const QString avant = dossier->Fichier("avant.mdb");
    QVERIFY(QFile::copy(Catalogue(), avant));
    bool attrape = false;
    for (int essai = 0; essai < 5 && !attrape; ++essai) {
      if (essai > 0) {
        for (const char* suffixe : {"", "-wal", "-shm"}) QFile::remove(Catalogue() + suffixe);
        QVERIFY(QFile::copy(avant, Catalogue()));
      }
      QProcess processus;
      processus.setWorkingDirectory(dossier->Chemin());
      processus.start(QStringLiteral(CHEMIN_CLI), {"cataloguer", "PREMIER", "G:"});
      QVERIFY(processus.waitForStarted());
      // Each run has a list file of its own.
      const QString liste = dossier->Fichier(QString("tmp-%1.tmp").arg(processus.processId()));
      // During the walk: the list file is there. While reading: a thousand titles have been
      // read (a title is two read calls), a twentieth of them; a fixed drive's titles are
      // read while it is still walked.
      const auto moment = [&] {
        if (!pendantLecture) return QFileInfo(liste).exists();
        return AppelsLecture(processus.processId()) > 2000;
      };
      QVERIFY2(TuerQuand(processus, moment), "the cataloguing ended before it could be killed");
      QCOMPARE(processus.readAllStandardOutput(), QByteArray());
      const bool marcheFinie = QFileInfo(liste).size() >= tailleListeGrand;
      // The killed run leaves its list file; the next start deletes it.
      QVERIFY(QFile::exists(liste));
      // Never some of the new rows: none, or all of them when the kill came too late.
      const qsizetype nouveaux = Lignes(Catalogue(), "PREMIER").size();
      QVERIFY2(nouveaux == premier.size() || nouveaux == NombreGrand, qPrintable(QString::number(nouveaux)));
      attrape = nouveaux == premier.size() && (pendantLecture || !marcheFinie);
    }
    QVERIFY2(attrape, "the moment was missed five times");
    // The window's start deletes the list files of the killed runs, not one whose owner runs
    // (a program of its own holds its lock).
    const QString tenue = dossier->CreerFichier("tmp-1.tmp", "G:\\a.mp3\r\n");
    QProcess proprietaire;
    QVERIFY(TenirVerrou(proprietaire, tenue));
    QVERIFY(QDir(dossier->Chemin()).entryList({"tmp-*.tmp"}, QDir::Files).size() >= 2);
    {
      const QString courant = QDir::currentPath();
      QDir::setCurrent(dossier->Chemin());
      Etat etat;
      Demarrer(etat);
      TerminerProgramme(etat);
      QDir::setCurrent(courant);
    }
    QCOMPARE(QDir(dossier->Chemin()).entryList({"tmp-*.tmp"}, QDir::Files), QStringList{"tmp-1.tmp"});
    proprietaire.kill();
    QVERIFY(proprietaire.waitForFinished());
    {
      BaseSqlite base(Catalogue());
      Requete controle(base, "PRAGMA integrity_check");
      QCOMPARE(controle.Texte(0), QString("ok"));
    }
    QCOMPARE(Lignes(Catalogue(), "PREMIER"), premier);
    QCOMPARE(Lignes(Catalogue()), tout);
    // And the next cataloguing of the same tree goes through.
    const ExecutionCli reprise = Lancer(dossier->Chemin(), {"PREMIER", "G:"});
    QCOMPARE(reprise.Sortie, QByteArray::number(NombreGrand) + "\n");
    QCOMPARE(Lignes(Catalogue(), "PREMIER").size(), NombreGrand);
    // The command deletes the one left once its owner is gone.
    QCOMPARE(QDir(dossier->Chemin()).entryList({"tmp-*.tmp"}, QDir::Files), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestCataloguer)
#include "test_cataloguer.moc"
