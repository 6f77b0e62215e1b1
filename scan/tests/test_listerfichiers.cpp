/*
 * Runs ListerFichiers over real folders that stand for drive D: and compares the list file it
 * writes with the paths expected. Preparer comes first in each case, since it sets the program
 * directory, the drive's folder and the Etat that Fichier and Lister use. Fichier then fills the
 * drive, and Lister walks it and reads the list back. Besides the lines, the cases look at what
 * the walk leaves in Etat (files counted, unreadable names, Abandon) and at what it asked or
 * showed the scripted user. Cases that need a mount or another user skip what the machine does not
 * allow.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/demarrage.h"
#include "scan/listerfichiers.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lignesfichier.h"
#include "testsupport/montage.h"
#include "testsupport/utilisateurscripte.h"

class TestListerFichiers : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  QString lecteurD;

  // The program directory and a drive D: over the folder "disque".
  void Preparer(const QString& racine = {}) {
    dossier = std::make_unique<DossierProgramme>();
    // A root given by the caller is used as it is and not created, which lets a case point D: at a
    // folder that does not exist.
    lecteurD = racine.isEmpty() ? dossier->CreerDossier("disque") : racine;
    dossier->EcrireLecteurs({"D: cdrom " + lecteurD});
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    FormatsParDefaut(etat->Formats);
  }

  // Makes an empty file and its parent folders. The argument is a Linux path: "/" separates
  // folders, while a backslash or a line feed is an ordinary character of a name.
  void Fichier(const QString& relatif) {
    QDir().mkpath(QFileInfo(lecteurD + "/" + relatif).absolutePath());
    QFile f(lecteurD + "/" + relatif);
    f.open(QIODevice::WriteOnly);
  }

  // Walks the whole of D: and returns the lines of the list file. Each call uses the same tmp.tmp,
  // and an error thrown by the walk passes through to the case.
  QStringList Lister(UtilisateurScripte& utilisateur) {
    ListerFichiers(*etat, utilisateur, dossier->Fichier("tmp.tmp"), "D:\\");
    return LignesFichier(dossier->Fichier("tmp.tmp"));
  }

 private slots:
  void listsAudioFilesDepthFirst() {
    Preparer();
    // Only the whole text after the last dot counts, in upper or lower case: "piste.mp3.bak",
    // "mp3" and "disque.amp3" must stay out.
    for (const char* nom : {"nom.mp3", "Titre.Mp3", "TITRE.MP3", "piste.mp3.bak", "mp3", "disque.amp3", "a.mp+",
                            "Album/01 intro.ogg", "Album/B/nom.flac", "Album/B/texte.txt", "Z/fin.xm"})
      Fichier(nom);
    UtilisateurScripte utilisateur;
    const QStringList lignes = Lister(utilisateur);
    QCOMPARE(etat->NbFichiers, qint64(lignes.size()));
    // Compared as sets because the order in which a folder's entries come is not fixed; the checks
    // below cover the part of the order that is.
    QCOMPARE(QSet<QString>(lignes.begin(), lignes.end()),
             QSet<QString>({"D:\\nom.mp3", "D:\\Titre.Mp3", "D:\\TITRE.MP3", "D:\\a.mp+", "D:\\Album\\01 intro.ogg",
                            "D:\\Album\\B\\nom.flac", "D:\\Z\\fin.xm"}));
    // The root's files come first, then each sub-folder's whole tree in turn.
    for (int i = 0; i < 4; ++i) QVERIFY2(lignes[i].count('\\') == 1, qPrintable(lignes[i]));
    const int album = lignes.indexOf("D:\\Album\\01 intro.ogg");
    QCOMPARE(lignes.indexOf("D:\\Album\\B\\nom.flac"), album + 1);
    const int z = lignes.indexOf("D:\\Z\\fin.xm");
    QVERIFY(z == 4 ? album == 5 : z == 6 && album == 4);
    QCOMPARE(utilisateur.Progressions.value(0), TexteLecture);
  }

  void everyKnownExtensionWhateverItsSelection() {
    Preparer();
    Fichier("a.mod");
    etat->Formats.SelFormat[9] = {0, 0};
    UtilisateurScripte utilisateur;
    QCOMPARE(Lister(utilisateur), QStringList{"D:\\a.mod"});
    // Clearing a selection changed nothing, but with DernierFormat at -1 the walk knows no
    // extension: the same file is no longer listed and the count goes from 1 back to 0.
    etat->Formats.DernierFormat = -1;
    QCOMPARE(Lister(utilisateur), QStringList{});
    QCOMPARE(etat->NbFichiers, qint64(0));
  }

  void secondWalkOverwritesTheList() {
    Preparer();
    Fichier("un.mp3");
    UtilisateurScripte utilisateur;
    QCOMPARE(Lister(utilisateur), QStringList{"D:\\un.mp3"});
    // With the file gone, a line naming un.mp3 could only be left over from the first list.
    QFile::remove(lecteurD + "/un.mp3");
    Fichier("deux.wav");
    QCOMPARE(Lister(utilisateur), QStringList{"D:\\deux.wav"});
  }

  void linksAndForeignFileSystemsAreNotEntered() {
    Preparer();
    Fichier("A/a.mp3");
    // Following this link would lead back into A without end. The link to a file made next is
    // listed like any file: only links to folders are not entered.
    QVERIFY(QFile::link(lecteurD + "/A", lecteurD + "/A/boucle"));
    QVERIFY(QFile::link(lecteurD + "/A/a.mp3", lecteurD + "/lien.mp3"));
    Fichier("B/b.mp3");
    QDir().mkpath(lecteurD + "/monte");
    const bool monte = geteuid() == 0 &&
                       QProcess::execute("mount", {"-t", "tmpfs", "none", lecteurD + "/monte"}) == 0;
    // Made after the mount, so that the file lies on the mounted file system and not in the folder
    // beneath it.
    if (monte) Fichier("monte/autre.mp3");
    UtilisateurScripte utilisateur;
    const QStringList lignes = Lister(utilisateur);
    // Unmounted before the comparison, because a failing QCOMPARE returns from the case at once
    // and would leave the mount behind.
    if (monte) QProcess::execute("umount", {lecteurD + "/monte"});
    QCOMPARE(QSet<QString>(lignes.begin(), lignes.end()), QSet<QString>({"D:\\A\\a.mp3", "D:\\lien.mp3", "D:\\B\\b.mp3"}));
    if (!monte) QSKIP("no file system could be mounted here: the link loop alone was checked");
  }

  // A name with no drive form, or one that would split its line of the list file into other
  // paths, is a bad file name: left out, files and folders alike.
  void badNamesAreSkipped_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("backslash") << "mauvais\\nom.mp3";
    // Written as it is, this name would give two lines, "D:\saut" and "E:secret.mp3", the second
    // on another drive.
    QTest::newRow("line feed naming another drive") << "saut\nE:secret.mp3";
    QTest::newRow("CR LF naming this drive") << "saut\r\nD:cible.mp3";
    QTest::newRow("carriage return") << "retour\rD:\\x.mp3";
    // The "/" makes this a folder named "dossier", line feed, "D:" that holds dedans.mp3, so the
    // bad name is the folder's and its content is left out with it.
    QTest::newRow("folder with a line feed") << "dossier\nD:/dedans.mp3";
  }
  void badNamesAreSkipped() {
    QFETCH(QString, nom);
    Preparer();
    Fichier("bon.mp3");
    Fichier(nom);
    UtilisateurScripte utilisateur;
    QCOMPARE(Lister(utilisateur), QStringList{"D:\\bon.mp3"});
    QCOMPARE(etat->NbFichiers, qint64(1));
    // NomsIllisibles is for names that cannot be decoded; these decode well and are passed over
    // without being counted there.
    QVERIFY(etat->NomsIllisibles.isEmpty());
  }

  // Odd but valid names travel whole.
  void oddNamesAreListedAsTheyAre() {
    Preparer();
    // The last name holds a real U+FFFD in valid UTF-8: it must be listed, not taken for a name
    // that failed to decode.
    const QStringList noms = {"🎵 émoji.mp3", "l'\"air\".mp3", "100%.mp3", "a_b.mp3", "tab\tulation.mp3",
                              " blanc devant.mp3", "Dossier ' \"%_/x.ogg", "fffd \uFFFD réel.mp3"};
    for (const QString& nom : noms) Fichier(nom);
    UtilisateurScripte utilisateur;
    const QStringList lignes = Lister(utilisateur);
    QStringList attendues;
    for (const QString& nom : noms) attendues << "D:\\" + QString(nom).replace('/', '\\');
    QCOMPARE(QSet<QString>(lignes.begin(), lignes.end()), QSet<QString>(attendues.begin(), attendues.end()));
    QVERIFY(etat->NomsIllisibles.isEmpty());
  }

  // A name left by a system writing Latin-1 cannot be reached through its decoded form: it is
  // left out and counted, an audio file by its extension and a folder for its whole tree.
  void namesThatAreNotUtf8AreCounted() {
    Preparer();
    Fichier("bon.mp3");
    Fichier("Album/bien.ogg");
    const QByteArray racine = QFile::encodeName(lecteurD);
    const QList<QByteArray> illisibles = {"caf\xe9.mp3", "Album/ann\xe9.flac", "notes\xe9.txt", "vieux\xe9/cach\xe9.mp3"};
    QVERIFY(::mkdir(racine + "/vieux\xe9", 0755) == 0);
    // Opened through the system call because the names must reach the disk as these exact bytes,
    // which a QString cannot carry. The folder is made first, since open does not create it.
    for (const QByteArray& nom : illisibles) QVERIFY(::close(::open(racine + "/" + nom, O_CREAT | O_WRONLY, 0644)) == 0);
    UtilisateurScripte utilisateur;
    const QStringList lignes = Lister(utilisateur);
    // Qt could not remove these names with the temporary folder either.
    for (const QByteArray& nom : illisibles) ::unlink(racine + "/" + nom);
    ::rmdir(racine + "/vieux\xe9");

    // The checks wait until the names are removed, as a failing one returns at once.
    QCOMPARE(QSet<QString>(lignes.begin(), lignes.end()), QSet<QString>({"D:\\bon.mp3", "D:\\Album\\bien.ogg"}));
    const QStringList comptes = etat->NomsIllisibles;
    // Three entries for four names: the text file is no audio file, and the folder counts once for
    // its tree, without an entry for the file inside.
    QCOMPARE(QSet<QString>(comptes.begin(), comptes.end()),
             QSet<QString>({"D:\\" + QFile::decodeName("caf\xe9.mp3"), "D:\\Album\\" + QFile::decodeName("ann\xe9.flac"),
                            "D:\\" + QFile::decodeName("vieux\xe9")}));
    QVERIFY(comptes.first().contains(QChar::ReplacementCharacter));
    QVERIFY(utilisateur.Demandes.isEmpty());
  }

  // A full disk under the list file ends the walk at once with "Disque plein", asking nothing.
  void fullDiskEndsTheWalk() {
    Preparer();
    // Each line of the list takes more than 200 bytes, so 300 files need over 60,000 bytes, far
    // beyond the 16k given to the list file's folder.
    for (int i = 0; i < 300; ++i) Fichier(QString("%1/%2%3.mp3").arg(i % 10).arg(QString(200, QChar('a' + i % 26))).arg(i));
    const QString plein = dossier->CreerDossier("plein");
    MontageTmpfs montage(plein, "16k");
    if (!montage.Monte()) QSKIP("no file system can be mounted here");
    UtilisateurScripte utilisateur;
    try {
      ListerFichiers(*etat, utilisateur, plein + "/tmp.tmp", "D:\\");
      QFAIL("the walk went on over a full disk");
    } catch (const ErreurES& erreur) {
      QCOMPARE(erreur.Numero, 61);
      QCOMPARE(erreur.Description, QString("Disque plein"));
    }
    QVERIFY(utilisateur.Demandes.isEmpty());
  }

  // As root every folder can be read: the case runs again as an ordinary user.
  void unreadableFolderIsSkippedSilently() {
    // The variable does two jobs: it hands the folder to the second run and tells that run not to
    // start another.
    const QString donne = qEnvironmentVariable("TUNEVAULT_DOSSIER_ILLISIBLE");
    if (geteuid() == 0 && donne.isEmpty()) {
      QTemporaryDir commun;
      // QTemporaryDir gives access to its owner only, so the other user needs these rights to
      // build the drive inside.
      QFile::setPermissions(commun.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther | QFile::WriteOther);
      QProcess enfant;
      QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
      environnement.insert("TUNEVAULT_DOSSIER_ILLISIBLE", commun.path());
      enfant.setProcessEnvironment(environnement);
      enfant.setProcessChannelMode(QProcess::MergedChannels);
      // Naming the function makes the second run execute this case alone, and its exit code
      // carries the result back.
      enfant.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                               "unreadableFolderIsSkippedSilently"});
      QVERIFY(enfant.waitForFinished(60000));
      const QByteArray sortie = enfant.readAll();
      // The build may sit where an ordinary user cannot reach it.
      if (enfant.exitCode() != 0 && (sortie.contains("failed to execute") || sortie.contains("Permission denied")))
        QSKIP("no ordinary user can run the test here");
      QVERIFY2(enfant.exitCode() == 0, sortie.constData());
      return;
    }
    // Empty when an ordinary user started the tests: Preparer then makes the drive's folder
    // itself. A folder given by the first run has to be created here.
    const QString racine = donne.isEmpty() ? QString() : donne + "/disque";
    if (!racine.isEmpty()) QDir().mkpath(racine);
    Preparer(racine);
    Fichier("a.mp3");
    Fichier("ferme/cache.mp3");
    Fichier("z/b.mp3");
    QFile::setPermissions(lecteurD + "/ferme", {});
    UtilisateurScripte utilisateur;
    const QStringList lignes = Lister(utilisateur);
    // Rights are given back before the checks, so that the folder can be removed even when one
    // fails.
    QFile::setPermissions(lecteurD + "/ferme", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QSet<QString>(lignes.begin(), lignes.end()), QSet<QString>({"D:\\a.mp3", "D:\\z\\b.mp3"}));
    QVERIFY(utilisateur.Demandes.isEmpty());
    QCOMPARE(etat->Abandon.load(), 0);
  }

  // Annuler pressed while the walk shows its progress ends the whole walk at once.
  void stopEndsTheWalk() {
    Preparer();
    Fichier("a.mp3");
    Fichier("Album/b.mp3");
    UtilisateurScripte utilisateur;
    // Abandon is set at each progress shown, the first included, and the case expects no file to
    // be listed after that.
    utilisateur.SurProgression = [&](const QString&, int) { etat->Abandon = 1; };
    QCOMPARE(Lister(utilisateur), QStringList());
    QCOMPARE(etat->NbFichiers, qint64(0));
    QVERIFY(utilisateur.Demandes.isEmpty());
  }

  void driveNotReadyGoesToTheCaller() {
    // The process number makes a path that should not exist. Fichier is not called here, since it
    // would create the root. Unlike an unreadable folder inside the drive, a missing root is an
    // error.
    Preparer(QDir::tempPath() + "/absent-tunevault-" + QString::number(QCoreApplication::applicationPid()));
    UtilisateurScripte utilisateur;
    try {
      ListerFichiers(*etat, utilisateur, dossier->Fichier("tmp.tmp"), "D:\\");
      QFAIL("a drive that is not ready was walked");
    } catch (const ErreurES& erreur) {
      QCOMPARE(erreur.Numero, 71);
    }
  }
};

// Provides the QCoreApplication whose path and process number the cases use, and accepts a
// function name on the command line, which the run as another user relies on.
QTEST_GUILESS_MAIN(TestListerFichiers)
#include "test_listerfichiers.moc"
