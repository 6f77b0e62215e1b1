/*
 * Runs the analysis of a new CD end to end on a temporary program folder, where a plain directory
 * stands for drive G:. A case creates files there, fills a catalogue through Ouvrir, then runs
 * Analyser with a scripted user and a Receveur that records the tracks handed over. The checks
 * then compare those records, the summary text and the counters left in the state. Files must
 * exist before Analyser runs, and Ouvrir must come before any change to the state, since it builds
 * a new one.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "compare/analysecd.h"
#include "compare/requetesanalyse.h"
#include "core/catalogue.h"
#include "core/demarrage.h"
#include "core/morceau.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "scan/cataloguercd.h"
#include "scan/listerfichiers.h"
#include "tags/liretitre.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/etattest.h"
#include "testsupport/octets.h"
#include "testsupport/referenceffprobe.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// A file of `taille` zero bytes, sparse when large: no tag, so its title is its name.
void FichierDeTaille(const QString& chemin, qint64 taille) {
  // The open below has no O_CREAT, so the file must already exist, along with its folders for a
  // name such as "b/intro.mp3". Then ftruncate extends it with zero bytes without writing them,
  // which keeps a 5 GiB file cheap.
  EcrireFichier(chemin);
  const int descripteur = ::open(QFile::encodeName(chemin).constData(), O_WRONLY);
  QVERIFY(descripteur >= 0);
  QCOMPARE(::ftruncate(descripteur, taille), 0);
  ::close(descripteur);
}

// An MP3 file with an ID3v2.3 tag holding a title and an artist.
QByteArray Mp3Id3v2(const QByteArray& titre, const QByteArray& artiste) {
  // A frame is its four-letter name, the content size on four big-endian bytes, two flag bytes and
  // the content. The content's leading zero byte declares Latin-1 text and counts in the size: a
  // 3-letter artist gives 4.
  auto trame = [](const char* nom, const QByteArray& texte) {
    const QByteArray contenu = '\0' + texte;
    return QByteArray(nom) + Be(uint64_t(contenu.size()), 4) + QByteArray(2, '\0') + contenu;
  };
  const QByteArray trames = trame("TIT2", titre) + trame("TPE1", artiste);
  // The length is passed explicitly because the header holds zero bytes, at which a plain C string
  // would stop. The tag size is written sync-safe, seven bits per byte, and leaves out the ten
  // header bytes.
  return QByteArray("ID3\x03\x00\x00", 6) + SyncSafe(uint32_t(trames.size())) + trames + QByteArray(200, '\0');
}

// Every track the engine handed over, in order.
struct Receveur : ReceveurAnalyse {
  // Entry i of Statuts (search mode) or of Decisions (copy mode) belongs to track i here. A run
  // fills only one of those two lists, so a check must read the one of its mode.
  QList<MorceauAnalyse> Morceaux;
  QList<StatutMorceau> Statuts;
  QList<DecisionCopie> Decisions;
  void MorceauRecherche(const MorceauAnalyse& morceau, StatutMorceau statut) override {
    Morceaux << morceau;
    Statuts << statut;
  }
  void MorceauCopie(const MorceauAnalyse& morceau, DecisionCopie decision) override {
    Morceaux << morceau;
    Decisions << decision;
  }
  QStringList Chemins() const {
    QStringList chemins;
    for (const MorceauAnalyse& m : Morceaux) chemins << m.Chemin;
    return chemins;
  }
};

// The scripted user, which may act before an error box is answered.
class Utilisateur2 : public UtilisateurScripte {
 public:
  // Runs while the analysis waits for the answer to its error box, so a test can repair the cause
  // before Retry is returned. Left empty, it does nothing.
  std::function<void()> AvantErreur;
  bool ErreurReessayer(const QString& texte, const QString& titre) override {
    if (AvantErreur) AvantErreur();
    return UtilisateurScripte::ErreurReessayer(texte, titre);
  }
};

// The distinct percentages shown after a text, in order.
QList<int> PourcentagesDe(const QStringList& progressions, const QString& debut) {
  // A text such as "debut 33%" loses the start and its space, then the last character, which
  // leaves 33. The bare text without a percentage is skipped. Only a repeat of the previous value
  // is dropped, so a percentage that went backwards would still show in the result.
  QList<int> pourcentages;
  for (const QString& texte : progressions) {
    if (!texte.startsWith(debut + ' ')) continue;
    const int p = texte.mid(debut.size() + 1).chopped(1).toInt();
    if (pourcentages.isEmpty() || pourcentages.last() != p) pourcentages << p;
  }
  return pourcentages;
}

// The decisions as letters: C ticked, F format, T text filter, K catalogued, R repeated.
QString Lettres(const QList<DecisionCopie>& decisions) {
  QString lettres;
  // The letter is picked by the decision's numeric value, so this string must follow the order of
  // the DecisionCopie enumerators.
  for (DecisionCopie d : decisions) lettres += QString("CFTKR")[int(d)];
  return lettres;
}

// What the catalogue holds for the copy cases, a user extension "T" row included.
const QList<Morceau> CatalogueCopie = Morceaux({
    {"Connu", "[CD]\\x\\Connu.mp3", 7, "VIEUX", "MP3"},
    {"Proche", "[CD]\\x\\Proche.mp3", 9, "VIEUX", "MP3"},
    {"Même", "[CD]\\y\\Même.mid", 10, "VIEUX", "MID"},
    {"Solo", "[CD]\\pop\\Solo.mp3", 5, "VIEUX", "MP3"},
    {"Même", "[CD]\\t\\Même.t", 10, "VIEUX", "T"},
});

}  // namespace

// Drives AnalyserCD through data-driven cases. Qt Test calls init and cleanup around each data
// row, so every row starts with an empty drive G: and without a state until it calls Ouvrir.
class TestAnalyseCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Declared after the folder, so it is destroyed first: the state holds the catalogue open inside
  // that folder. The cleanup function resets the two in the same order.
  std::unique_ptr<Etat> etat;
  QString dossierG;
  QStringList lignesAvant;

  // The rows are written before the state opens the catalogue. The snapshot for VerifierRienEcrit
  // is read back after opening, so it shows the rows as the analysis will find them and not as the
  // test passed them in.
  void Ouvrir(const QList<Morceau>& catalogue) {
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), catalogue);
    etat = EtatDansDossier(dossier->Chemin());
    OuvrirPourCopie(*etat);
    lignesAvant = LignesCatalogue(*etat->BaseCatalogue);
    etat->LecteurCD = "G:";
  }
  void Fichier(const QString& relatif, qint64 taille = 10) { FichierDeTaille(dossierG + "/" + relatif, taille); }

  // Clears Abandon before the run, so a value of 1 seen afterwards was set during it.
  QString Analyser(int mode, Utilisateur& utilisateur, Receveur& receveur) {
    etat->ModeAnalyse = mode;
    etat->Abandon = 0;
    return AnalyserCD(*etat, utilisateur, receveur);
  }

  // Nothing of an analysis stays: the catalogue's rows and the list file.
  void VerifierRienEcrit() {
    // Depends on the snapshot taken by Ouvrir, and on the table being back in place when a test
    // has moved it.
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue), lignesAvant);
    QVERIFY(!QFile::exists(CheminFichierListe(*etat)));
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierG = dossier->CreerDossier("source_g");
    // The folder given for H: is not created, which makes that drive not ready. The driveNotReady
    // test builds its path from the same expression and creates it later.
    dossier->EcrireLecteurs({"G: cdrom " + dossierG, "H: fixe " + dossier->Chemin() + "absent_h"});
  }
  void cleanup() {
    etat.reset();
    dossier.reset();
  }

  void statusAgainstTheCatalogue_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<QString>("titreCatalogue");
    QTest::addColumn<qint64>("tailleCatalogue");
    QTest::addColumn<QString>("typeCatalogue");
    // The number is the StatutMorceau value: 0 for a new title, 1 for a title known with another
    // size, 2 for title and size both known.
    QTest::addColumn<int>("statut");
    const qint64 cinqGio = qint64(5) << 30;
    // The title made from a file name gets a capital first letter, so "chanson.mp3" meets the row
    // "Chanson".
    QTest::newRow("same title and size") << "chanson.mp3" << qint64(5) << "Chanson" << qint64(5) << "MP3" << 2;
    QTest::newRow("one byte longer") << "chanson.mp3" << qint64(6) << "Chanson" << qint64(5) << "MP3" << 1;
    QTest::newRow("case only") << "chanson.mp3" << qint64(5) << "CHANSON" << qint64(5) << "MP3" << 2;
    QTest::newRow("ÉTÉ known as Été") << "été.mp3" << qint64(5) << "ÉTÉ" << qint64(5) << "MP3" << 2;
    QTest::newRow("Été known") << "été.mp3" << qint64(5) << "Été" << qint64(5) << "MP3" << 2;
    // The lookup ignores letter case, even on accented letters, but keeps accents apart. The sort
    // order of the tracks differs there: it takes "ete" and "été" as equal and needs the path to
    // separate them.
    QTest::newRow("Ete is new beside Été") << "ete.mp3" << qint64(5) << "Été" << qint64(5) << "MP3" << 0;
    // The lookup matches title and type together, so the same title and size under WAV leave the
    // MP3 file new.
    QTest::newRow("another type") << "chanson.mp3" << qint64(5) << "Chanson" << qint64(5) << "WAV" << 0;
    QTest::newRow("MP3 with P3 known") << "chanson.mp3" << qint64(5) << "Chanson" << qint64(5) << "MP3" << 2;
    QTest::newRow("user type T is a type") << "chanson.t" << qint64(5) << "Chanson" << qint64(5) << "T" << 2;
    QTest::newRow("sparse 5 GiB") << "grand.mp3" << cinqGio << "Grand" << cinqGio << "MP3" << 2;
    QTest::newRow("5 GiB against its 32-bit remainder") << "grand.mp3" << cinqGio << "Grand" << qint64(1) << "MP3" << 1;
    // The size -1 selects the tagged file in the test body, which then works out the catalogue's
    // title and size from that file.
    QTest::newRow("300-character title") << "long.mp3" << qint64(-1) << "" << qint64(-1) << "MP3" << 2;
  }
  void statusAgainstTheCatalogue() {
    QFETCH(QString, fichier);
    QFETCH(qint64, taille);
    QFETCH(QString, titreCatalogue);
    QFETCH(qint64, tailleCatalogue);
    QFETCH(QString, typeCatalogue);
    QFETCH(int, statut);
    const QString natif = dossierG + "/" + fichier;
    if (taille >= 0) {
      FichierDeTaille(natif, taille);
    } else {
      // A tagged title of 306 characters: compared and shown as the catalogue stores it.
      EcrireFichier(natif, Mp3Id3v2(QByteArray(300, 'x'), "Art"));
      // Reads the file as the analysis will, then stores the shortened title in the row. The track
      // is found only if the analysis shortens its own title the same way before the lookup.
      const TitreEtTaille lu = LireTitre("G:\\" + fichier, natif);
      QVERIFY(lu.TitreLu.size() > LongueurMaxChamp);
      titreCatalogue = CouperTitre(lu.TitreLu);
      taille = tailleCatalogue = lu.TailleLue;
    }
    const Morceau ligne = NouveauMorceau(titreCatalogue, "[CD]\\vieux\\" + fichier, tailleCatalogue, "VIEUX", typeCatalogue);
    Ouvrir({ligne});
    // The formats belong to the state that Ouvrir has just built, so they can only be added now.
    // DernierFormat is the index of the last format in use, hence the increment before the write.
    if (QTest::currentDataTag() == QByteArray("MP3 with P3 known")) {
      // "P3" also ends "MP3": the type is still the text after the last dot.
      etat->Formats.ExtFormat[size_t(++etat->Formats.DernierFormat)] = "P3";
    }
    if (typeCatalogue == "T") etat->Formats.ExtFormat[size_t(++etat->Formats.DernierFormat)] = "T";
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QVERIFY(!Analyser(ModeRecherche, utilisateur, receveur).isEmpty());
    QCOMPARE(receveur.Statuts, QList<StatutMorceau>{StatutMorceau(statut)});
    QCOMPARE(receveur.Morceaux[0].Chemin, "G:\\" + fichier);
    QCOMPARE(receveur.Morceaux[0].Taille, taille);
    // The received title must have the stored length, so the long title has to arrive cut to
    // LongueurMaxChamp and not as read from the tag.
    if (statut != 0) QCOMPARE(receveur.Morceaux[0].Titre.size(), qMin(titreCatalogue.size(), LongueurMaxChamp));
    QCOMPARE(etat->AnalyseTerminee, 1);
    VerifierRienEcrit();
  }

  // A title catalogued many times over in sizes of its own: the index of sizes looks the
  // better one to the engine, yet every lookup goes through the index of titles.
  // Each track carries what the title's reading found of its sound, in both modes; a file
  // whose properties cannot be read has them unknown.
  void tracksCarryTheirSoundProperties_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("search") << ModeRecherche;
    QTest::newRow("copy") << ModeCopie;
  }
  void tracksCarryTheirSoundProperties() {
    QFETCH(int, mode);
    const QString wav = dossierG + "/sinus.wav";
    QVERIFY(FabriquerSinus(wav, 2.5, 22050, 1));
    // Ten zero bytes hold no sound, so this track is expected with default properties. Its title
    // sorts after "Sinus", which fixes the two indexes checked below.
    Fichier("vide.mp3", 10);
    Ouvrir({});
    // The expected value comes from LireTitre itself, so the first comparison only proves that the
    // analysis passes the properties on unchanged. Their correctness is checked at the end against
    // ffprobe.
    const ProprietesAudio attendu = LireTitre("G:\\sinus.wav", wav).Proprietes;
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QVERIFY(!Analyser(mode, utilisateur, receveur).isEmpty());
    QCOMPARE(receveur.Chemins(), QStringList({"G:\\sinus.wav", "G:\\vide.mp3"}));
    QCOMPARE(receveur.Morceaux[0].Proprietes, attendu);
    QCOMPARE(receveur.Morceaux[1].Proprietes, ProprietesAudio());
    // Skips only the comparison with ffprobe; the checks above have already run by then.
    if (!attendu.DureeMs) QSKIP("the WAV reader gives no duration yet");
    ComparerAReference(receveur.Morceaux[0].Proprietes, SelonFfprobe(wav));
  }

  void lookupsAreServedByTheTitleIndex_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("title") << QString(SqlTitreConnu);
    QTest::newRow("title and size") << QString(SqlTitreEtTailleConnus);
    QTest::newRow("copy, title") << QString::fromStdString(SqlCatalogueCopie(1, false));
    QTest::newRow("copy, title and size") << QString::fromStdString(SqlCatalogueCopie(2, false));
    QTest::newRow("copy, title, filter") << QString::fromStdString(SqlCatalogueCopie(1, true));
    QTest::newRow("copy, title and size, filter") << QString::fromStdString(SqlCatalogueCopie(2, true));
  }
  void lookupsAreServedByTheTitleIndex() {
    QFETCH(QString, sql);
    QList<Morceau> lignes;
    // Two titles share 400 rows, 200 each, while the sizes run from 1000 to 1399 without a repeat.
    // Once ANALYZE has recorded this, a size seems to select one row and a title 200, which would
    // draw the engine to the index of sizes without the "+" before Taille.
    for (int i = 0; i < 400; ++i)
      lignes << NouveauMorceau(i % 2 ? "Chanson" : "Autre", QString("[CD]\\%1.mp3").arg(i), 1000 + i, "VIEUX", "MP3");
    Ouvrir(lignes);
    etat->BaseCatalogue->Executer("ANALYZE");
    QStringList plan;
    // Column 3 of SQLite's query plan holds the readable description of a step. The parameters
    // stay unbound, as the plan is only described and the lookup is not run.
    for (Requete r(*etat->BaseCatalogue, "EXPLAIN QUERY PLAN " + sql); !r.Fin(); r.Suivant()) plan << r.Texte(3);
    // A single step means one index search answers the lookup, with no second scan beside it.
    QCOMPARE(plan.size(), 1);
    QVERIFY2(plan[0].contains("INDEX ListdonneesNom (Nom=? AND Type=?)"), qPrintable(plan[0]));
  }

  void tracksComeInTitleThenPathOrder_data() {
    QTest::addColumn<QStringList>("fichiers");
    QTest::addColumn<QStringList>("ordre");
    // Comparing paths alone would put "Intro 2.mp3" before "Intro.mp3", since a space sorts before
    // a dot. Comparing titles first puts "Intro" ahead, and its two files are then ordered by
    // folder, a before b.
    QTest::newRow("a title before its longer forms")
        << QStringList{"Introduction.mp3", "Intro 2.mp3", "b/intro.mp3", "a/Intro.mp3"}
        << QStringList{"G:\\a\\Intro.mp3", "G:\\b\\intro.mp3", "G:\\Intro 2.mp3", "G:\\Introduction.mp3"};
    // "Ete" and "Été" are equal in title and in path once accents are ignored, so the exact path
    // decides: e comes before é.
    QTest::newRow("accents beside their letters")
        << QStringList{"f.mp3", "été.mp3", "ete.mp3", "d.mp3"}
        << QStringList{"G:\\d.mp3", "G:\\ete.mp3", "G:\\été.mp3", "G:\\f.mp3"};
    // With ÿ compared as y, both titles are equal and the paths decide: "Hay.mp3" comes before the
    // folder ÿ because h precedes y. Both stay ahead of "Hb".
    QTest::newRow("ÿ in a title and a folder sorts as a letter")
        << QStringList{"ÿ/Haÿ.mp3", "Hay.mp3", "Hb.mp3"}
        << QStringList{"G:\\Hay.mp3", "G:\\ÿ\\Haÿ.mp3", "G:\\Hb.mp3"};
    // The paths under B and b are equal when case is ignored, so the exact comparison puts the
    // capital first. The row needs a file system that tells the two folders apart.
    QTest::newRow("same title, paths differing in case only")
        << QStringList{"B/x.mp3", "a/x.mp3", "b/X.mp3"}
        << QStringList{"G:\\a\\x.mp3", "G:\\B\\x.mp3", "G:\\b\\X.mp3"};
  }
  void tracksComeInTitleThenPathOrder() {
    QFETCH(QStringList, fichiers);
    QFETCH(QStringList, ordre);
    for (const QString& f : fichiers) Fichier(f);
    Ouvrir({});
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QVERIFY(!Analyser(ModeRecherche, utilisateur, receveur).isEmpty());
    QCOMPARE(receveur.Chemins(), ordre);
  }

  void haySurvivesInTitleAndPath() {
    Fichier("ÿ/Haÿ.mp3", 3);
    // The capital Ÿ lies outside Latin-1 while ÿ is its last character, so matching this row takes
    // case folding that goes beyond Latin-1.
    Ouvrir(Morceaux({{"HAŸ", "[CD]\\ÿ\\Haÿ.mp3", 3, "VIEUX", "MP3"}}));
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QVERIFY(!Analyser(ModeRecherche, utilisateur, receveur).isEmpty());
    QCOMPARE(receveur.Morceaux.size(), 1);
    QCOMPARE(receveur.Morceaux[0].Titre, QString("Haÿ"));
    QCOMPARE(receveur.Morceaux[0].Chemin, QString("G:\\ÿ\\Haÿ.mp3"));
    QCOMPARE(receveur.Statuts[0], StatutMorceau::TitreEtTailleConnus);
  }

  void searchSummaryIsExact_data() {
    QTest::addColumn<int>("fichiers");
    QTest::addColumn<QString>("resume");
    // Method 1 counts a track as known by its title alone, method 2 by title and size. With 30
    // files of 10 bytes that gives 18 known and 12 new (120 bytes), then 10 known and 20 new (200
    // bytes).
    QTest::newRow("30 tracks, 18 and 10 known")
        << 30
        << "Analyse terminée.\r\n\nMéthode 1 : 12 nouveaux morceaux (120 Octets) sur 30 - 18 morceaux déjà mémorisés "
           "(180 Octets).\r\nMéthode 2 : 20 nouveaux morceaux (200 Octets) sur 30 - 10 morceaux déjà mémorisés (100 Octets).";
    QTest::newRow("empty drive")
        << 0
        << "Analyse terminée.\r\n\nMéthode 1 : 0 nouveaux morceaux (0 Octets) sur 0 - 0 morceaux déjà mémorisés "
           "(0 Octets).\r\nMéthode 2 : 0 nouveaux morceaux (0 Octets) sur 0 - 0 morceaux déjà mémorisés (0 Octets).";
  }
  void searchSummaryIsExact() {
    QFETCH(int, fichiers);
    QFETCH(QString, resume);
    QList<Morceau> catalogue;
    for (int i = 1; i <= fichiers; ++i) {
      const QString nom = QString("t%1").arg(i, 2, 10, QChar('0'));
      Fichier(nom + ".mp3", 10);
      // 1 to 10 known with their size, 11 to 18 by title only.
      if (i <= 18) catalogue << NouveauMorceau("T" + nom.mid(1), "[CD]\\" + nom + ".mp3", i <= 10 ? 10 : 99, "VIEUX", "MP3");
    }
    Ouvrir(catalogue);
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QCOMPARE(Analyser(ModeRecherche, utilisateur, receveur), resume);
    QCOMPARE(etat->NbMorceaux, qint64(fichiers));
    // A search leaves these size texts empty; a copy analysis fills the first one with the total
    // size found.
    QCOMPARE(etat->TextesTaille, (std::array<QString, 4>{}));
    VerifierRienEcrit();
  }

  void fortyThousandFiles() {
    // The files are spread over 40 folders of 1000. Folder d10 sorts before d2, but the padded
    // numbers make each title unique and the title is compared first, so track 7 is still P00007.
    for (int i = 0; i < 40000; ++i) Fichier(QString("d%1/p%2.mp3").arg(i / 1000).arg(i, 5, 10, QChar('0')), 1);
    Ouvrir(Morceaux({{"P00007", "[CD]\\p.mp3", 1, "VIEUX", "MP3"}}));
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QVERIFY(!Analyser(ModeRecherche, utilisateur, receveur).isEmpty());
    QCOMPARE(etat->NbMorceaux, qint64(40000));
    QCOMPARE(receveur.Morceaux.size(), 40000);
    QCOMPARE(receveur.Morceaux[7].Titre, QString("P00007"));
    QCOMPARE(receveur.Statuts[7], StatutMorceau::TitreEtTailleConnus);
    QCOMPARE(receveur.Morceaux.last().Titre, QString("P39999"));
    QCOMPARE(receveur.Statuts.count(StatutMorceau::Nouveau), qsizetype(39999));
  }

  void copyDecisions_data() {
    QTest::addColumn<int>("ignorer");
    QTest::addColumn<int>("doublons");
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QString>("formatOte");
    QTest::addColumn<QString>("lettres");
    // Tracks in order: Connu, Même (0, mid), Même (a), Même (b), Même (c, 20 bytes), Piste,
    // Proche, Solo (in "rock").
    QTest::newRow("no test") << 0 << 0 << "" << "" << "CCCCCCCC";
    // The catalogue knows "Même" as MID and T only, so the MID file is refused while the three MP3
    // files of that title stay ticked.
    QTest::newRow("ignore known titles") << 1 << 0 << "" << "" << "KKCCCCKK";
    // Proche has 8 bytes here and 9 in the catalogue, so it is ticked again once the size counts.
    QTest::newRow("ignore known titles and sizes") << 2 << 0 << "" << "" << "KKCCCCCK";
    // Repeats are judged without regard to type: the MID file takes the title "Même" and the three
    // MP3 files after it are refused.
    QTest::newRow("first of a title") << 0 << 1 << "" << "" << "CCRRRCCC";
    // The file in folder c has 20 bytes against 10 for the others, so it is the first of its title
    // and size.
    QTest::newRow("first of a title and size") << 0 << 2 << "" << "" << "CCRRCCCC";
    // A track refused for its format does not claim its title, so the MP3 in folder a becomes the
    // first "Même" and only b and c are repeats.
    QTest::newRow("deselected format hides no later one") << 0 << 1 << "" << "MID" << "CFCRRFCC";
    // The same holds for a track refused as catalogued: "Même" in MID is known, and the MP3 in
    // folder a takes the title.
    QTest::newRow("known track hides no later one") << 1 << 1 << "" << "" << "KKCRRCKK";
    QTest::newRow("filter ROCK") << 0 << 0 << "ROCK" << "" << "TTTTTTTC";
    // Solo is in the catalogue, but under "pop". The catalogue test only counts rows that hold the
    // filter text too, so the track stays ticked.
    QTest::newRow("filter ROCK, catalogue rows without rock") << 1 << 0 << "ROCK" << "" << "TTTTTTTC";
    QTest::newRow("filter * is plain text") << 0 << 0 << "*" << "" << "TTTTTTTT";
    // Only the path in folder b contains this text. The earlier "Même" files are refused by the
    // filter and do not make this one a repeat.
    QTest::newRow("filtered track hides no later one") << 0 << 1 << "\\B\\" << "" << "TTTCTTTT";
  }
  void copyDecisions() {
    QFETCH(int, ignorer);
    QFETCH(int, doublons);
    QFETCH(QString, filtre);
    QFETCH(QString, formatOte);
    QFETCH(QString, lettres);
    Fichier("Connu.mp3", 7);
    Fichier("0/Même.mid", 10);
    Fichier("a/Même.mp3", 10);
    Fichier("b/Même.mp3", 10);
    Fichier("c/Même.mp3", 20);
    Fichier("Piste.mid", 3);
    Fichier("Proche.mp3", 8);
    Fichier("rock/Solo.mp3", 5);
    Ouvrir(CatalogueCopie);
    etat->OptionIgnorer = uint8_t(ignorer);
    etat->OptionDoublons = uint8_t(doublons);
    etat->FiltreTexte = filtre;
    // Clearing this flag deselects the format for the copy, which gives its tracks the letter F.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i)
      if (etat->Formats.ExtFormat[size_t(i)] == formatOte) etat->Formats.SelFormat[size_t(i)][1] = 0;
    UtilisateurScripte utilisateur;
    Receveur receveur;
    const QString resume = Analyser(ModeCopie, utilisateur, receveur);
    QCOMPARE(Lettres(receveur.Decisions), lettres);
    // Adds up the ticked tracks independently of the engine's own counters. With known titles
    // ignored, for example, four tracks remain: 10 + 10 + 20 + 3 = 43 bytes.
    qint64 coches = 0;
    double taille = 0;
    for (qsizetype i = 0; i < receveur.Morceaux.size(); ++i)
      if (receveur.Decisions[i] == DecisionCopie::Coche) {
        ++coches;
        taille += double(receveur.Morceaux[i].Taille);
      }
    QCOMPARE(etat->NbSelectionnes, coches);
    QCOMPARE(etat->TailleSelection, taille);
    QCOMPARE(etat->NbMorceaux, qint64(8));
    // The total covers all eight files, ticked or not: 7 + 10 + 10 + 10 + 20 + 3 + 8 + 5 = 73.
    QCOMPARE(etat->TextesTaille[0], QString("73 Octets"));
    QCOMPARE(resume, QString("Analyse terminée.\r\n\n%1 morceaux sélectionnés (%2 Octets) sur 8 morceaux trouvés (73 Octets).")
                         .arg(coches)
                         .arg(qint64(taille)));
    // ResumeCopie must rebuild the same text from the state alone, after the analysis has
    // returned.
    QCOMPARE(ResumeCopie(*etat), resume);
    VerifierRienEcrit();
  }

  void copySummaryFollowsTheCounts() {
    Ouvrir({});
    // No analysis runs here: the summary is made from these four values. The selected size is
    // formatted from its number, 2048 giving "2 Ko", while the total is taken as the text already
    // stored.
    etat->NbSelectionnes = 2;
    etat->TailleSelection = 2048;
    etat->NbMorceaux = 5;
    etat->TextesTaille[0] = "9 Ko";
    QCOMPARE(ResumeCopie(*etat), QString("Analyse terminée.\r\n\n2 morceaux sélectionnés (2 Ko) sur 5 morceaux trouvés (9 Ko)."));
  }

  void emptyDriveInCopyMode() {
    Ouvrir({});
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QCOMPARE(Analyser(ModeCopie, utilisateur, receveur),
             QString("Analyse terminée.\r\n\n0 morceaux sélectionnés (0 Octets) sur 0 morceaux trouvés (0 Octets)."));
    // A drive without tracks still counts as a finished analysis, unlike a cancelled one, which
    // leaves 0 here.
    QCOMPARE(etat->AnalyseTerminee, 1);
  }

  void percentagesOfEachPhase_data() {
    QTest::addColumn<QStringList>("fichiers");
    QTest::addColumn<QList<int>>("lecture");
    QTest::addColumn<QList<int>>("filtrage");
    // Percentages are cut, not rounded: two files of three give 66.
    QTest::newRow("three readable files") << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QList<int>{33, 66, 100}
                                          << QList<int>{33, 66, 100};
    // The ten zero bytes named b.wav cannot be read as a WAV file. Reading still counts three
    // files, but only two tracks reach the filtering, hence 50 and 100.
    QTest::newRow("an unreadable file among them")
        << QStringList{"a.mp3", "b.wav", "c.mp3"} << QList<int>{33, 66, 100} << QList<int>{50, 100};
  }
  void percentagesOfEachPhase() {
    QFETCH(QStringList, fichiers);
    QFETCH(QList<int>, lecture);
    QFETCH(QList<int>, filtrage);
    for (const QString& f : fichiers) Fichier(f);
    Ouvrir({});
    UtilisateurScripte utilisateur;
    Receveur receveur;
    QVERIFY(!Analyser(ModeRecherche, utilisateur, receveur).isEmpty());
    QCOMPARE(utilisateur.Progressions.first(), TexteLecture);
    QCOMPARE(PourcentagesDe(utilisateur.Progressions, TexteAnalyse), lecture);
    QCOMPARE(PourcentagesDe(utilisateur.Progressions, "Filtrage des morceaux en cours..."), filtrage);
    // The unreadable file remains in the file count even though it gives no track.
    QCOMPARE(etat->NbFichiers, qint64(3));
  }

  void cancelStopsEveryPhase_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<int>("mode");
    QTest::newRow("walk, search") << TexteLecture << ModeRecherche;
    QTest::newRow("reading, search") << TexteAnalyse << ModeRecherche;
    QTest::newRow("filtering, search") << QString("Filtrage des morceaux en cours...") << ModeRecherche;
    QTest::newRow("walk, copy") << TexteLecture << ModeCopie;
    QTest::newRow("reading, copy") << TexteAnalyse << ModeCopie;
    QTest::newRow("filtering, copy") << QString("Filtrage des morceaux en cours...") << ModeCopie;
  }
  void cancelStopsEveryPhase() {
    QFETCH(QString, phase);
    QFETCH(int, mode);
    for (int i = 0; i < 5; ++i) Fichier(QString("p%1.mp3").arg(i));
    Ouvrir(CatalogueCopie);
    etat->OptionDoublons = 1;
    etat->OptionIgnorer = 1;
    UtilisateurScripte utilisateur;
    QStringList apres;
    // The test for an earlier cancel comes before the cancel itself, so the text that triggers it
    // is not recorded. Any entry in the list therefore means that the analysis went on reporting
    // progress after being told to stop.
    utilisateur.SurProgression = [&](const QString& texte, int) {
      if (etat->Abandon == 1) apres << texte;
      if (texte.startsWith(phase)) etat->Abandon = 1;
    };
    Receveur receveur;
    QCOMPARE(Analyser(mode, utilisateur, receveur), QString());
    QCOMPARE(etat->Abandon.load(), 1);
    QCOMPARE(etat->AnalyseTerminee, 0);
    QCOMPARE(apres, QStringList());
    // Cancelling during the filtering may leave some tracks already handed over, but never all
    // five.
    QVERIFY(receveur.Morceaux.size() < 5);
    VerifierRienEcrit();
  }

  // Another program takes the table away in the middle of the filtering: the lookup fails,
  // and Retry asks that same lookup again once the table is back.
  void lookupFailureIsRetried_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("Retry") << true;
    QTest::newRow("Cancel") << false;
  }
  void lookupFailureIsRetried() {
    QFETCH(bool, reessayer);
    for (int i = 1; i <= 5; ++i) Fichier(QString("p%1.mp3").arg(i), 4);
    Ouvrir(Morceaux({{"P2", "[CD]\\p2.mp3", 4, "VIEUX", "MP3"}, {"P4", "[CD]\\p4.mp3", 9, "VIEUX", "MP3"}}));
    // A second connection plays the other program. Its ALTER TABLE needs the catalogue free of
    // open reads, which holds because each lookup is reset as soon as it is answered.
    BaseSqlite autre(dossier->Fichier(NomFichierCatalogue));
    // The first flag says the table is away now, the second that the removal has happened once.
    // Without the second, every later progress text would take the table away again.
    bool ote = false, fait = false;
    Utilisateur2 utilisateur;
    utilisateur.SurProgression = [&](const QString& texte, int) {
      if (fait || !texte.startsWith("Filtrage")) return;
      autre.Executer("ALTER TABLE Listdonnees RENAME TO Ailleurs");
      ote = fait = true;
    };
    // May be called again without harm: the Retry case restores the table from the error box and
    // the call after the analysis then does nothing, while the Cancel case relies on that later
    // call.
    const auto remettre = [&] {
      if (ote) autre.Executer("ALTER TABLE Ailleurs RENAME TO Listdonnees");
      ote = false;
    };
    utilisateur.AvantErreur = [&] {
      if (reessayer) remettre();
    };
    utilisateur.Erreurs = {reessayer};
    Receveur receveur;
    const QString resume = Analyser(ModeRecherche, utilisateur, receveur);
    QCOMPARE(utilisateur.Demandes.size(), 1);
    QVERIFY(utilisateur.Demandes[0].startsWith("Erreur ! | "));
    remettre();
    if (!reessayer) {
      QCOMPARE(resume, QString());
      QCOMPARE(etat->Abandon.load(), 1);
      // The first track had been looked up and handed over before the table went away; the failed
      // one is not delivered.
      QCOMPARE(receveur.Morceaux.size(), 1);
      return;
    }
    // Each track arrives once and in order, so Retry neither skips the track whose lookup failed
    // nor delivers an earlier one twice.
    QCOMPARE(receveur.Chemins(), (QStringList{"G:\\p1.mp3", "G:\\p2.mp3", "G:\\p3.mp3", "G:\\p4.mp3", "G:\\p5.mp3"}));
    QCOMPARE(receveur.Statuts, (QList<StatutMorceau>{StatutMorceau::Nouveau, StatutMorceau::TitreEtTailleConnus,
                                                     StatutMorceau::Nouveau, StatutMorceau::TitreConnu,
                                                     StatutMorceau::Nouveau}));
    // The three new tracks p1, p3 and p5 have 4 bytes each, hence 12. Track p4 counts as known by
    // title although its row says 9 bytes.
    QVERIFY(resume.contains("Méthode 1 : 3 nouveaux morceaux (12 Octets) sur 5 - 2 morceaux"));
    VerifierRienEcrit();
  }

  void driveNotReady_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("Retry once its folder exists") << true;
    QTest::newRow("Cancel") << false;
  }
  void driveNotReady() {
    QFETCH(bool, reessayer);
    Ouvrir(CatalogueCopie);
    etat->LecteurCD = "H:";
    Utilisateur2 utilisateur;
    utilisateur.Erreurs = {reessayer};
    // Creating a file under the missing folder is what makes H: ready before Retry is answered.
    // Its name and 7 bytes match the row "Connu", so the single track comes back known by title
    // and size.
    utilisateur.AvantErreur = [&] {
      if (reessayer) FichierDeTaille(dossier->Chemin() + "absent_h/Connu.mp3", 7);
    };
    Receveur receveur;
    const QString resume = Analyser(ModeRecherche, utilisateur, receveur);
    QCOMPARE(utilisateur.Demandes.size(), 1);
    QVERIFY(utilisateur.Demandes[0].startsWith("Erreur ! | "));
    // The box must carry a message after its title, not just the title.
    QVERIFY(utilisateur.Demandes[0].size() > QString("Erreur ! | ").size());
    QCOMPARE(resume.isEmpty(), !reessayer);
    QCOMPARE(etat->Abandon.load(), reessayer ? 0 : 1);
    QCOMPARE(receveur.Statuts, reessayer ? QList<StatutMorceau>{StatutMorceau::TitreEtTailleConnus} : QList<StatutMorceau>{});
    VerifierRienEcrit();
  }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestAnalyseCD)
#include "test_analysecd.moc"
