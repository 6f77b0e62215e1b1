/*
 * Checks that a track list is written to a file and copied as text with the same rows, order and
 * bytes as the command-line program prints. Requete builds the query for a set of choices and
 * Enregistrer runs the export, with a scripted user who answers the error boxes and records them.
 * Further tests change the catalogue under a loaded list, or make the disk refuse the file, and
 * look at what is left on it. Some of these need root to mount a small file system and are skipped
 * without it.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "core/requeteliste.h"
#include "mainwindow/exportliste.h"
#include "platform/lecteurs/erreures.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// Scripted answers, with something done to the disk before each Retry.
class UtilisateurReparant : public UtilisateurScripte {
 public:
  // Does the repair that lets the next attempt succeed; when empty, the answers are only played
  // back.
  std::function<void()> AvantReessai;
  bool ErreurReessayer(const QString& texte, const QString& titre) override {
    // The base class records the question and takes the next scripted answer. The repair comes
    // before the return, because the export tries again as soon as it gets a yes.
    const bool reponse = UtilisateurScripte::ErreurReessayer(texte, titre);
    if (reponse && AvantReessai) AvantReessai();
    return reponse;
  }
};

}  // namespace

class TestExportListe : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;

  // The query the window would run for these choices, every known format shown.
  RequeteListe Requete(const QString& cd, int tri, bool chemin, bool nomCD) {
    ChoixListe choix;
    // Row 0 stands for the whole catalogue; another row makes the name count.
    choix.LigneCD = cd.isEmpty() ? 0 : 1;
    choix.NomCD = cd;
    choix.Tri = tri;
    choix.Chemin = chemin;
    choix.NomDuCD = nomCD;
    return RequeteListeCatalogue(*etat->BaseCatalogue, choix, etat->Formats);
  }

  bool Enregistrer(const RequeteListe& requete, const QString& fichier, Utilisateur& utilisateur) {
    // The displayed field tells whether the rows are paths, and only paths have their "[CD]"
    // replaced by the drive.
    return EnregistrerListe(*etat->BaseCatalogue, requete, requete.ChampAffiche.startsWith("Fichier"), etat->LecteurCD,
                            fichier, utilisateur);
  }

  // Apart from init because a test that fills the catalogue again has to open it again.
  void Ouvrir() {
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    OuvrirBase(*etat);
    FormatsParDefaut(etat->Formats);
    // The command lists tracks of every format, so a format left out here would make the two
    // outputs differ.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 1;
    etat->LecteurCD = "E:";
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // The command takes the first CD-ROM drive, E:, as the window would.
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "fixe"), dossier->LecteurDansDossier('E', "cdrom")});
    // The sizes all differ, so sorting by size has no ties. The titles mix accents, a leading
    // bracket, quotes and shell characters, which have to come through both outputs unchanged.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Morceaux({
        {"Été indien", "[CD]\\Été\\indien.mp3", 3000, "Album A", "MP3"},
        {"abba - Rock me", "[CD]\\abba.mp3", 1000, "Album A", "MP3"},
        {"ZZ Top - ROCK", "C:\\Musique\\zz.ogg", 5000, "Disque B", "OGG"},
        {"[Live] x", "[CD]\\live.wav", 4000, "Album A", "WAV"},
        {"Beatles - Help", "[CD]\\Rock\\help.flac", 2000, "Disque B", "FLAC"},
        {"œuvre \"citée\" ; $(touch x)", "[CD]\\œ.mp3", 1500, "Disque B", "MP3"},
    }));
    Ouvrir();
  }
  void cleanup() {
    // The open catalogue is released before the folder that holds it.
    etat.reset();
    dossier.reset();
  }

  void fileIsWhatTheCommandListsAndTheClipboardTheFile_data() {
    QTest::addColumn<QString>("cd");
    QTest::addColumn<int>("tri");
    QTest::addColumn<bool>("chemin");
    QTest::addColumn<bool>("nomCD");
    QTest::addColumn<QStringList>("arguments");
    // Each row pairs the window's choices with the command's arguments: sort 1 is by title, the
    // command's default, 2 by path and 3 by size.
    QTest::newRow("titles by title") << "" << 1 << false << false << QStringList{};
    QTest::newRow("titles by size") << "" << 3 << false << false << QStringList{"--tri", "taille"};
    QTest::newRow("paths by path") << "" << 2 << true << false << QStringList{"--tri", "chemin", "--chemin"};
    QTest::newRow("paths of one CD by title")
        << "Album A" << 1 << true << false << QStringList{"--cd", "Album A", "--chemin"};
    QTest::newRow("titles with CD names") << "" << 1 << false << true << QStringList{"--nomcd"};
    QTest::newRow("paths with CD names by size")
        << "" << 3 << true << true << QStringList{"--tri", "taille", "--chemin", "--nomcd"};
    QTest::newRow("one CD with its name, by path")
        << "Disque B" << 2 << false << true << QStringList{"--cd", "Disque B", "--tri", "chemin", "--nomcd"};
  }
  void fileIsWhatTheCommandListsAndTheClipboardTheFile() {
    QFETCH(QString, cd);
    QFETCH(int, tri);
    QFETCH(bool, chemin);
    QFETCH(bool, nomCD);
    QFETCH(QStringList, arguments);
    const ExecutionCli commande =
        LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), QStringList{"lister"} + arguments);
    QCOMPARE(commande.Code, 0);
    // Two empty outputs would be equal and prove nothing.
    QVERIFY(!commande.Sortie.isEmpty());

    const RequeteListe requete = Requete(cd, tri, chemin, nomCD);
    UtilisateurScripte utilisateur;
    const QString fichier = dossier->Fichier("Liste.txt");
    QVERIFY(Enregistrer(requete, fichier, utilisateur));
    // An export that succeeds asks the user nothing.
    QVERIFY(utilisateur.Demandes.isEmpty());
    const QByteArray ecrit = Contenu(fichier);
    // The comparison is on raw bytes, so the encoding and the line ends have to agree as well as
    // the texts.
    QCOMPARE(ecrit, commande.Sortie);
    QCOMPARE(CopierListe(*etat->BaseCatalogue, requete, chemin, etat->LecteurCD).toUtf8(), ecrit);
  }

  // A track list read before another program deleted and added rows exports the rows it
  // shows, paths made real as ever; its query gives the catalogue as it is now.
  void aListReadBeforeAChangeExportsItsOwnRows() {
    const RequeteListe requete = Requete("", 2, true, false);
    ModeleMorceaux modele;
    modele.Definir(*etat->BaseCatalogue, requete);
    // The rows must be loaded before the catalogue changes, or the model could pick up some of the
    // new ones.
    modele.AttendreChargement();
    QByteArray montre;
    // The expected bytes come from what the list shows at this point: real paths, each ended by a
    // carriage return and a line feed.
    for (int i = 0; i < modele.Nombre(); ++i) montre += TexteExporte(modele.Texte(i), true, "E:").toUtf8() + "\r\n";
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Morceaux({{"Nouveau", "[CD]\\nouveau.mp3", 10, "Album C", "MP3"}}));
    // The command works as another process on the same file. One track is added and the three of
    // "Disque B" go: 6 + 1 - 3 = 4 rows for a fresh query.
    QCOMPARE(LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), {"supprimer", "Disque B"}).Code, 0);
    QVERIFY(!modele.AJour());

    UtilisateurScripte utilisateur;
    const QString fichier = dossier->Fichier("Liste.txt");
    // Given the model with the query, the export takes the model's rows: still the six read before
    // the change.
    QVERIFY(EnregistrerListe(*etat->BaseCatalogue, {requete, &modele}, true, "E:", fichier, utilisateur));
    QCOMPARE(Contenu(fichier), montre);
    QCOMPARE(montre.count("\r\n"), 6);
    QCOMPARE(CopierListe(*etat->BaseCatalogue, {requete, &modele}, true, "E:").toUtf8(), montre);
    const ExecutionCli commande =
        LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), {"lister", "--tri", "chemin", "--chemin"});
    // Given the query alone, it reads the catalogue again and agrees with the command.
    QCOMPARE(CopierListe(*etat->BaseCatalogue, requete, true, "E:").toUtf8(), commande.Sortie);
    QCOMPARE(commande.Sortie.count("\r\n"), 4);
  }

  void titlesStayAsTheyArePathsAreMadeReal() {
    UtilisateurScripte utilisateur;
    const QString fichier = dossier->Fichier("Liste.txt");
    QVERIFY(Enregistrer(Requete("Album A", 1, false, false), fichier, utilisateur));
    // The bracket of "[Live] x" stays, as titles are copied without any replacement.
    QCOMPARE(Contenu(fichier), QByteArray("[Live] x\r\nabba - Rock me\r\nÉté indien\r\n"));
    QVERIFY(Enregistrer(Requete("Album A", 1, true, false), fichier, utilisateur));
    // The same three tracks in the same order: the sort is still by title although paths are
    // shown.
    QCOMPARE(Contenu(fichier), QByteArray("E:\\live.wav\r\nE:\\abba.mp3\r\nE:\\Été\\indien.mp3\r\n"));
  }

  void emptyListWritesAnEmptyFile() {
    ChoixListe choix;
    choix.LigneCD = 1;
    choix.NomCD = "Aucun tel CD";
    const RequeteListe requete = RequeteListeCatalogue(*etat->BaseCatalogue, choix, etat->Formats);
    UtilisateurScripte utilisateur;
    // The file already has content, which an export without rows must still clear.
    const QString fichier = dossier->CreerFichier("Liste.txt", "ancien\r\n");
    QVERIFY(Enregistrer(requete, fichier, utilisateur));
    QCOMPARE(Contenu(fichier), QByteArray());
    QCOMPARE(CopierListe(*etat->BaseCatalogue, requete, false, "E:"), QString());
  }

  // A folder that cannot be written, or is missing: the error box with the drive service's
  // description; Cancel leaves the old file (or none), Retry once it can be written writes it all.
  void aFailedOpenLeavesTheOldFile_data() {
    QTest::addColumn<bool>("manquant");
    QTest::addColumn<bool>("ancien");
    QTest::addColumn<bool>("reessayer");
    // An old file appears only in cases where the folder exists, since a missing folder cannot
    // hold one.
    QTest::newRow("unwritable folder, cancelled") << false << true << false;
    QTest::newRow("unwritable folder, no old file") << false << false << false;
    QTest::newRow("unwritable folder, retried once writable") << false << true << true;
    QTest::newRow("missing folder, cancelled") << true << false << false;
    QTest::newRow("missing folder, retried once made") << true << false << true;
  }
  void aFailedOpenLeavesTheOldFile() {
    QFETCH(bool, manquant);
    QFETCH(bool, ancien);
    QFETCH(bool, reessayer);
    const QString sortie = dossier->Chemin() + "sortie";
    const QString fichier = sortie + "/Liste.txt";
    const QByteArray vieux = "ancienne liste\r\n";
    std::unique_ptr<MontageTmpfs> montage;
    if (!manquant) {
      QDir().mkpath(sortie);
      if (ancien) EcrireFichier(fichier, vieux);
      if (geteuid() == 0) {
        // Root writes anywhere: only a read-only medium refuses it.
        montage = std::make_unique<MontageTmpfs>(sortie, "1m");
        if (!montage->Monte()) QSKIP("no tmpfs could be mounted");
        // The new mount hides what was written in the folder before, so the old file is written
        // again on it, before it turns read-only.
        if (ancien) EcrireFichier(fichier, vieux);
        QVERIFY(montage->LectureSeule());
      } else {
        // The old file itself stays writable; the refusal comes from the folder, where no new file
        // can be created.
        QVERIFY(QFile::setPermissions(sortie, QFile::ReadOwner | QFile::ExeOwner));
      }
    }
    UtilisateurReparant utilisateur;
    // One answer is enough: Retry comes after a repair and must succeed, Cancel ends the export.
    utilisateur.Erreurs = reessayer ? QList<bool>{true} : QList<bool>{false};
    // Undoes whichever obstacle was set up: creates the folder, makes the mount writable or gives
    // the write permission back.
    utilisateur.AvantReessai = [&] {
      if (manquant) QDir().mkpath(sortie);
      else if (montage) QProcess::execute("mount", {"-o", "remount,rw", sortie});
      else QFile::setPermissions(sortie, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const bool ecrit = Enregistrer(Requete("", 1, false, false), fichier, utilisateur);
    const QString description = DescriptionErreurES(manquant ? CheminIntrouvable : PermissionRefusee);
    // Exactly one box in both cases: the retried export must not complain a second time.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | " + description});
    QCOMPARE(ecrit, reessayer);
    // Six line ends, one for each track of the catalogue: the retry writes the list from its
    // start.
    if (reessayer) QCOMPARE(Contenu(fichier).count("\r\n"), 6);
    else if (ancien) QCOMPARE(Contenu(fichier), vieux);
    else QVERIFY(!QFile::exists(fichier));
    // Gives the write permission back so that the folder can be emptied when the test ends.
    if (!montage) QFile::setPermissions(sortie, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // A disk that fills up while the list is written: the old file stays whole and nothing of
  // the new one is left beside it.
  void aWriteFailureLeavesTheOldFileWhole() {
    QList<Morceau> lignes;
    // A line has at least 44 characters and its two line-end bytes, so 3000 of them exceed 138000
    // bytes, far more than the 32k the small disk holds.
    for (int i = 0; i < 3000; ++i)
      lignes << NouveauMorceau(QString("Artiste %1 - un titre assez long pour remplir").arg(i),
                               QString("[CD]\\%1.mp3").arg(i), i, "Gros", "MP3");
    // Closes the catalogue before it is filled again; Ouvrir then opens it with the new rows.
    etat.reset();
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), lignes);
    Ouvrir();
    const QString sortie = dossier->CreerDossier("petit");
    MontageTmpfs montage(sortie, "32k");
    if (!montage.Monte()) QSKIP("no tmpfs could be mounted (needs root)");
    const QString fichier = sortie + "/Liste.txt";
    const QByteArray vieux = "ancienne liste\r\n";
    EcrireFichier(fichier, vieux);
    UtilisateurScripte utilisateur;
    // Retry, then Cancel. Nothing frees any room in between, so the second attempt fails like the
    // first and the same box comes twice.
    utilisateur.Erreurs = {true, false};
    QVERIFY(!Enregistrer(Requete("Gros", 1, false, false), fichier, utilisateur));
    const QString erreur = "Erreur ! | " + DescriptionErreurES(ErreurAccesChemin);
    QCOMPARE(utilisateur.Demandes, QStringList({erreur, erreur}));
    QCOMPARE(Contenu(fichier), vieux);
    // Hidden and system entries are listed too, so that a leftover temporary file would show
    // whatever its name.
    QCOMPARE(QDir(sortie).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Liste.txt"});
  }
};

QTEST_GUILESS_MAIN(TestExportListe)
#include "test_exportliste.moc"
