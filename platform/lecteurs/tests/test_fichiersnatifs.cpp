/*
 * Runs the native file copy and its helpers on real files and folders, and compares the whole
 * destination folder afterwards, so a leftover file fails a test as surely as wrong bytes. The
 * copy writes to a hidden temporary file and then claims the final name in one of three ways,
 * which the data tables force in turn. Helpers at the top lay down entries that already hold a
 * name, and describe them before and after a copy. Tests that need a full or read-only disk mount
 * a small tmpfs and are skipped when the mount fails.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/lecteurs/erreures.h"
#include "platform/lecteurs/fichiers.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/montage.h"
#include "testsupport/copienative.h"

// Makes the enum a type that QVariant can carry, so that it can be a column of the data tables and
// be read back by QFETCH.
Q_DECLARE_METATYPE(ManiereReclamer)

namespace {

bool ResteUnPartiel(const QString& dossier) { return !Partiels(dossier).isEmpty(); }

// The number of the failure and the path it names; 0 when the operation succeeds.
template <typename Operation>
std::pair<int, QString> Echec(Operation operation) {
  // Only ErreurES is turned into a value: an exception of another type escapes to Qt Test and
  // fails the test there.
  try {
    operation();
  } catch (const ErreurES& erreur) {
    return {erreur.Numero, erreur.Chemin};
  }
  return {0, {}};
}


// Uses lstat, so a link is described itself and not what it points to. The result of the call is
// not looked at: for a missing path the structure keeps its zeros, and the mode reads 0.
struct stat Etat(const QString& chemin) {
  struct stat etat {};
  ::lstat(QFile::encodeName(chemin).constData(), &etat);
  return etat;
}

// The mask can only be read by setting it, so a passing value is set and the old one put back at
// once. It belongs to the whole process: a file made by another thread between the two calls would
// get the passing mask.
mode_t Umask() {
  const mode_t masque = ::umask(022);
  ::umask(masque);
  return masque;
}

// The kinds of entry that may already hold a copy's name.
enum class Occupant { Fichier, FichierIllisible, Dossier, LienCasse, LienVersFichier };

// Lays the entry at `chemin`; `ailleurs` is a folder outside where links may point.
void Occuper(Occupant occupant, const QString& chemin, const QString& ailleurs) {
  const QByteArray natif = QFile::encodeName(chemin);
  switch (occupant) {
    case Occupant::Fichier: EcrireFichier(chemin, "ancien"); break;
    // The bytes are written first, since the permissions are then all taken away. Root can still
    // read such a file.
    case Occupant::FichierIllisible:
      EcrireFichier(chemin, "ancien");
      QFile::setPermissions(chemin, {});
      break;
    // The folder is not made by itself: it comes with the file written inside it, which also lets
    // Decrire notice a change to its contents.
    case Occupant::Dossier: EcrireFichier(chemin + "/dedans.txt", "dedans"); break;
    case Occupant::LienCasse:
      // A QVERIFY that fails here records the failure and leaves this helper only; the calling
      // test goes on to its next line.
      QVERIFY(::symlink(QFile::encodeName(ailleurs + "/absent.mp3").constData(), natif.constData()) == 0);
      break;
    case Occupant::LienVersFichier:
      EcrireFichier(ailleurs + "/cible.mp3", "cible");
      QVERIFY(::symlink(QFile::encodeName(ailleurs + "/cible.mp3").constData(), natif.constData()) == 0);
      break;
  }
}

// What a test compares before and after: the entry itself, never followed, and what lies
// where the links point.
QString Decrire(const QString& chemin, const QString& ailleurs) {
  // The inode number is part of the text, so an entry replaced by another with the same mode and
  // bytes still shows as changed.
  const struct stat etat = Etat(chemin);
  QString texte = QString::number(etat.st_mode, 8) + " " + QString::number(etat.st_ino);
  if (S_ISLNK(etat.st_mode)) texte += " -> " + QFileInfo(chemin).symLinkTarget();
  else if (S_ISDIR(etat.st_mode))
    texte += " [" + EntreesDossier(chemin).join(',') + "] " + Contenu(chemin + "/dedans.txt");
  else texte += " " + QString::fromLatin1(Empreinte(chemin).toHex());
  // The listing of the outside folder catches a copy that wrote through a broken link:
  // "absent.mp3" would appear there. The digest of "cible.mp3" catches one that wrote through a
  // link to an existing file.
  return texte + " | " + EntreesDossier(ailleurs).join(',') + " " +
         QString::fromLatin1(Empreinte(ailleurs + "/cible.mp3").toHex());
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in "_data" is not a test: it
// fills the rows for the slot of the same name, which then runs once a row and reads its columns
// with QFETCH.
class TestFichiersNatifs : public QObject {
  Q_OBJECT

 private slots:
  // Several system errors may share one number: ENOSPC and EDQUOT both give 61. ENOENT gives 53
  // here, yet failuresAreNumberedAndLeaveNothing expects 76 for a missing destination folder, so
  // the copy has to tell that case apart from a missing source.
  void systemFailuresGetTheProgramsNumbers_data() {
    QTest::addColumn<int>("erreurSysteme");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("description");
    QTest::newRow("device error") << EIO << 57 << "Erreur d'entrée/sortie sur le périphérique";
    QTest::newRow("disk full") << ENOSPC << 61 << "Disque plein";
    QTest::newRow("quota reached") << EDQUOT << 61 << "Disque plein";
    QTest::newRow("no access") << EACCES << 70 << "Permission refusée";
    QTest::newRow("read-only medium") << EROFS << 70 << "Permission refusée";
    QTest::newRow("missing file") << ENOENT << 53 << "Fichier introuvable";
    QTest::newRow("a file where a folder should be") << ENOTDIR << 76 << "Chemin d'accès introuvable";
    QTest::newRow("a name too long") << ENAMETOOLONG << 52 << "Nom ou numéro de fichier incorrect";
  }
  void systemFailuresGetTheProgramsNumbers() {
    QFETCH(int, erreurSysteme);
    QFETCH(int, numero);
    QFETCH(QString, description);
    QCOMPARE(NumeroErreurSysteme(erreurSysteme), numero);
    QCOMPARE(DescriptionErreurES(numero), description);
  }

  void everyEntryTakesAName_data() {
    // The kind of entry travels as a plain int and is cast back to Occupant in the test.
    QTest::addColumn<int>("occupant");
    QTest::newRow("a file") << int(Occupant::Fichier);
    QTest::newRow("a file nobody may read") << int(Occupant::FichierIllisible);
    QTest::newRow("a folder") << int(Occupant::Dossier);
    QTest::newRow("a link that leads nowhere") << int(Occupant::LienCasse);
    QTest::newRow("a link to a file elsewhere") << int(Occupant::LienVersFichier);
  }
  void everyEntryTakesAName() {
    QFETCH(int, occupant);
    DossierProgramme dossier;
    const QString chemin = dossier.CreerDossier("dest") + "/x.mp3";
    // The name is first seen free, so the second check can only turn true because of the entry
    // laid between them.
    QVERIFY(!NomNatifPris(chemin));
    Occuper(Occupant(occupant), chemin, dossier.CreerDossier("ailleurs"));
    // The broken link is the telling row: a check that follows links would find nothing at its end
    // and call the name free.
    QVERIFY(NomNatifPris(chemin));
  }

  void copyIsWholeWithItsDate_data() {
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<bool>("parLeNoyau");
    QTest::addColumn<ManiereReclamer>("maniere");
    // An empty file, a single byte, and 3145735 bytes: 7 more than 3 MiB, so that copying by
    // blocks of 1 MiB, for example, ends on a partial block.
    const QList<qint64> tailles{0, 1, 3 * 1024 * 1024 + 7};
    for (const qint64 taille : tailles) {
      const QByteArray nom = QByteArray::number(taille) + " bytes";
      QTest::newRow(nom + ", kernel copy, renamed") << taille << true << ManiereReclamer::RenommerSansRemplacer;
      QTest::newRow(nom + ", reads and writes, renamed") << taille << false << ManiereReclamer::RenommerSansRemplacer;
      QTest::newRow(nom + ", linked") << taille << true << ManiereReclamer::Lier;
      QTest::newRow(nom + ", written directly") << taille << true << ManiereReclamer::Reserver;
    }
  }
  void copyIsWholeWithItsDate() {
    QFETCH(qint64, taille);
    QFETCH(bool, parLeNoyau);
    QFETCH(ManiereReclamer, maniere);
    DossierProgramme dossier;
    const QString source = dossier.CreerFichier("cd/Album/piste.mp3", OctetsVaries(taille, 1));
    // With a umask of 022 the copy is expected at 0644 while the source is 0400, so permissions
    // carried over from the source would be noticed.
    QFile(source).setPermissions(QFileDevice::ReadOwner);
    // The milliseconds matter: a copy that kept the date to the whole second would give .000 and
    // fail the comparison.
    const QDateTime date = QDateTime::fromString("2001-02-03T04:05:06.789Z", Qt::ISODateWithMs);
    {
      // Read-only opening is enough to set the date, which the system grants to the file's owner.
      // Opening for writing would be refused to an ordinary user, the source being 0400 by now.
      QFile fichier(source);
      QVERIFY(fichier.open(QIODevice::ReadOnly));
      QVERIFY(fichier.setFileTime(date, QFileDevice::FileModificationTime));
    }
    const QString dest = dossier.CreerDossier("dest");
    QList<qint64> suivis;
    const IssueCopie issue = CopierFichierNatif(source, dest + "/piste.mp3", [&](qint64 fait) {
      suivis << fait;
      return true;
    }, {maniere, parLeNoyau});
    QCOMPARE(issue, IssueCopie::Copiee);
    QCOMPARE(EntreesDossier(dest), QStringList{"piste.mp3"});
    QCOMPARE(Empreinte(dest + "/piste.mp3"), Empreinte(source));
    QCOMPARE(QFileInfo(dest + "/piste.mp3").lastModified().toUTC(), date);
    // The default permissions of a new file, not the source's.
    QCOMPARE(Etat(dest + "/piste.mp3").st_mode & 0777, 0666 & ~Umask());
    // Progress is a running total of bytes, not the size of each step, so it may repeat a value
    // but must not go back.
    QVERIFY(std::is_sorted(suivis.begin(), suivis.end()));
    // An empty source may report no progress at all, and last() must not be called on an empty
    // list.
    if (taille > 0) QCOMPARE(suivis.last(), taille);
  }

  void theDataGoesToAHiddenFileNamedAfterTheTrack() {
    DossierProgramme dossier;
    const QString source = dossier.CreerFichier("cd/piste.mp3", OctetsVaries(4 * 1024 * 1024, 1));
    const QString dest = dossier.CreerDossier("dest");
    QStringList vus;
    CopierFichierNatif(source, dest + "/x.mp3", [&](qint64) {
      // Only the first report takes the listing, while the copy is still under way. Had the final
      // name been there already, the list would hold it too.
      if (vus.isEmpty()) vus = EntreesDossier(dest);
      return true;
    });
    QCOMPARE(vus.size(), 1);
    // For "x.mp3" a name such as ".x.mp3.partiel-Ab12Cd" fits. The cleaning of stale files relies
    // on this same shape: a dot, the track's name, the mark and six letters or digits.
    QVERIFY2(QRegularExpression("^\\.x\\.mp3\\.partiel-[A-Za-z0-9]{6}$").match(vus[0]).hasMatch(), qPrintable(vus[0]));
    QCOMPARE(EntreesDossier(dest), QStringList{"x.mp3"});
  }

  void aLongNameStillFindsATemporaryName() {
    DossierProgramme dossier;
    const QString source = dossier.CreerFichier("cd/piste.mp3", "abc");
    const QString dest = dossier.CreerDossier("dest");
    // 251 bytes: the name fits, the name with the temporary marks would not.
    const QString nom = QString(123, QChar(0xE9)) + ".mp3" + "x";
    // 123 letters of two bytes make 246, and ".mp3x" adds 5. The usual temporary name would add a
    // dot, ".partiel-" and six characters, 16 bytes more: 267, above the 255 that a name may hold.
    QCOMPARE(QFile::encodeName(nom).size(), 251);
    QCOMPARE(CopierFichierNatif(source, dest + "/" + nom), IssueCopie::Copiee);
    QCOMPARE(EntreesDossier(dest), QStringList{nom});
    QCOMPARE(Contenu(dest + "/" + nom), QByteArray("abc"));
  }

  void aTakenNameIsNeverReplaced_data() {
    QTest::addColumn<int>("occupant");
    QTest::addColumn<ManiereReclamer>("maniere");
    const QList<std::pair<const char*, Occupant>> occupants{{"a file", Occupant::Fichier},
                                                            {"an unreadable file", Occupant::FichierIllisible},
                                                            {"a folder", Occupant::Dossier},
                                                            {"a broken link", Occupant::LienCasse},
                                                            {"a link to a file", Occupant::LienVersFichier}};
    const QList<std::pair<const char*, ManiereReclamer>> manieres{{"renamed", ManiereReclamer::RenommerSansRemplacer},
                                                                  {"linked", ManiereReclamer::Lier},
                                                                  {"written", ManiereReclamer::Reserver}};
    // Five kinds of entry by three ways of claiming the name give 15 rows, as each way has its own
    // means of noticing that the name is taken.
    for (const auto& [nomOccupant, occupant] : occupants)
      for (const auto& [nomManiere, maniere] : manieres)
        QTest::addRow("%s, %s", nomOccupant, nomManiere) << int(occupant) << maniere;
  }
  void aTakenNameIsNeverReplaced() {
    QFETCH(int, occupant);
    QFETCH(ManiereReclamer, maniere);
    DossierProgramme dossier;
    const QString source = dossier.CreerFichier("cd/x.mp3", OctetsVaries(300 * 1024, 1));
    const QString dest = dossier.CreerDossier("dest");
    const QString ailleurs = dossier.CreerDossier("ailleurs");
    Occuper(Occupant(occupant), dest + "/x.mp3", ailleurs);
    const QString avant = Decrire(dest + "/x.mp3", ailleurs);
    // A taken name is an ordinary result, returned and not thrown; the caller can tell it from a
    // failure.
    QCOMPARE(CopierFichierNatif(source, dest + "/x.mp3", {}, {maniere, true}), IssueCopie::NomPris);
    QCOMPARE(Decrire(dest + "/x.mp3", ailleurs), avant);
    // The temporary file must be gone too, not only the occupant left as it was.
    QCOMPARE(EntreesDossier(dest), QStringList{"x.mp3"});
  }

  // Partial files beside the track: those of its name whose owner is gone are cleared; one held
  // by a live copy (its lock), another track's, or a folder of that shape, stay.
  void onlyTheTracksStalePartialFilesAreCleared() {
    DossierProgramme dossier;
    const QString source = dossier.CreerFichier("cd/x.mp3", OctetsVaries(100 * 1024, 1));
    const QString dest = dossier.CreerDossier("dest");
    for (const char* nom : {".x.mp3.partiel-Abcde1", ".x.mp3.partiel-Abcde2", ".y.mp3.partiel-Abcde3",
                            ".x.mp3.partiel-trop-long"})
      EcrireFichier(dest + "/" + nom, "reste");
    dossier.CreerDossier("dest/.x.mp3.partiel-Abcde4");
    // An flock lock belongs to the opening of the file, not to the process, so this one stops the
    // copy's own attempt even though both run in the same program. It must stay open until the
    // copy has returned.
    const int tenu = ::open(QFile::encodeName(dest + "/.x.mp3.partiel-Abcde2").constData(), O_RDONLY);
    QVERIFY(tenu >= 0 && ::flock(tenu, LOCK_EX) == 0);
    QCOMPARE(CopierFichierNatif(source, dest + "/x.mp3"), IssueCopie::Copiee);
    ::close(tenu);
    // "Abcde1" alone has gone. The name ending in "trop-long" stays because its end is not six
    // letters or digits.
    QCOMPARE(EntreesDossier(dest), QStringList({".x.mp3.partiel-Abcde2", ".x.mp3.partiel-Abcde4",
                                                ".x.mp3.partiel-trop-long", ".y.mp3.partiel-Abcde3", "x.mp3"}));
  }

  void aStopLeavesNothing_data() {
    QTest::addColumn<ManiereReclamer>("maniere");
    QTest::newRow("while the temporary file is written") << ManiereReclamer::RenommerSansRemplacer;
    QTest::newRow("while the temporary file is written, placeholder way") << ManiereReclamer::Reserver;
  }
  void aStopLeavesNothing() {
    QFETCH(ManiereReclamer, maniere);
    DossierProgramme dossier;
    // A third of 6 MiB is 2 MiB: the callback returns false from the first report that reaches
    // 2097152 bytes, well before the end.
    const qint64 taille = 6 * 1024 * 1024;
    const QString source = dossier.CreerFichier("cd/x.mp3", OctetsVaries(taille, 1));
    const QString dest = dossier.CreerDossier("dest");
    // Stopped in the middle of the temporary file: the final name is never written into.
    const auto suivi = [&](qint64 fait) { return fait < taille / 3; };
    QCOMPARE(CopierFichierNatif(source, dest + "/x.mp3", suivi, {maniere, true}), IssueCopie::Arretee);
    QCOMPARE(EntreesDossier(dest), QStringList{});
  }

  void failuresAreNumberedAndLeaveNothing_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<int>("numero");
    QTest::newRow("the source is gone") << "source" << 53;
    QTest::newRow("the source is a folder") << "source dossier" << 75;
    QTest::newRow("the destination folder is gone") << "dossier" << 76;
    QTest::newRow("the destination folder may not be written") << "protege" << 70;
  }
  void failuresAreNumberedAndLeaveNothing() {
    QFETCH(QString, cas);
    QFETCH(int, numero);
    DossierProgramme dossier;
    QString source = dossier.CreerFichier("cd/x.mp3", "abc");
    QString dest = dossier.CreerDossier("dest");
    // The case's name does two jobs: it picks what is broken, and its "source" prefix tells which
    // path the error must name.
    if (cas == "source") source += ".absent";
    if (cas == "source dossier") source = dossier.CreerDossier("cd/y.mp3");
    if (cas == "dossier") dest += "/absent";
    if (cas == "protege") {
      // Root may write anywhere: only a real lack of permission shows here.
      if (geteuid() == 0) QSKIP("root writes into any folder");
      // Reading and entering the folder stay allowed, so it can still be listed for leftovers;
      // only making an entry in it is refused.
      QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // The failure names the side that failed.
    const QString nomme = cas.startsWith("source") ? source : dest + "/x.mp3";
    QCOMPARE(Echec([&] { CopierFichierNatif(source, dest + "/x.mp3"); }), std::make_pair(numero, nomme));
    // In the row where the destination folder is missing there is nothing to list.
    if (QFileInfo(dest).isDir()) QVERIFY(!ResteUnPartiel(dest));
    QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  void aFullDiskIsDiskFull_data() {
    QTest::addColumn<bool>("parLeNoyau");
    QTest::newRow("kernel copy") << true;
    QTest::newRow("reads and writes") << false;
  }
  void aFullDiskIsDiskFull() {
    QFETCH(bool, parLeNoyau);
    DossierProgramme dossier;
    const QString dest = dossier.CreerDossier("dest");
    // The file system holds 1 MiB: the 200 KiB file fits, the 2 MiB one cannot, even alone. Both
    // sources lie outside it.
    MontageTmpfs montage(dest, "1m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    const QString petit = dossier.CreerFichier("cd/a.mp3", OctetsVaries(200 * 1024, 1));
    const QString gros = dossier.CreerFichier("cd/b.mp3", OctetsVaries(2 * 1024 * 1024, 1));
    QCOMPARE(CopierFichierNatif(petit, dest + "/a.mp3", {}, {ManiereReclamer::RenommerSansRemplacer, parLeNoyau}),
             IssueCopie::Copiee);
    QCOMPARE(Echec([&] {
               CopierFichierNatif(gros, dest + "/b.mp3", {}, {ManiereReclamer::RenommerSansRemplacer, parLeNoyau});
             }),
             std::make_pair(61, dest + "/b.mp3"));
    // The failed copy takes its partial file away, and the track copied before it stays whole.
    QCOMPARE(EntreesDossier(dest), QStringList{"a.mp3"});
    QCOMPARE(Empreinte(dest + "/a.mp3"), Empreinte(petit));
  }

  void aReadOnlyMediumIsPermissionDenied() {
    DossierProgramme dossier;
    const QString dest = dossier.CreerDossier("dest");
    MontageTmpfs montage(dest, "1m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    // The medium is turned read-only once mounted, and the source is made elsewhere, so the
    // refusal can only come from the destination.
    QVERIFY(montage.LectureSeule());
    const QString source = dossier.CreerFichier("cd/a.mp3", "abc");
    QCOMPARE(Echec([&] { CopierFichierNatif(source, dest + "/a.mp3"); }), std::make_pair(70, dest + "/a.mp3"));
    // Making a folder reports a refusal by returning false, where the copy throws.
    QVERIFY(!CreerDossierNatif(dest + "/Album"));
    QCOMPARE(EntreesDossier(dest), QStringList{});
  }

  // A full disk under the kernel's copy: both files on it, so the kernel copies within it.
  void aFullDiskNamesTheDestinationUnderTheKernelsCopy() {
    DossierProgramme dossier;
    const QString disque = dossier.CreerDossier("disque");
    MontageTmpfs montage(disque, "1m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    const QString source = disque + "/a.mp3";
    // The source takes 600 KiB of the 1 MiB, leaving at most 424 KiB for a copy that needs 600.
    EcrireFichier(source, OctetsVaries(600 * 1024, 2));
    QCOMPARE(Echec([&] { CopierFichierNatif(source, disque + "/copie.mp3"); }),
             std::make_pair(61, disque + "/copie.mp3"));
    QCOMPARE(EntreesDossier(disque), QStringList{"a.mp3"});
  }

  void theNameLimitIsAskedOfTheNearestFolderThere() {
    DossierProgramme dossier;
    QCOMPARE(LongueurNomMaxNative(dossier.Chemin()), 255);
    // None of these three levels exists, so the answer has to come from the program directory
    // above them. An empty path, which has no folder to ask, still gives 255.
    QCOMPARE(LongueurNomMaxNative(dossier.Chemin() + "pas/encore/fait"), 255);
    QCOMPARE(LongueurNomMaxNative(QString()), 255);
  }

  void aFolderIsMadeOnce() {
    DossierProgramme dossier;
    const QString chemin = dossier.Chemin() + "Album";
    QVERIFY(CreerDossierNatif(chemin));
    QVERIFY(QFileInfo(chemin).isDir());
    // False covers both a folder already there and a missing parent: the call makes one level
    // only, never the path leading to it.
    QVERIFY(!CreerDossierNatif(chemin));
    QVERIFY(!CreerDossierNatif(dossier.Chemin() + "absent/CD1"));
  }
};

// Starts without a graphical session, as QCoreApplication is enough here. The .moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestFichiersNatifs)
#include "test_fichiersnatifs.moc"
