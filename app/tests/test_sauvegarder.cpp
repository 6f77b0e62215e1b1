/*
 * Runs the sauvegarder word and looks at what it leaves behind: exit code, output, copy and
 * folder. A backup grows in a hidden file beside its target and takes the target's name at the
 * end, so the tests check not only the copy but also that no such file remains. The cases go from
 * a plain copy through an open transaction, an existing target, a full disk and refused places to
 * a backup killed halfway. Copies are compared as rows, read through a connection that does not
 * write.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <optional>
#include <sys/stat.h>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "testsupport/autreutilisateur.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"

namespace {

// Three songs, so a successful backup of this catalogue prints 3.
const QList<Morceau> Fixture = Morceaux({{"Écho", "[CD]\\1.mp3", 1, "ÉTÉ", "MP3"},
                                         {"Ezra", "[CD]\\2.mp3", 2, "ÉTÉ", "MP3"},
                                         {"Zèbre", "[CD]\\3.mp3", 3, "Hiver", "OGG"}});

ExecutionCli Sauvegarder(const DossierProgramme& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier.Chemin(), QStringList{QStringLiteral("sauvegarder")} + arguments);
}

// What verifier says of a file, as the catalogue of a program directory of its own.
ExecutionCli Verifier(const QString& copie) {
  // The verifier word takes no file and reads the catalogue of its program folder. The copy is
  // therefore placed under that name in a new folder, and the backup itself is left untouched.
  DossierProgramme ailleurs;
  QFile::copy(copie, ailleurs.Fichier(NomFichierCatalogue));
  return LancerCli(QStringLiteral(CHEMIN_CLI), ailleurs.Chemin(), {QStringLiteral("verifier")});
}

QStringList Lignes(const QString& chemin) {
  // Opened for reading only, so that looking at a backup cannot change it.
  BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
  return LignesCatalogue(base);
}

// The files of the directory but the engine's own beside them: a copy left under its
// passing name would show.
QStringList Catalogues(const DossierProgramme& dossier) {
  // The second pattern catches a passing name such as .copie.mdb.partiel-1, and the Hidden flag is
  // needed because of its leading dot. A name ending in .mdb-wal fits neither pattern. Ignoring
  // case puts copie.mdb before Tunevault.mdb, the order the tests expect.
  return QDir(dossier.Chemin()).entryList({QStringLiteral("*.mdb"), QStringLiteral("*.mdb.*")}, QDir::Files | QDir::Hidden,
                                          QDir::Name | QDir::IgnoreCase);
}

// The hidden passing files of backups to `cible`, and what the engine made beside them.
QStringList Temporaires(const QString& cible) {
  const QFileInfo fichier(cible);
  // For copie.mdb this finds names that begin with .copie.mdb.partiel-, including a journal, which
  // has the same beginning and a longer end.
  return QDir(fichier.absolutePath()).entryList({"." + fichier.fileName() + ".partiel-*"}, QDir::Files | QDir::Hidden);
}

// Another program in the middle of a cataloguing: rows written in a transaction it has not
// ended, until its standard input closes. Its collation only needs to exist: nothing it
// writes is ever committed.
const char* const CatalogageOuvert =
    "import sqlite3, sys\n"
    "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
    "c.create_collation('SANSCASSE', lambda a, b: (a > b) - (a < b))\n"
    "c.execute('BEGIN IMMEDIATE')\n"
    "for i in range(2000):\n"
    "    c.execute(\"INSERT INTO Listdonnees VALUES (?, ?, ?, 'Nouveau', 'MP3', '', '')\", ('t%d' % i, 'f%d' % i, i))\n"
    "print('pret', flush=True)\n"
    "sys.stdin.read()\n";

}  // namespace

class TestSauvegarder : public QObject {
  Q_OBJECT

 private slots:
  void copie() {
    DossierProgramme dossier;
    RemplirCatalogue(dossier.Fichier(NomFichierCatalogue), Fixture);
    const QString cible = dossier.Fichier(QStringLiteral("copie.mdb"));
    const ExecutionCli execution = Sauvegarder(dossier, {cible});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("3\n"));
    QCOMPARE(Lignes(cible), Lignes(dossier.Fichier(NomFichierCatalogue)));
    QCOMPARE(Catalogues(dossier), (QStringList{"copie.mdb", "Tunevault.mdb"}));
  }

  void pendantUnCatalogage() {
    DossierProgramme dossier;
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    RemplirCatalogue(catalogue, Fixture);
    // Read before the other program starts, these are the rows the backup must hold: the last
    // committed state.
    const QStringList valides = Lignes(catalogue);
    QProcess autre;
    autre.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(CatalogageOuvert), catalogue});
    // The line may come in more than one piece.
    while (!autre.canReadLine()) QVERIFY(autre.waitForReadyRead(60000));
    // The word is printed after the 2000 inserts, so from here on the transaction is known to be
    // open and holds the write lock during the backup.
    QCOMPARE(autre.readLine(), QByteArray("pret\n"));
    const QString cible = dossier.Fichier(QStringLiteral("copie.mdb"));
    const ExecutionCli execution = Sauvegarder(dossier, {cible});
    // Ends the script's read, and the script leaves without committing. This is done before the
    // results are checked, so a failed check does not leave it waiting.
    autre.closeWriteChannel();
    QVERIFY(autre.waitForFinished(60000));
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    // 3 and not 2003: the uncommitted rows are neither counted nor copied.
    QCOMPARE(execution.Sortie, QByteArray("3\n"));
    const ExecutionCli verification = Verifier(cible);
    QCOMPARE(verification.Sortie, QByteArray("ok\n"));
    QCOMPARE(verification.Code, 0);
    QCOMPARE(Lignes(cible), valides);
  }

  void fichierExistant_data() {
    QTest::addColumn<bool>("remplacer");
    QTest::newRow("kept") << false;
    QTest::newRow("--remplacer") << true;
  }
  void fichierExistant() {
    QFETCH(bool, remplacer);
    DossierProgramme dossier;
    RemplirCatalogue(dossier.Fichier(NomFichierCatalogue), Fixture);
    // The old file is plain text and not a catalogue, so replacing it cannot depend on its being
    // one.
    const QString cible = dossier.CreerFichier(QStringLiteral("copie.mdb"), "ancienne sauvegarde");
    QStringList arguments{cible};
    if (remplacer) arguments.prepend(QStringLiteral("--remplacer"));
    const ExecutionCli execution = Sauvegarder(dossier, arguments);
    QFile fichier(cible);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    if (remplacer) {
      QCOMPARE(execution.Code, 0);
      QCOMPARE(execution.Sortie, QByteArray("3\n"));
      // The handle is closed before the engine opens the new file for comparison.
      fichier.close();
      QCOMPARE(Lignes(cible), Lignes(dossier.Fichier(NomFichierCatalogue)));
    } else {
      QCOMPARE(execution.Code, 1);
      QCOMPARE(execution.Sortie, QByteArray());
      QCOMPARE(execution.Erreurs, QStringLiteral("Le fichier \"%1\" existe déjà : il n'a pas été remplacé "
                                                 "(--remplacer pour le remplacer)\n").arg(cible));
      // The refusal must leave the old bytes as they were, not merely a file of that name.
      QCOMPARE(fichier.readAll(), QByteArray("ancienne sauvegarde"));
    }
    QCOMPARE(Catalogues(dossier), (QStringList{"copie.mdb", "Tunevault.mdb"}));
  }

  void disquePlein() {
    DossierProgramme dossier;
    QList<Morceau> beaucoup;
    // Each title and path take more than 40 bytes together, so 5000 rows need over 200,000 bytes,
    // far beyond the 65,536 of the mounted disk. The copy can thus begin but not end.
    for (int i = 0; i < 5000; ++i)
      beaucoup << Morceau{QStringLiteral("Titre assez long numéro %1").arg(i), QStringLiteral("[CD]\\dossier\\%1.mp3").arg(i),
                          i, QStringLiteral("CD"), QStringLiteral("MP3"), {}, {}};
    RemplirCatalogue(dossier.Fichier(NomFichierCatalogue), beaucoup);
    const QString petit = dossier.CreerDossier(QStringLiteral("petit"));
    MontageTmpfs montage(petit, QStringLiteral("64k"));
    if (!montage.Monte()) QSKIP("a tmpfs cannot be mounted here");
    const ExecutionCli execution = Sauvegarder(dossier, {petit + QStringLiteral("/copie.mdb")});
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Sortie, QByteArray());
    // This message says the backup could not be finished. A target that cannot even be created
    // gives another one, seen in creationImpossible.
    QCOMPARE(execution.Erreurs, QStringLiteral("La sauvegarde \"%1/copie.mdb\" n'a pas pu être faite : Disque plein\n").arg(petit));
    // The half-written file must be gone too; the Hidden flag would show it under its passing
    // name.
    QCOMPARE(QDir(petit).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // Who may read the catalogue may read its backup, and no one else.
  void permissions_data() {
    QTest::addColumn<int>("bits");
    // 0444 is among them: the copy has to be written in full and still end up without any right to
    // write.
    for (int bits : {0644, 0640, 0600, 0444}) QTest::addRow("%o", bits) << bits;
  }
  void permissions() {
    QFETCH(int, bits);
    DossierProgramme dossier;
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    RemplirCatalogue(catalogue, Fixture);
    // Set after the filling, which needs a file it can write. encodeName turns the path into the
    // bytes the system call expects.
    QVERIFY(::chmod(QFile::encodeName(catalogue).constData(), bits) == 0);
    const QString cible = dossier.Fichier(QStringLiteral("copie.mdb"));
    const ExecutionCli execution = Sauvegarder(dossier, {cible});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    struct stat etat {};
    QVERIFY(::stat(QFile::encodeName(cible).constData(), &etat) == 0);
    // The mask removes the file type that stat returns with the mode and keeps the special bits,
    // so an unwanted one would show as well.
    QCOMPARE(int(etat.st_mode & 07777), bits);
  }

  // The system's reasons are told in French.
  void creationImpossible_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("raison");
    QTest::newRow("missing folder") << "dossier absent" << "Chemin d'accès introuvable";
    QTest::newRow("folder of another user") << "dossier interdit" << "Permission refusée";
    QTest::newRow("full disk") << "disque plein" << "Disque plein";
  }
  void creationImpossible() {
    QFETCH(QString, cas);
    QFETCH(QString, raison);
    DossierProgramme dossier;
    RemplirCatalogue(dossier.Fichier(NomFichierCatalogue), Fixture);
    const QString cibles = dossier.CreerDossier(QStringLiteral("cibles"));
    // Empty in the two other cases, which need no mount. It lives until the function ends, so the
    // small file system is still there when the folder is listed, and it goes before dossier does.
    std::optional<MontageTmpfs> montage;
    ExecutionCli execution;
    QString cible = cibles + QStringLiteral("/copie.mdb");
    if (cas == QLatin1String("dossier absent")) {
      cible = cibles + QStringLiteral("/absent/copie.mdb");
      execution = Sauvegarder(dossier, {cible});
    } else if (cas == QLatin1String("dossier interdit")) {
      if (!AutreUtilisateurPossible()) QSKIP("only root can run the command as another user");
      // The other user must be able to pass through the program folder to reach the catalogue and
      // the target. Only writing in cibles remains refused to it.
      QVERIFY(QFile::setPermissions(dossier.Chemin(), QFile::permissions(dossier.Chemin()) | QFileDevice::ExeOther));
      execution = LancerCliEnTantQue(65534, QStringLiteral(CHEMIN_CLI), dossier.Chemin(), {QStringLiteral("sauvegarder"), cible});
    } else {
      // No file at all can be made there: its only inode is its root folder's.
      montage.emplace(cibles, QStringLiteral("64k,nr_inodes=1"));
      if (!montage->Monte()) QSKIP("a tmpfs cannot be mounted here");
      execution = Sauvegarder(dossier, {cible});
    }
    QCOMPARE(execution.Erreurs, QStringLiteral("La sauvegarde \"%1\" ne peut pas être créée : %2\n").arg(cible, raison));
    QCOMPARE(execution.Sortie, QByteArray());
    QCOMPARE(execution.Code, 1);
    // Folders are listed as well as files, so this also shows that the missing folder was not
    // created on the way.
    QCOMPARE(QDir(cibles).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  }

  void surLuiMeme() {
    DossierProgramme dossier;
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    RemplirCatalogue(catalogue, Fixture);
    const QStringList avant = Lignes(catalogue);
    // With --remplacer the mere existence of the file is no obstacle, so the refusal can only come
    // from its being the catalogue. The target is given as a bare name, yet the message shows its
    // full path.
    const ExecutionCli execution = Sauvegarder(dossier, {QStringLiteral("--remplacer"), NomFichierCatalogue});
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Erreurs, QStringLiteral("Le fichier \"%1\" est le catalogue lui-même\n").arg(catalogue));
    QCOMPARE(Lignes(catalogue), avant);
    QCOMPARE(Catalogues(dossier), QStringList{"Tunevault.mdb"});
  }

  // A backup killed or stopped in the middle leaves its hidden passing file; the next backup
  // to the same place deletes it, and its journal, once no program holds it.
  void killedMidBackupIsClearedByTheNext() {
    DossierProgramme dossier;
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    RemplirCatalogue(catalogue, Fixture);
    {
      // Pages enough that the copy lasts while the test watches it.
      BaseSqlite base(catalogue);
      // 3000 blobs of 65,536 bytes make about 197 million bytes to copy. The block closes the
      // connection before the backup starts.
      base.Executer("CREATE TABLE Remplissage(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 3000) INSERT INTO Remplissage SELECT zeroblob(65536) FROM n");
    }
    const QString cible = dossier.Fichier(QStringLiteral("copie.mdb"));
    QProcess arretee;
    // Started directly and not through Sauvegarder, which returns only once the command has ended.
    arretee.setWorkingDirectory(dossier.Chemin());
    arretee.start(QStringLiteral(CHEMIN_CLI), {"sauvegarder", cible});
    QVERIFY(arretee.waitForStarted());
    // True once a passing file other than a journal holds some bytes, that is, once copying has
    // really begun.
    const auto enCopie = [&] {
      for (const QString& nom : Temporaires(cible))
        if (!nom.endsWith("-journal") && QFileInfo(dossier.Fichier(nom)).size() > 0) return true;
      return false;
    };
    // The loop looks again every 200 microseconds and gives up when the command ends or a minute
    // has passed.
    QElapsedTimer attente;
    attente.start();
    while (!enCopie() && arretee.state() == QProcess::Running && attente.elapsed() < 60000) QThread::usleep(200);
    ::kill(pid_t(arretee.processId()), SIGSTOP);
    // Looked at again after the stop, because the backup may have finished between the last look
    // and the signal. A stopped process still exists and keeps its files open.
    QVERIFY2(enCopie(), "the backup ended before it could be stopped");
    const QStringList laisses = Temporaires(cible);
    // While the copy is unfinished, nothing may appear under the final name.
    QVERIFY(!QFileInfo::exists(cible));
    // Its owner still runs: a backup to the same place keeps its files.
    QCOMPARE(Sauvegarder(dossier, {cible}).Code, 0);
    // The second backup succeeded with a passing file of its own, which is gone, and left those of
    // the stopped one alone.
    QCOMPARE(Temporaires(cible), laisses);
    // SIGKILL also ends a stopped process and gives it no chance to tidy up, so its files are
    // still there after it.
    arretee.kill();
    QVERIFY(arretee.waitForFinished());
    QCOMPARE(Temporaires(cible), laisses);
    // Gone, its files go with the next backup to the same place.
    const ExecutionCli suivante = Sauvegarder(dossier, {"--remplacer", cible});
    // The option was needed because the second backup had already made the target.
    QCOMPARE(suivante.Erreurs, QString());
    // Still 3: the filler table is copied but not counted.
    QCOMPARE(suivante.Sortie, QByteArray("3\n"));
    QCOMPARE(Temporaires(cible), QStringList());
    QCOMPARE(Catalogues(dossier), (QStringList{"copie.mdb", "Tunevault.mdb"}));
  }

  void usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{};
    // The option alone does not stand for a file, so it is refused like an empty command.
    QTest::newRow("only the option") << QStringList{"--remplacer"};
    QTest::newRow("two files") << QStringList{"a.mdb", "b.mdb"};
  }
  void usage() {
    QFETCH(QStringList, arguments);
    DossierProgramme dossier;
    RemplirCatalogue(dossier.Fichier(NomFichierCatalogue), Fixture);
    const ExecutionCli execution = Sauvegarder(dossier, arguments);
    // Code 2 tells a badly written command from a backup that failed, which gives 1.
    QCOMPARE(execution.Code, 2);
    QCOMPARE(execution.Erreurs, QStringLiteral("Usage : tunevault-cli sauvegarder FICHIER [--remplacer]\n"));
  }
};

QTEST_GUILESS_MAIN(TestSauvegarder)
#include "test_sauvegarder.moc"
