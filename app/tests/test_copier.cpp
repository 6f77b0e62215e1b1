/*
 * Checks the command line's "copier" by running the real program on small emulated drives and
 * comparing its report, exit code and the resulting files. For each test, init lays out a source
 * G:, a destination E:, a partly matching catalogue and saved settings that would change the
 * outcome if the command used them. Most tests are table-driven: a _data method supplies the rows
 * and its namesake runs once per row. VerifierRienLaisse then confirms that the catalogue and
 * settings are as init recorded them, so anything a test adds must go to the drives, not to those
 * two files.
 */
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "platform/sqlite/basesqlite.h"
#include "settings/reglages.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"
#include "testsupport/nomslimite.h"

namespace {

// The subcommand's name goes first, so that a test passes just what a user would type after
// "copier".
ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("copier")} + arguments);
}

// The source G: in the analysis's order (by title, then path): Intro is catalogued with its
// size, Intro 2 with another size, and Neuf is there twice with one size.
struct Piste {
  const char* Relatif;
  int Taille;
};
// Expected reports below follow this order, so a new track must be inserted at its sorted place
// and added to those reports. The two neuf.mp3 share a title and a size of 3; the path decides
// between them, "Autre" before "neuf".
const QList<Piste> Pistes = {
    {"chant.mid", 6}, {"Album/intro.mp3", 10}, {"Album/Intro 2.mp3", 4}, {"Autre/neuf.mp3", 3}, {"neuf.mp3", 3}};

}  // namespace

class TestCopier : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Native folders behind G: and E:. Tests prepare and inspect files through these, while the
  // command is mostly given the drive forms.
  QString dossierG, dossierE;
  QStringList lignesAvant;
  // Fingerprint of the settings file, taken once init has saved it.
  QByteArray reglagesAvant;

  QString Catalogue() const { return dossier->Fichier(NomFichierCatalogue); }

  // Nothing of a run is left beside the program: the catalogue's rows and the settings as
  // they were, no list file.
  void VerifierRienLaisse() {
    // Rows are compared rather than the file's bytes, so a rewrite of the database that keeps its
    // content would pass; the settings below must match byte for byte.
    QCOMPARE(LignesCatalogueFichier(Catalogue()), lignesAvant);
    QCOMPARE(Empreinte(dossier->Fichier(NomFichierReglages)), reglagesAvant);
    QCOMPARE(QDir(dossier->Chemin()).entryList({"*.tmp"}, QDir::Files), QStringList());
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierG = dossier->CreerDossier("source G");
    dossierE = dossier->CreerDossier("disque E");
    dossier->CreerDossier("disque E/Musique");
    // H: points to a folder that is not created, which gives a source drive without a disc.
    dossier->EcrireLecteurs({"G: cdrom " + dossierG, "E: fixe " + dossierE, "H: cdrom " + dossier->Fichier("absent")});
    // Each track is filled with its own letter, from 'a' for chant.mid to 'e' for the last
    // neuf.mp3. Without that, the two neuf.mp3 would be identical and copiesKeepTheirBytes could
    // not notice one copied in place of the other.
    char remplissage = 'a';
    for (const Piste& piste : Pistes) EcrireFichier(dossierG + "/" + piste.Relatif, QByteArray(piste.Taille, remplissage++));
    // Sizes decide the "known" cases: Intro has 10 bytes here and on G:, Intro 2 has 5 here and 4
    // on G:. Neither chant nor Neuf is catalogued.
    RemplirCatalogue(Catalogue(), Morceaux({{"INTRO", "[CD]\\Vieux\\intro.mp3", 10, "VIEUX", "MP3"},
                                            {"Intro 2", "[CD]\\Vieux\\Intro 2.mp3", 5, "VIEUX", "MP3"}}));
    // Saved options that differ from the command's defaults, which must not be taken.
    Etat etat;
    etat.CheminAppli = dossier->Chemin();
    FormatsParDefaut(etat.Formats);
    // DernierFormat is the last valid index, hence the <=. MID alone is deselected, so chant.mid
    // being copied in the defaults row shows that this selection was not taken.
    for (int i = 0; i <= etat.Formats.DernierFormat; ++i)
      etat.Formats.SelFormat[size_t(i)][1] = etat.Formats.ExtFormat[size_t(i)] == "MID" ? 0 : 1;
    // Taken from the settings, these three would leave out Intro as known, drop the second Neuf as
    // a repeat and flatten the folders. The defaults row expects five copies, each in its folder.
    etat.OptionIgnorer = 2;
    etat.OptionDoublons = 1;
    etat.SansRepertoires = 1;
    etat.LecteurDestination = "E:";
    etat.DossierDestination = "E:\\Ailleurs";
    QVERIFY(SauverReglages(etat, ReglagesAffichage()));
    // Both references are read after the catalogue and settings are written, otherwise every later
    // comparison would start from the wrong state.
    lignesAvant = LignesCatalogueFichier(Catalogue());
    reglagesAvant = Empreinte(dossier->Fichier(NomFichierReglages));
    // An empty fingerprint would make the later comparison pass with nothing to compare.
    QVERIFY(!reglagesAvant.isEmpty());
  }
  void cleanup() { dossier.reset(); }

  void printsWhatBecameOfEveryTrack_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sortie");
    QTest::addColumn<QStringList>("copies");  // below E:'s folder, the files only
    // No option is given, so nothing is filtered out and the folders below G: are rebuilt below
    // E:\Musique.
    QTest::newRow("defaults: every track, with its folders")
        << QStringList{"G:", "E:\\Musique"}
        << QByteArray("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"
                      "G:\\Album\\intro.mp3\tcopied to E:\\Musique\\Album\\intro.mp3\n"
                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Album\\Intro 2.mp3\n"
                      "G:\\Autre\\neuf.mp3\tcopied to E:\\Musique\\Autre\\neuf.mp3\n"
                      "G:\\neuf.mp3\tcopied to E:\\Musique\\neuf.mp3\n")
        << QStringList{"Musique/Album/Intro 2.mp3", "Musique/Album/intro.mp3", "Musique/Autre/neuf.mp3",
                       "Musique/chant.mid", "Musique/neuf.mp3"};
    // Level 1 compares titles only: Intro 2 is known although its size differs (4 against 5), and
    // the second Neuf is a repeat of the first. The lower-case drive and the trailing backslash
    // are accepted and do not show in the report.
    QTest::newRow("known titles and repeats left out, no folders")
        << QStringList{"g:", "E:\\Musique\\", "--ignorer", "1", "--doublons", "1", "--sans-repertoires"}
        << QByteArray("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"
                      "G:\\Album\\intro.mp3\tskipped: known\n"
                      "G:\\Album\\Intro 2.mp3\tskipped: known\n"
                      "G:\\Autre\\neuf.mp3\tcopied to E:\\Musique\\neuf.mp3\n"
                      "G:\\neuf.mp3\tskipped: repeated\n")
        << QStringList{"Musique/chant.mid", "Musique/neuf.mp3"};
    // Level 2 asks for the same size too: Intro (10 and 10) is still skipped, Intro 2 (4 against
    // 5) is now copied, and the second Neuf remains a repeat since both have 3 bytes.
    QTest::newRow("known title and size, repeats of one size")
        << QStringList{"G:", "E:\\Musique", "--ignorer", "2", "--doublons", "2"}
        << QByteArray("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"
                      "G:\\Album\\intro.mp3\tskipped: known\n"
                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Album\\Intro 2.mp3\n"
                      "G:\\Autre\\neuf.mp3\tcopied to E:\\Musique\\Autre\\neuf.mp3\n"
                      "G:\\neuf.mp3\tskipped: repeated\n")
        << QStringList{"Musique/Album/Intro 2.mp3", "Musique/Autre/neuf.mp3", "Musique/chant.mid"};
    // Format names are taken in any letter case, and a format that no source track has, here WAV,
    // is no error.
    QTest::newRow("formats") << QStringList{"G:", "E:\\Musique", "--formats", "mid,WAV"}
                             << QByteArray("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"
                                           "G:\\Album\\intro.mp3\tskipped: format\n"
                                           "G:\\Album\\Intro 2.mp3\tskipped: format\n"
                                           "G:\\Autre\\neuf.mp3\tskipped: format\n"
                                           "G:\\neuf.mp3\tskipped: format\n")
                             << QStringList{"Musique/chant.mid"};
    // The spaces around the text must be dropped as well, since neither title has one before
    // "Intro".
    QTest::newRow("filter, in any letter case")
        << QStringList{"G:", "E:\\Musique", "--chercher", " inTRO "}
        << QByteArray("G:\\chant.mid\tskipped: filter\n"
                      "G:\\Album\\intro.mp3\tcopied to E:\\Musique\\Album\\intro.mp3\n"
                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Album\\Intro 2.mp3\n"
                      "G:\\Autre\\neuf.mp3\tskipped: filter\n"
                      "G:\\neuf.mp3\tskipped: filter\n")
        << QStringList{"Musique/Album/Intro 2.mp3", "Musique/Album/intro.mp3"};
    // "E:" without a backslash means the root, and the reported path still has exactly one
    // backslash after the colon.
    QTest::newRow("a drive's root") << QStringList{"G:", "E:", "--formats", "MID"}
                                    << QByteArray("G:\\chant.mid\tcopied to E:\\chant.mid\n"
                                                  "G:\\Album\\intro.mp3\tskipped: format\n"
                                                  "G:\\Album\\Intro 2.mp3\tskipped: format\n"
                                                  "G:\\Autre\\neuf.mp3\tskipped: format\n"
                                                  "G:\\neuf.mp3\tskipped: format\n")
                                    << QStringList{"chant.mid"};
    // The taken name comes from the same run: without folders, both neuf.mp3 aim at
    // E:\Musique\neuf.mp3, and the second one gives way.
    QTest::newRow("renommer: a taken name gets \" 2\"")
        << QStringList{"G:", "E:\\Musique", "--sans-repertoires", "--existant", "renommer", "--formats", "MP3"}
        << QByteArray("G:\\chant.mid\tskipped: format\n"
                      "G:\\Album\\intro.mp3\tcopied to E:\\Musique\\intro.mp3\n"
                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Intro 2.mp3\n"
                      "G:\\Autre\\neuf.mp3\tcopied to E:\\Musique\\neuf.mp3\n"
                      "G:\\neuf.mp3\tcopied to E:\\Musique\\neuf 2.mp3\n")
        << QStringList{"Musique/Intro 2.mp3", "Musique/intro.mp3", "Musique/neuf 2.mp3", "Musique/neuf.mp3"};
    // Same clash as above, but the second neuf.mp3 gets a "skipped: exists" line and the run still
    // ends with code 0.
    QTest::newRow("sauter: a taken name is left out")
        << QStringList{"G:", "E:\\Musique", "--sans-repertoires", "--existant", "sauter", "--formats", "MP3"}
        << QByteArray("G:\\chant.mid\tskipped: format\n"
                      "G:\\Album\\intro.mp3\tcopied to E:\\Musique\\intro.mp3\n"
                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Intro 2.mp3\n"
                      "G:\\Autre\\neuf.mp3\tcopied to E:\\Musique\\neuf.mp3\n"
                      "G:\\neuf.mp3\tskipped: exists\n")
        << QStringList{"Musique/Intro 2.mp3", "Musique/intro.mp3", "Musique/neuf.mp3"};
  }
  void printsWhatBecameOfEveryTrack() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sortie);
    QFETCH(QStringList, copies);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, sortie);
    // Arborescence lists folders too, so they are filtered out here. Expected lists must be in its
    // order, where capitals come before small letters: "Intro 2.mp3" precedes "intro.mp3".
    QStringList fichiers;
    for (const QString& entree : Arborescence(dossierE))
      if (QFileInfo(dossierE + "/" + entree).isFile()) fichiers << entree;
    QCOMPARE(fichiers, copies);
    VerifierRienLaisse();
  }

  // The destination is given as a native path this time, and the report must still name it in its
  // drive form.
  void copiesKeepTheirBytes() {
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"G:", dossierE + "/Musique"});
    QCOMPARE(execution.Code, 0);
    for (const Piste& piste : Pistes)
      QCOMPARE(Empreinte(dossierE + "/Musique/" + piste.Relatif), Empreinte(dossierG + "/" + piste.Relatif));
    QVERIFY(execution.Sortie.startsWith("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"));
    VerifierRienLaisse();
  }

  // Every track's line up to the stop, in list order, the tracks left out included.
  void arreterStopsAtTheFirstTakenName_data() {
    QTest::addColumn<QString>("prise");  // below E:'s folder Musique
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sortie");
    QTest::addColumn<QStringList>("apres");  // below Musique
    // The tracks go into one folder, so Autre\neuf.mp3 is the first to meet the planted neuf.mp3.
    // It gets no line of its own, and the last neuf.mp3 is not reached.
    QTest::newRow("after three copies") << "neuf.mp3" << QStringList{"--sans-repertoires"}
                                        << QByteArray("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"
                                                      "G:\\Album\\intro.mp3\tcopied to E:\\Musique\\intro.mp3\n"
                                                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Intro 2.mp3\n")
                                        << QStringList{"Intro 2.mp3", "chant.mid", "intro.mp3", "neuf.mp3"};
    // With folders kept, the clash is on Autre/neuf.mp3. The three tracks before it are filtered
    // out but still reported, and no copy is made.
    QTest::newRow("at the first copy, after the filtered tracks")
        << "Autre/neuf.mp3" << QStringList{"--chercher", "neuf"}
        << QByteArray("G:\\chant.mid\tskipped: filter\n"
                      "G:\\Album\\intro.mp3\tskipped: filter\n"
                      "G:\\Album\\Intro 2.mp3\tskipped: filter\n")
        << QStringList{"Autre", "Autre/neuf.mp3"};
    QTest::newRow("a known track between two copies")
        << "neuf.mp3" << QStringList{"--sans-repertoires", "--ignorer", "2"}
        << QByteArray("G:\\chant.mid\tcopied to E:\\Musique\\chant.mid\n"
                      "G:\\Album\\intro.mp3\tskipped: known\n"
                      "G:\\Album\\Intro 2.mp3\tcopied to E:\\Musique\\Intro 2.mp3\n")
        << QStringList{"Intro 2.mp3", "chant.mid", "neuf.mp3"};
  }
  void arreterStopsAtTheFirstTakenName() {
    QFETCH(QString, prise);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sortie);
    QFETCH(QStringList, apres);
    EcrireFichier(dossierE + "/Musique/" + prise, "deja la");
    const QByteArray avant = Empreinte(dossierE + "/Musique/" + prise);
    const ExecutionCli execution =
        Lancer(dossier->Chemin(), QStringList{"G:", "E:\\Musique", "--existant", "arreter"} + options);
    // The message gives the bare file name, so one text serves all rows; a row that plants another
    // name would need its own message.
    QCOMPARE(execution.Erreurs, QString("Copie arrêtée : neuf.mp3 existe déjà\n"));
    QCOMPARE(execution.Sortie, sortie);
    QCOMPARE(execution.Code, 1);
    QCOMPARE(Empreinte(dossierE + "/Musique/" + prise), avant);
    // Copies finished before the stop stay in place; nothing is rolled back.
    QCOMPARE(Arborescence(dossierE + "/Musique"), apres);
    VerifierRienLaisse();
  }

  void aTakenNameAtTheLimitGetsTheNextShorterNumber_data() { LignesNomsALaLimite(); }
  // The rows supply debut, a stem whose full name is already as long as allowed, and coupe, the
  // shortened stem that leaves room for a number. Appending " 2" to the uncut stem would give a
  // name the file system refuses.
  void aTakenNameAtTheLimitGetsTheNextShorterNumber() {
    QFETCH(QString, debut);
    QFETCH(QString, coupe);
    const QString nom = debut + ".mp3";
    EcrireFichier(dossierG + "/Long/" + nom, "long");
    EcrireFichier(dossierE + "/Musique/" + nom, "deja la");
    // Every copy into the same folder completes, the tracks after the long one too.
    for (const int numero : {2, 3, 4}) {
      // There is no --existant here, so this also shows that renaming is the default. The copies
      // of earlier rounds stay, which is why the number goes 2, 3, 4.
      const ExecutionCli execution = Lancer(dossier->Chemin(), {"G:", "E:\\Musique", "--sans-repertoires"});
      QCOMPARE(execution.Erreurs, QString());
      QCOMPARE(execution.Code, 0);
      const QString nouveau = coupe + QStringLiteral(" %1.mp3").arg(numero);
      const QString ligne = "G:\\Long\\" + nom + "\tcopied to E:\\Musique\\" + nouveau + "\n";
      QVERIFY2(QString::fromUtf8(execution.Sortie).contains(ligne), execution.Sortie.constData());
      // The expected text stops before any extension, so a longer name that begins with "neuf 2"
      // passes too.
      QVERIFY(execution.Sortie.contains("G:\\neuf.mp3\tcopied to E:\\Musique\\neuf 2"));
      QCOMPARE(Contenu(dossierE + "/Musique/" + nouveau), QByteArray("long"));
    }
    // Three rounds later, the file that held the name first still has its own content.
    QCOMPARE(Contenu(dossierE + "/Musique/" + nom), QByteArray("deja la"));
    VerifierRienLaisse();
  }

  void aDriveFormThatLeavesItsDriveIsRefused_data() {
    QTest::addColumn<QString>("destination");
    QTest::newRow("up from the root") << "E:\\..\\escape";
    QTest::newRow("up from a folder") << "E:\\Musique\\..\\..\\escape";
    // This path ends up inside E: again and is refused all the same: a ".." or "." step is enough,
    // wherever the path would lead. The two last rows show it for ".".
    QTest::newRow("up and back down") << "E:\\..\\disque E\\Musique";
    QTest::newRow("up behind a slash") << "E:\\Musique/../../escape";
    QTest::newRow("this folder") << "E:\\.\\Musique";
    QTest::newRow("this folder at the end") << "E:\\Musique\\.";
  }
  void aDriveFormThatLeavesItsDriveIsRefused() {
    QFETCH(QString, destination);
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"G:", destination});
    // The message repeats the destination as it was typed, without resolving it.
    QCOMPARE(execution.Erreurs, "Dossier hors de tout lecteur : " + destination + "\n");
    QCOMPARE(execution.Code, 2);
    QCOMPARE(execution.Sortie, QByteArray());
    // "escape" is the name that the rows leading out of the drive would have created.
    QVERIFY(!QFileInfo::exists(dossier->Fichier("escape")));
    QCOMPARE(Arborescence(dossierE), QStringList({"Musique"}));
    VerifierRienLaisse();
  }

  void aFailedCopyNamesItsFile_data() {
    QTest::addColumn<bool>("lectureSeule");
    QTest::addColumn<QString>("erreurs");
    QTest::newRow("a full disk") << false
                                 << "Erreur ! Disque plein\nE:\\Musique\\Grand\\grand.mp3\nCopie de G: abandonnée\n";
    QTest::newRow("a read-only disk")
        << true << "Erreur ! Permission refusée\nE:\\Musique\\Grand\\grand.mp3\nCopie de G: abandonnée\n";
  }
  void aFailedCopyNamesItsFile() {
    QFETCH(bool, lectureSeule);
    QFETCH(QString, erreurs);
    // 1536 * 1024 bytes are 1.5 MiB, which cannot fit on the 1 MiB file system mounted below.
    EcrireFichier(dossierG + "/Grand/grand.mp3", QByteArray(1536 * 1024, 'g'));
    MontageTmpfs montage(dossierE + "/Musique", "1m");
    // Mounting needs root, so without it the test is skipped rather than failed.
    if (!montage.Monte()) QSKIP("a small file system needs root");
    // Made read-only after mounting; the copy then fails before it can even create its folder.
    if (lectureSeule) QVERIFY(montage.LectureSeule());
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"G:", "E:\\Musique", "--chercher", "grand"});
    // Lines for filtered tracks may have been printed before the failure, so only the absence of a
    // copy is checked.
    QVERIFY(!execution.Sortie.contains("copied"));
    QCOMPARE(execution.Erreurs, erreurs);
    QCOMPARE(execution.Code, 1);
    // On the full disk the folder Grand remains, but the partly written grand.mp3 must be gone.
    QCOMPARE(Arborescence(dossierE + "/Musique"), lectureSeule ? QStringList() : QStringList{"Grand"});
    VerifierRienLaisse();
  }

  void refusesBadArgumentsAndDoesNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no folder") << QStringList{"G:"};
    QTest::newRow("three places") << QStringList{"G:", "E:\\Musique", "E:\\Autre"};
    QTest::newRow("bad drive") << QStringList{"GG", "E:\\Musique"};
    QTest::newRow("a folder as source") << QStringList{"G:\\Album", "E:\\Musique"};
    QTest::newRow("ignorer 3") << QStringList{"G:", "E:\\Musique", "--ignorer", "3"};
    QTest::newRow("ignorer without value") << QStringList{"G:", "E:\\Musique", "--ignorer"};
    QTest::newRow("doublons text") << QStringList{"G:", "E:\\Musique", "--doublons", "un"};
    // One unknown name refuses the whole list, even next to a valid MP3.
    QTest::newRow("unknown format") << QStringList{"G:", "E:\\Musique", "--formats", "MP3,XYZ"};
    // A lone comma names no format, which is refused instead of being read as "all" or "none".
    QTest::newRow("no format") << QStringList{"G:", "E:\\Musique", "--formats", ","};
    QTest::newRow("bad existant") << QStringList{"G:", "E:\\Musique", "--existant", "ecraser"};
    QTest::newRow("unknown option") << QStringList{"G:", "E:\\Musique", "--vite"};
    // A native path must lie under the folder of a declared drive; the root lies under none of
    // them.
    QTest::newRow("native folder on no drive") << QStringList{"G:", "/"};
  }
  void refusesBadArgumentsAndDoesNothing() {
    QFETCH(QStringList, arguments);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QCOMPARE(execution.Code, 2);
    QCOMPARE(execution.Sortie, QByteArray());
    QVERIFY(!execution.Erreurs.isEmpty());
    // The check covers E: as well as the exit code, so a command that refuses after creating
    // something still fails.
    QCOMPARE(Arborescence(dossierE), QStringList({"Musique"}));
    VerifierRienLaisse();
  }

  void failuresExitOneWithAFrenchMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("debut");
    // These command lines are well formed, hence code 1 instead of 2: Z: is not declared,
    // E:\Absent is not created, and H: has nothing behind it.
    QTest::newRow("missing source drive") << QStringList{"Z:", "E:\\Musique"} << "Le lecteur Z: n'existe pas";
    QTest::newRow("missing folder") << QStringList{"G:", "E:\\Absent"} << "Dossier de destination E:\\Absent : ";
    QTest::newRow("source without disc") << QStringList{"H:", "E:\\Musique"} << "Erreur ! ";
  }
  void failuresExitOneWithAFrenchMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, debut);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QCOMPARE(execution.Code, 1);
    QCOMPARE(execution.Sortie, QByteArray());
    // Only the beginning is compared, because what follows it is left open for two of the rows.
    QVERIFY2(execution.Erreurs.startsWith(debut), qPrintable(execution.Erreurs));
    QCOMPARE(Arborescence(dossierE), QStringList({"Musique"}));
    VerifierRienLaisse();
  }
};

// Runs without a display, as the tests only start a console program. The .moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCopier)
#include "test_copier.moc"
