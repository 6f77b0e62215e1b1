/*
 * Runs the command line program over a catalogue with each reading word and compares the folder
 * tree before and after. One test plays two ordinary users in a shared folder and ends with the
 * owner writing again; the other fills a small mounted file system, makes it read-only and reads
 * from there. Both take their arguments from the same helper, which sends a backup outside the
 * folder being compared.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/catalogue.h"
#include "testsupport/autreutilisateur.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"

namespace {

const QString Cli = QStringLiteral(CHEMIN_CLI);
// Neither id is root, whose rights would pass over the permission bits set below. They must
// differ, or the shared folder rows would no longer involve a second user.
constexpr uid_t Proprietaire = 65534, Autre = 65533;

const QFileDevice::Permissions LectureSeule =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const QFileDevice::Permissions LectureEcriture = LectureSeule | QFileDevice::WriteOwner;
// Group and others may write in the folder too, so another user's reading could make a file there.
// If none appears, it is not because the folder refused it.
const QFileDevice::Permissions Partage = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The reading words, with a backup written outside the program folder.
QStringList Arguments(const QString& mot, const QString& ailleurs) {
  if (mot == QLatin1String("sauvegarder")) return {mot, ailleurs + QStringLiteral("/copie.mdb")};
  // The row's word holds a space, but the program must get the option as an argument of its own.
  if (mot == QLatin1String("lister --chemin")) return {QStringLiteral("lister"), QStringLiteral("--chemin")};
  return {mot};
}

}  // namespace

// Reading the catalogue makes no file beside it, whoever reads and wherever it lies, so the
// owner's next write goes as before.
class TestLectures : public QObject {
  Q_OBJECT

 private slots:
  void lectureSansTrace_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<bool>("autre");  // false: the owner, the catalogue file made read-only
    for (const char* mot : {"lister", "lister --chemin", "verifier", "sauvegarder"}) {
      QTest::addRow("another user's %s in a shared folder", mot) << QString::fromLatin1(mot) << true;
      QTest::addRow("the owner's %s, read-only file", mot) << QString::fromLatin1(mot) << false;
    }
  }
  void lectureSansTrace() {
    QFETCH(QString, mot);
    QFETCH(bool, autre);
    if (!AutreUtilisateurPossible()) QSKIP("only root can run the command as another user");
    DossierProgramme dossier;
    const QString cd = dossier.CreerDossier(QStringLiteral("cd"));
    EcrireFichier(cd + QStringLiteral("/a.mp3"), "musique");
    // Ties D: to the folder that holds the single song, so that the later cataloguer runs on D:
    // find exactly one file.
    dossier.EcrireLecteurs({QStringLiteral("D: fixe ") + cd});
    QVERIFY(QFile::setPermissions(dossier.Chemin(), Partage));
    QVERIFY(DonnerA(Proprietaire, dossier.Chemin()));
    QTemporaryDir ailleurs;
    // QTemporaryDir gives its folder to its maker alone. Without this the two other ids could not
    // write their backup there.
    QVERIFY(QFile::setPermissions(ailleurs.path(), Partage));
    const ExecutionCli premier = LancerCliEnTantQue(Proprietaire, Cli, dossier.Chemin(), {"cataloguer", "UN", "D:"});
    QCOMPARE(premier.Erreurs, QString());
    QCOMPARE(premier.Sortie, QByteArray("1\n"));
    const QString catalogue = dossier.Fichier(NomFichierCatalogue);
    // Comes after the first cataloguing, which still had to write in the file.
    if (!autre) QVERIFY(QFile::setPermissions(catalogue, LectureSeule));
    // Taken once the file and its rights are in place. The check below makes sure no WAL file is
    // there already, since one present before and after would go unnoticed in the comparison.
    const QStringList avant = Arborescence(dossier.Chemin());
    QVERIFY(!avant.contains(QStringLiteral("Tunevault.mdb-wal")));

    const ExecutionCli lecture =
        LancerCliEnTantQue(autre ? Autre : Proprietaire, Cli, dossier.Chemin(), Arguments(mot, ailleurs.path()));
    QCOMPARE(lecture.Erreurs, QString());
    QCOMPARE(lecture.Code, 0);
    QVERIFY(!lecture.Sortie.isEmpty());
    QCOMPARE(Arborescence(dossier.Chemin()), avant);

    // Gives the owner back the right to write that the read-only row took away; the cataloguing
    // that follows needs it.
    if (!autre) QVERIFY(QFile::setPermissions(catalogue, LectureEcriture));
    const ExecutionCli ecriture = LancerCliEnTantQue(Proprietaire, Cli, dossier.Chemin(), {"cataloguer", "DEUX", "D:"});
    QCOMPARE(ecriture.Erreurs, QString());
    QCOMPARE(ecriture.Sortie, QByteArray("1\n"));
    // UN was stored before the reading, so this shows that older rows can still be changed, not
    // only that new ones can be added.
    const ExecutionCli renommage = LancerCliEnTantQue(Proprietaire, Cli, dossier.Chemin(), {"renommer", "UN", "TROIS"});
    QCOMPARE(renommage.Erreurs, QString());
    QCOMPARE(renommage.Sortie, QByteArray("1\n"));
  }

  // A WAL catalogue on a read-only medium is checked and backed up like any other.
  void supportEnLectureSeule_data() {
    QTest::addColumn<QString>("mot");
    QTest::addColumn<QByteArray>("sortie");
    QTest::newRow("verifier") << "verifier" << QByteArray("ok\n");
    // Two songs are stored, hence the 2. The list below gives Deux before Un although Un is
    // entered first, because it follows the titles.
    QTest::newRow("sauvegarder") << "sauvegarder" << QByteArray("2\n");
    QTest::newRow("lister") << "lister" << QByteArray("Deux\r\nUn\r\n");
  }
  void supportEnLectureSeule() {
    QFETCH(QString, mot);
    QFETCH(QByteArray, sortie);
    DossierProgramme dossier;
    const QString programme = dossier.CreerDossier(QStringLiteral("programme"));
    // Mounted before the catalogue is written, so that the file lies on the small file system.
    // Being declared after dossier, it is destroyed before the folder it is mounted on.
    MontageTmpfs montage(programme, QStringLiteral("4m"));
    if (!montage.Monte()) QSKIP("no file system can be mounted here");
    const QString catalogue = programme + QStringLiteral("/Tunevault.mdb");
    RemplirCatalogue(catalogue, Morceaux({{"Un", "[CD]\\1.mp3", 1, "CD", "MP3"}, {"Deux", "[CD]\\2.mp3", 2, "CD", "MP3"}}));
    // The switch can only come after the filling, which needs to write. From here on the command
    // cannot make a file beside the catalogue.
    QVERIFY(montage.LectureSeule());
    const QByteArray empreinte = Empreinte(catalogue);
    // Lies beside the mount and not under it, so the backup still has a place that takes writes.
    const QString ailleurs = dossier.CreerDossier(QStringLiteral("ailleurs"));
    const ExecutionCli execution = LancerCli(Cli, programme, Arguments(mot, ailleurs));
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Sortie, sortie);
    QCOMPARE(execution.Code, 0);
    QCOMPARE(Arborescence(programme), QStringList{"Tunevault.mdb"});
    QCOMPARE(Empreinte(catalogue), empreinte);
    // The other words leave no file to look at. The copy is renamed next because the command finds
    // its catalogue by name in the program folder.
    if (mot != QLatin1String("sauvegarder")) return;
    // The backup is a sound catalogue in a program folder of its own.
    QVERIFY(QFile::rename(ailleurs + QStringLiteral("/copie.mdb"), ailleurs + QStringLiteral("/Tunevault.mdb")));
    QCOMPARE(LancerCli(Cli, ailleurs, {QStringLiteral("lister")}).Sortie, QByteArray("Deux\r\nUn\r\n"));
  }
};

QTEST_GUILESS_MAIN(TestLectures)
#include "test_lectures.moc"
