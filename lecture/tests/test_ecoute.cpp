/*
 * Checks how tracks and playlists reach the player and what the track information holds, using a
 * real catalogue file, a drive table that maps letters to folders, and a player that records its
 * runs. init prepares the folder, the drives and the player; most tests then call Demarrer with
 * their rows before acting. Scripted users answer the boxes from Erreurs and keep the texts shown
 * in Demandes. A disc is missing as long as the folder lecteurE does not exist, so a test inserts
 * one by creating it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "core/chemins.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "core/requeteliste.h"
#include "core/tableformats.h"
#include "lecture/ecoute.h"
#include "platform/lecteurs/lecteurs.h"
#include "testsupport/appelsplayer.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/playerenregistreur.h"
#include "testsupport/proprietestest.h"
#include "testsupport/utilisateuragissant.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// A file name no shell could take as it is: quotes, a command substitution, a separator,
// a leading blank and an accent.
const QString NomPiege = QStringLiteral(" é \"q\" $(touch x); fin.mp3");

}  // namespace

class TestEcoute : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Null until Demarrer builds it; tests that need no catalogue do without it.
  std::unique_ptr<Etat> etat;
  std::unique_ptr<PlayerEnregistreur> player;
  QString lecteurE;  // the CD-ROM drive's folder, absent until a disc is "put in"
  QString lecteurF;  // a fixed drive's folder

  // The order matters: the catalogue file is filled before OuvrirBase opens it, and CheminAppli is
  // set before the drive service is built from it.
  void Demarrer(const QList<Morceau>& morceaux) {
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), morceaux);
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    OuvrirBase(*etat);
    FormatsParDefaut(etat->Formats);
    // Every extension is selected in row 0, so the format filter removes none of a test's rows
    // from the list.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 1;
    etat->LecteurCD = "E:";
    ChoisirPlayer(player->Chemin());
  }

  // Fills both the table slot and the current path, which tests also change one without the other:
  // PlayerCourant 0 means no player, an empty CheminPlayerCourant a missing one.
  void ChoisirPlayer(const QString& chemin) {
    etat->Players[1] = {"Enregistreur", chemin};
    etat->NbPlayers = 1;
    etat->PlayerCourant = 1;
    etat->CheminPlayerCourant = chemin;
  }

  // As the playlist test shows, tri 1 sorts by title, 2 by path and 3 by size; LigneCD 0 keeps the
  // rows of different CDs together.
  RequeteListe Requete(int tri) {
    ChoixListe choix;
    choix.LigneCD = 0;
    choix.Tri = tri;
    return RequeteListeCatalogue(*etat->BaseCatalogue, choix, etat->Formats);
  }

  QByteArray Playlist() {
    QFile fichier(dossier->Fichier("Tunevault.m3u"));
    // A missing file gives a marker, so it cannot be mistaken for an empty playlist.
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<none>");
  }

  // The runs of the player, once there are `nombre` of them, each without its working
  // directory, sorted.
  QList<QStringList> Appels(int nombre) { return AppelsAttendus(*player, nombre, dossier->Chemin()); }

 private slots:
  // Qt Test runs this before each test and each data row, and cleanup after it, so no file or flag
  // passes from one to the next.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // Only the name is made, not the folder: the drive is known but has no disc. The fixed drive's
    // folder below does exist.
    lecteurE = dossier->Chemin() + "disque E";
    lecteurF = dossier->CreerDossier("disque F");
    dossier->EcrireLecteurs({"E: cdrom " + lecteurE, "F: fixe " + lecteurF});
    player = std::make_unique<PlayerEnregistreur>(dossier->Chemin());
  }

  void cleanup() {
    // Etat goes first because it holds the catalogue open inside the folder, which goes last.
    etat.reset();
    player.reset();
    dossier.reset();
  }

  // Each action is a press with the left (G) or right (D) button, a click (C) or a double
  // click (2); each gives '.' when it does nothing, 'I' for the information, 'T' when it
  // plays the track, 'L' when it plays the list.
  void mouseFlagsDecideEachAction_data() {
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("vide");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("right press after a rebuild") << "D" << false << ".";
    QTest::newRow("right press after a left press") << "GCD" << false << ".TI";
    QTest::newRow("click without a press (keyboard)") << "C" << false << ".";
    QTest::newRow("one press, one click") << "GCC" << false << ".T.";
    QTest::newRow("left double-click: track then list") << "GC2" << false << ".TL";
    // Traced: G arms the click, C plays the track, D shows the information, then the second C and
    // the double-click are refused because the last press was a right one.
    QTest::newRow("right double-click plays nothing") << "GCDC2" << false << ".TI..";
    QTest::newRow("empty list") << "GCDC2" << true << ".....";
    // '?' is a middle press. Coming after the right press, it lifts the ban on the double-click,
    // which plays the list.
    QTest::newRow("middle press allows the double-click") << "GCD?2" << false << ".TI.L";
  }
  void mouseFlagsDecideEachAction() {
    QFETCH(QString, actions);
    QFETCH(bool, vide);
    QFETCH(QString, attendu);
    // Hides the member of the same name, which is null here; a new one gives the flags as they are
    // at program start.
    Etat etat;
    QString vu;
    // Each action adds exactly one character, so a difference in the result points to the action
    // at the same position.
    for (QChar action : actions) {
      if (action == 'G') vu += AppuiListeMorceaux(etat, Qt::LeftButton, vide) ? 'I' : '.';
      if (action == 'D') vu += AppuiListeMorceaux(etat, Qt::RightButton, vide) ? 'I' : '.';
      if (action == '?') vu += AppuiListeMorceaux(etat, Qt::MiddleButton, vide) ? 'I' : '.';
      if (action == 'C') vu += ClicListeMorceaux(etat, vide) ? 'T' : '.';
      if (action == '2') vu += DoubleClicListeMorceaux(etat, vide) ? 'L' : '.';
    }
    QCOMPARE(vu, attendu);
  }

  void pathsReachThePlayerAsNativePaths_data() {
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<QString>("relatif");  // below the program directory; empty: a failure
    QTest::addColumn<int>("echec");
    QTest::newRow("CD path on the current drive") << "[CD]\\Disque 1\\a.ogg" << "disque E/Disque 1/a.ogg" << 0;
    QTest::newRow("fixed drive unchanged") << "F:\\Musique\\b.mp3" << "disque F/Musique/b.mp3" << 0;
    QTest::newRow("lower-case letter") << "f:\\c.mp3" << "disque F/c.mp3" << 0;
    // Both failures differ by cause: E: is in the drive table but its folder is absent, whereas Z:
    // below is not in the table.
    QTest::newRow("no disc") << "[CD]\\a.ogg" << "" << int(DisqueNonPret);
    QTest::newRow("no such drive") << "Z:\\a.ogg" << "" << int(PeripheriqueIndisponible);
  }
  void pathsReachThePlayerAsNativePaths() {
    QFETCH(QString, stocke);
    QFETCH(QString, relatif);
    QFETCH(int, echec);
    // Rows that expect a failure leave the folder out, which is what makes the "no disc" row fail.
    if (!relatif.isEmpty()) QDir().mkpath(lecteurE);
    ServiceLecteurs fso(dossier->Chemin());
    try {
      // If nothing is thrown for a failure row, this fails too: relatif is empty, so the program
      // folder alone would be expected.
      QCOMPARE(CheminPourPlayer(fso, CheminReel(stocke, "E:")), dossier->Chemin() + relatif);
      QCOMPARE(echec, 0);
    } catch (const ErreurES& erreur) {
      // A row that should succeed has echec 0 and so fails here, with the number of the error as
      // the value seen.
      QCOMPARE(erreur.Numero, echec);
    }
  }

  void trackArrivesAsOneUnchangedArgument() {
    QDir().mkpath(lecteurE);
    Demarrer(Morceaux({{"Piège", "[CD]\\Dossier\\ é \"q\" $(touch x); fin.mp3", 10, "A", "MP3"}}));
    UtilisateurScripte utilisateur;
    QVERIFY(EcouterTitre(*etat, utilisateur, "[CD]\\Dossier\\" + NomPiege));
    // One run with one argument: blanks, quotes and the semicolon have neither split nor changed
    // the path.
    QCOMPARE(Appels(1), QList<QStringList>{{lecteurE + "/Dossier/" + NomPiege}});
    // The raw record starts with the working directory, which Appels removes; it must be the
    // program folder.
    QCOMPARE(player->Appels().first().first(), QDir(dossier->Chemin()).absolutePath());
    QVERIFY(utilisateur.Demandes.isEmpty());
    // Had a shell read the name, its touch command would have left a file x in the directory it
    // ran in, so the likely ones are searched.
    for (const QString& ou : {dossier->Chemin(), QFileInfo(player->Chemin()).path(), QDir::currentPath()})
      QVERIFY2(!QFile::exists(QDir(ou).filePath("x")), qPrintable(ou));
  }

  void noPlayerPlaysNothing() {
    Demarrer(Morceaux({{"a", "F:\\a.mp3", 10, "A", "MP3"}}));
    etat->PlayerCourant = 0;
    UtilisateurScripte utilisateur;
    QVERIFY(!EcouterTitre(*etat, utilisateur, "F:\\a.mp3"));
    QVERIFY(!EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(1)));
    // Without a current player the action ends before the playlist is written, and no box is
    // shown.
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    QVERIFY(utilisateur.Demandes.isEmpty());
  }

  // The players window opens on each attempt until the player is usable or gone.
  void missingPlayerIsCorrected_data() {
    QTest::addColumn<QString>("correction");
    QTest::addColumn<bool>("joue");
    QTest::addColumn<int>("ouvertures");
    QTest::newRow("fixed") << "fixed" << true << 1;
    QTest::newRow("removed") << "removed" << false << 1;
    QTest::newRow("left missing, then fixed") << "twice" << true << 2;
    QTest::newRow("window closed without a choice") << "refused" << false << 1;
  }
  void missingPlayerIsCorrected() {
    QFETCH(QString, correction);
    QFETCH(bool, joue);
    QFETCH(int, ouvertures);
    Demarrer(Morceaux({{"a", "F:\\a.mp3", 10, "A", "MP3"}}));
    // Both actions must handle a missing player alike, so each correction is tried on the single
    // track and then on the whole list.
    for (bool tous : {false, true}) {
      // Removes what an earlier turn or test step could have left, so the existence check at the
      // end concerns this turn alone.
      QFile::remove(dossier->Fichier("Tunevault.m3u"));
      ChoisirPlayer(dossier->Chemin() + "absent/player");
      UtilisateurScripte utilisateur;
      utilisateur.CorrectionPlayer = [&] {
        // CorrectionsPlayer already counts the opening in progress. For "twice" the first one
        // returns true with the path still wrong, so the window opens again, and the second one
        // repairs it.
        if (correction == "fixed" || (correction == "twice" && utilisateur.CorrectionsPlayer == 2))
          ChoisirPlayer(player->Chemin());
        // The answer is still true, but with no current player left the new attempt plays nothing
        // and asks nothing more.
        if (correction == "removed") etat->PlayerCourant = 0;
        return correction != "refused";
      };
      const bool lance = tous ? EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(1))
                              : EcouterTitre(*etat, utilisateur, "F:\\a.mp3");
      QCOMPARE(lance, joue);
      QCOMPARE(utilisateur.CorrectionsPlayer, ouvertures);
      // The playlist is written only once the player is usable: a refused or removed player leaves
      // no file, and neither does the single track.
      QCOMPARE(QFile::exists(dossier->Fichier("Tunevault.m3u")), tous && joue);
    }
    // Sorted: the playlist's path comes first.
    if (joue) QCOMPARE(Appels(2), (QList<QStringList>{{dossier->Fichier("Tunevault.m3u")}, {lecteurF + "/a.mp3"}}));
  }

  void emptyPlayerPathIsMissing() {
    Demarrer(Morceaux({{"a", "F:\\a.mp3", 10, "A", "MP3"}}));
    // PlayerCourant stays 1, so this is a chosen player without a path, which opens the
    // correction, and not the absence of a player, which ends silently.
    etat->CheminPlayerCourant.clear();
    UtilisateurScripte utilisateur;
    utilisateur.CorrectionPlayer = [] { return false; };
    QVERIFY(!EcouterTitre(*etat, utilisateur, "F:\\a.mp3"));
    QCOMPARE(utilisateur.CorrectionsPlayer, 1);
    // Where nobody is asked, nothing is corrected.
    struct Muet : Utilisateur {
      bool Question(const QString&, const QString&, SorteQuestion) override { return false; }
      bool ErreurReessayer(const QString&, const QString&) override { return false; }
      ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override { return {}; }
      void Progression(const QString&, int) override {}
    } muet;
    // Muet does not override the player correction, so the answer of the base class applies, and
    // it must end the action without a loop.
    QVERIFY(!EcouterTitre(*etat, muet, "F:\\a.mp3"));
  }

  void noDiscShowsTheDriveFailureAndRetryPlays() {
    Demarrer(Morceaux({{"a", "[CD]\\a.ogg", 10, "A", "OGG"}}));
    UtilisateurAgissant utilisateur;
    // Two retries make three attempts: the first fails with no disc, the second fails and the disc
    // goes in during its box, the third plays.
    utilisateur.Erreurs = {true, true};
    // The disc goes in while the second box is shown.
    utilisateur.AvantErreur = [&] {
      // The callback runs before its own box is recorded, so a size of 1 means that the second box
      // is coming up.
      if (utilisateur.Demandes.size() == 1) QDir().mkpath(lecteurE);
    };
    QVERIFY(EcouterTitre(*etat, utilisateur, "[CD]\\a.ogg"));
    QCOMPARE(utilisateur.Demandes, QStringList(2, "Erreur ! | Disque non prêt"));
    QCOMPARE(Appels(1), QList<QStringList>{{lecteurE + "/a.ogg"}});
  }

  void cancelledDriveFailureEndsTheAction() {
    // Z: is not in the drive table, so the failure is an unavailable device and not a missing
    // disc.
    Demarrer(Morceaux({{"a", "Z:\\a.ogg", 10, "A", "OGG"}}));
    UtilisateurScripte utilisateur;
    // A single refusal: a second box would add another text to Demandes and fail the comparison.
    utilisateur.Erreurs = {false};
    QVERIFY(!EcouterTitre(*etat, utilisateur, "Z:\\a.ogg"));
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Périphérique non disponible"});
  }

  void playerThatCannotStartAsksToRetry() {
    Demarrer(Morceaux({{"a", "F:\\a.mp3", 10, "A", "MP3"}}));
    // The file exists but cannot be run, which leads to the Retry box and not to the players
    // window.
    ChoisirPlayer(dossier->CreerFichier("pas un programme", "rien"));
    UtilisateurScripte utilisateur;
    // Retry then Cancel: the same failure is shown once for each of the two attempts.
    utilisateur.Erreurs = {true, false};
    QVERIFY(!EcouterTitre(*etat, utilisateur, "F:\\a.mp3"));
    QCOMPARE(utilisateur.Demandes, QStringList(2, "Erreur ! | Permission refusée"));
  }

  void playlistFollowsTheListOrderByteForByte_data() {
    QTest::addColumn<int>("tri");
    QTest::addColumn<QByteArray>("attendu");
    // <E> and <F> stand for the drives' folders.
    QTest::newRow("by size") << 3 << QByteArray("<E>/b é.ogg\r\n<F>/Musique/c.mp3\r\n<E>/Disque 1/a.mp3\r\n");
    // The stored paths are what is sorted, so [CD] comes before F:. Case does not count: in byte
    // order the D of "Disque 1" would come before the b of "b é.ogg".
    QTest::newRow("by path") << 2 << QByteArray("<E>/b é.ogg\r\n<E>/Disque 1/a.mp3\r\n<F>/Musique/c.mp3\r\n");
    // The titles give Autre, Milieu, Zèbre, an order that differs from the two others, so a sort
    // that was ignored would show.
    QTest::newRow("by title") << 1 << QByteArray("<F>/Musique/c.mp3\r\n<E>/b é.ogg\r\n<E>/Disque 1/a.mp3\r\n");
  }
  void playlistFollowsTheListOrderByteForByte() {
    QFETCH(int, tri);
    QFETCH(QByteArray, attendu);
    // The disc must be in, or the two rows stored under [CD] would be left out of the playlist.
    QDir().mkpath(lecteurE);
    Demarrer(Morceaux({{"Zèbre", "[CD]\\Disque 1\\a.mp3", 300, "A", "MP3"},
                       {"Milieu", "[CD]\\b é.ogg", 100, "A", "OGG"},
                       {"Autre", "F:\\Musique\\c.mp3", 200, "B", "MP3"}}));
    // The folders change from run to run, so they are filled in here, in UTF-8 like the file
    // itself.
    attendu.replace("<E>", lecteurE.toUtf8()).replace("<F>", lecteurF.toUtf8());
    UtilisateurScripte utilisateur;
    QVERIFY(EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(tri)));
    QCOMPARE(Playlist(), attendu);
    // The player is started once, on the playlist, and is not given the tracks themselves.
    QCOMPARE(Appels(1), QList<QStringList>{{dossier->Fichier("Tunevault.m3u")}});
  }

  void rowsWithoutANativeFolderAreLeftOut() {
    // The disc is absent and Z: is unknown, so of the three rows only the one on F: has a native
    // folder.
    Demarrer(Morceaux({{"a", "[CD]\\a.mp3", 1, "A", "MP3"},
                       {"b", "F:\\b.mp3", 2, "A", "MP3"},
                       {"c", "Z:\\c.mp3", 3, "A", "MP3"}}));
    UtilisateurScripte utilisateur;
    // The writer is called directly, without a player; its result counts the lines written, 1, and
    // not the 3 rows read.
    QCOMPARE(EcrirePlaylist(*etat->Fso, *etat->BaseCatalogue, Requete(3), "E:", dossier->Fichier("Tunevault.m3u")), 1);
    QCOMPARE(Playlist(), (lecteurF + "/b.mp3\r\n").toUtf8());
  }

  // No row left: the drive's failure; Cancel keeps the old playlist, Retry maps again.
  void noRowLeftShowsTheDriveFailure() {
    Demarrer(Morceaux({{"a", "[CD]\\a.mp3", 1, "A", "MP3"}, {"b", "[CD]\\b.mp3", 2, "A", "MP3"}}));
    // An earlier playlist with known content, to show that a failed attempt leaves it alone.
    dossier->CreerFichier("Tunevault.m3u", "ancienne\r\n");
    UtilisateurAgissant utilisateur;
    utilisateur.Erreurs = {false};
    QVERIFY(!EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(3)));
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Disque non prêt"});
    // The new playlist had no line to hold, so the old file is still there byte for byte.
    QCOMPARE(Playlist(), QByteArray("ancienne\r\n"));

    utilisateur.Erreurs = {true};
    // The disc goes in while the box is shown; the retry must map the paths again and cannot reuse
    // the first failure.
    utilisateur.AvantErreur = [&] { QDir().mkpath(lecteurE); };
    QVERIFY(EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(3)));
    QCOMPARE(Playlist(), (lecteurE + "/a.mp3\r\n" + lecteurE + "/b.mp3\r\n").toUtf8());
    // Exactly one run is expected over both actions, so the cancelled one started no player.
    QCOMPARE(Appels(1), QList<QStringList>{{dossier->Fichier("Tunevault.m3u")}});
  }

  void playlistThatCannotBeWrittenAsksToRetry() {
    Demarrer(Morceaux({{"b", "F:\\b.mp3", 2, "A", "MP3"}}));
    // A folder where the playlist should go: no file can replace it.
    dossier->CreerDossier("Tunevault.m3u");
    UtilisateurAgissant utilisateur;
    // The folder is still in place at the retry, so the second attempt fails like the first and
    // the box is cancelled.
    utilisateur.Erreurs = {true, false};
    QVERIFY(!EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(3)));
    QCOMPARE(utilisateur.Demandes, QStringList(2, "Erreur ! | Permission refusée"));
    // The failed replacement must not have removed or changed what stood at the playlist's place.
    QVERIFY(QFileInfo(dossier->Fichier("Tunevault.m3u")).isDir());

    utilisateur.Erreurs = {true};
    // Frees the name while the box is shown, so the retry can put the playlist there.
    utilisateur.AvantErreur = [&] { QDir(dossier->Fichier("Tunevault.m3u")).removeRecursively(); };
    QVERIFY(EcouterTous(*etat, utilisateur, *etat->BaseCatalogue, Requete(3)));
    QCOMPARE(Playlist(), (lecteurF + "/b.mp3\r\n").toUtf8());
    QCOMPARE(Appels(1), QList<QStringList>{{dossier->Fichier("Tunevault.m3u")}});
  }

  void trackInformationInDriveForm() {
    Demarrer(Morceaux({{"Titre é", "[CD]\\Album\\a.mp3", 1572864, "Mon CD", "MP3"}}));
    // The only row of a new catalogue has rowid 1.
    const std::optional<InfosTitre> infos = LireInfosTitre(*etat, *etat->BaseCatalogue, 1);
    QVERIFY(infos);
    QCOMPARE(infos->Nom, QString("Titre é"));
    // [CD] becomes the current drive, E:, although no disc is in: showing the information needs no
    // native folder.
    QCOMPARE(infos->Chemin, QString("E:\\Album\\a.mp3"));
    // The size is 1.5 times 1048576 bytes. The expected text comes from the formatting function
    // itself, so this checks that it is used, not how it writes numbers.
    QCOMPARE(infos->TexteTaille, FormaterTaille(1572864));
    // Reading the information also leaves the size text in Etat, a side effect this line holds in
    // place.
    QCOMPARE(etat->TexteTaille, infos->TexteTaille);
    QCOMPARE(infos->Compilation, QString("Mon CD"));
    // A rowid that no row has gives nothing and does not throw.
    QVERIFY(!LireInfosTitre(*etat, *etat->BaseCatalogue, 99));
  }

  // The properties come from the side table, found by CD name and path as stored, compared
  // byte for byte; a row without properties has them unknown.
  void trackInformationHasItsProperties() {
    Demarrer(Morceaux({{"a", "[CD]\\Album\\a.mp3", 10, "Mon CD", "MP3"}, {"b", "[CD]\\b.mp3", 10, "Mon CD", "MP3"},
                       {"c", "[CD]\\c.mp3", 10, "Mon CD", "MP3"}}));
    const ProprietesAudio audio = Proprietes(205000, 192, 44100, 2);
    PoserProprietes(*etat->BaseCatalogue, "Mon CD", "[CD]\\Album\\a.mp3", audio);
    // Differs from the row's CD name only in case, so these properties must not be found for row
    // 2.
    PoserProprietes(*etat->BaseCatalogue, "MON CD", "[CD]\\b.mp3", audio);
    QCOMPARE(LireInfosTitre(*etat, *etat->BaseCatalogue, 1)->Proprietes, audio);
    QCOMPARE(LireInfosTitre(*etat, *etat->BaseCatalogue, 2)->Proprietes, ProprietesAudio());
    // Row 3 has no entry at all and must look the same as row 2, whose entry does not match.
    QCOMPARE(LireInfosTitre(*etat, *etat->BaseCatalogue, 3)->Proprietes, ProprietesAudio());
  }

  // An older catalogue opened read only may have no side table: the properties are unknown.
  void trackInformationWithoutSideTable() {
    Demarrer(Morceaux({{"a", "[CD]\\a.mp3", 10, "Mon CD", "MP3"}}));
    // Dropped after OuvrirBase, so opening the catalogue has no chance to create the table again.
    etat->BaseCatalogue->Executer("DROP TABLE ProprietesAudio");
    const std::optional<InfosTitre> infos = LireInfosTitre(*etat, *etat->BaseCatalogue, 1);
    // The row is still returned: a missing side table costs the properties only and is not
    // reported as an error.
    QVERIFY(infos);
    QCOMPARE(infos->Proprietes, ProprietesAudio());
  }
};

// Runs on QCoreApplication, so no display is needed, and no widget can be created in these tests.
// The moc file is included because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestEcoute)
#include "test_ecoute.moc"
