#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "scan/cataloguercd.h"
#include "scan/tests/arbremixte.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/utilisateurscripte.h"

namespace {

using Choix = Utilisateur::ChoixNomLong;

// An MP3 file: a few silent frames, then an ID3v1 tag.
QByteArray Mp3(const QByteArray& titre, const QByteArray& artiste = "Artiste") {
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  return QByteArray(417, '\0') + "TAG" + champ(titre) + champ(artiste) + champ("Album") + "2024" + champ({}) + '\x0d';
}

// A ".wav" that is no RIFF file: its title cannot be read.
const QByteArray WavIllisible = "pas un fichier RIFF";

// A row as one line of text, every field shown.
QString Texte(const Morceau& m) {
  return QStringList{m.Nom, m.Fichier, QString::number(m.Taille), m.Compilation, m.Type, m.NomCompil, m.FichierCompil}
      .join(" | ");
}

QStringList Textes(const QList<Morceau>& morceaux) {
  QStringList textes;
  for (const Morceau& m : morceaux) textes << Texte(m);
  textes.sort();
  return textes;
}

// A relative native path (folders of 120 characters) that has `longueur` characters once
// stored after a prefix ("[CD]\" by default); `marque` tells files apart.
QString RelatifDeLongueur(int longueur, QChar marque, int prefixe = 5) {
  const QString dossiers = QString(120, marque) + "/" + QString(120, 'b') + "/";
  const int reste = longueur - prefixe - int(dossiers.size()) - 4;
  return dossiers + QString(reste, marque) + ".mp3";
}

// The scripted user, with hooks that act in the middle of a cataloguing.
class Utilisateur2 : public UtilisateurScripte {
 public:
  std::function<void(const QString&, int)> AuProgres;
  std::function<void(int)> AvantErreur;  // the number of the error box, from 1
  QStringList Prefixes, Propositions;

  bool ErreurReessayer(const QString& texte, const QString& titre) override {
    if (AvantErreur) AvantErreur(int(Demandes.filter(QRegularExpression("^Erreur ! \\|")).size()) + 1);
    return UtilisateurScripte::ErreurReessayer(texte, titre);
  }
  ReponseNomLong ChoisirNomLong(const QString& cheminLong, const QString& prefixe, const QString& propose) override {
    Prefixes << prefixe;
    Propositions << propose;
    return UtilisateurScripte::ChoisirNomLong(cheminLong, prefixe, propose);
  }
  void Progression(const QString& texte, int pourcentage) override {
    UtilisateurScripte::Progression(texte, pourcentage);
    if (AuProgres) AuProgres(texte, pourcentage);
  }
  QStringList Analyses() const { return Progressions.filter(QRegularExpression("^" + QRegularExpression::escape(TexteAnalyse))); }
};

const QList<Morceau> AncienAlbum = Morceaux({
    {"Ancien - Un", "[CD]\\Vieux\\un.mp3", 100, "ALBUM", "MP3"},
    {"Ancien - Deux", "[CD]\\Vieux\\deux.ogg", 200, "ALBUM", "OGG"},
});
const QList<Morceau> Autre = Morceaux({{"Autre - Titre", "C:\\autre.mp3", 300, "AUTRE", "MP3"}});

}  // namespace

Q_DECLARE_METATYPE(Utilisateur::ChoixNomLong)

class TestCataloguerCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  QString dossierC, dossierD;

  void Fichier(const QString& dossierLecteur, const QString& relatif, const QByteArray& contenu) {
    EcrireFichier(dossierLecteur + "/" + relatif, contenu);
  }

  // The rows of one CD, every field, as the engine holds them.
  QList<Morceau> Lignes(const QString& cd) {
    QList<Morceau> lignes;
    for (Requete r(*etat->BaseCatalogue,
                   "SELECT Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil FROM Listdonnees "
                   "WHERE Compilation = ? ORDER BY rowid",
                   {cd});
         !r.Fin(); r.Suivant())
      lignes << Morceau{r.Texte(0), r.Texte(1), r.Entier(2), r.Texte(3), r.Texte(4), r.Texte(5), r.Texte(6)};
    return lignes;
  }
  QStringList Fichiers(const QString& cd) {
    QStringList fichiers;
    for (const Morceau& m : Lignes(cd)) fichiers << m.Fichier;
    fichiers.sort();
    return fichiers;
  }
  qint64 NombreLignes() { return Requete::NombreLignes(*etat->BaseCatalogue, "SELECT * FROM Listdonnees"); }

  int Cataloguer(Utilisateur& utilisateur, const QString& nom, const QString& lecteur,
                 qsizetype plafond = MorceauxEnAttente::PlafondParDefaut) {
    etat->NomCD = nom;
    etat->LecteurCD = lecteur;
    return CataloguerCD(*etat, utilisateur, plafond);
  }

  // The old CD is exactly as it was, and nothing else came.
  void VerifierInchange() {
    QCOMPARE(Textes(Lignes("ALBUM")), Textes(AncienAlbum));
    QCOMPARE(Textes(Lignes("AUTRE")), Textes(Autre));
    QCOMPARE(NombreLignes(), qint64(AncienAlbum.size() + Autre.size()));
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierC = dossier->CreerDossier("disque_c");
    dossierD = dossier->CreerDossier("cd_d");
    dossier->EcrireLecteurs({"C: fixe " + dossierC, "D: cdrom " + dossierD});
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), AncienAlbum + Autre);
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    FormatsParDefaut(etat->Formats);
    OuvrirBase(*etat);
  }
  void cleanup() {
    etat.reset();
    dossier.reset();
  }

  void storesOneRowPerAudioFile_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<QString>("fichier");
    QTest::newRow("CD-ROM drive: drive-independent path") << "D:" << "[CD]\\Musique\\a.mp3";
    QTest::newRow("fixed drive: its letter") << "C:" << "C:\\Musique\\a.mp3";
    QTest::newRow("drive text with a volume label") << "C: DONNEES" << "C:\\Musique\\a.mp3";
  }
  void storesOneRowPerAudioFile() {
    QFETCH(QString, lecteur);
    QFETCH(QString, fichier);
    const QByteArray contenu = Mp3("Titre un");
    for (const QString& d : {dossierC, dossierD}) {
      Fichier(d, "Musique/a.mp3", contenu);
      Fichier(d, "Musique/pochette.jpg", "jpeg");
    }
    Utilisateur2 utilisateur;
    QCOMPARE(Cataloguer(utilisateur, "NOUVEAU", lecteur), 1);
    QCOMPARE(Textes(Lignes("NOUVEAU")),
             QStringList{Texte({"Artiste - Titre un", fichier, contenu.size(), "NOUVEAU", "MP3",
                                "Artiste - Titre un [NOUVEAU]", fichier + " [NOUVEAU]"})});
    QCOMPARE(utilisateur.Demandes, QStringList{});
    QCOMPARE(etat->Abandon.load(), 0);
    QCOMPARE(etat->TitreLu, QString("Artiste - Titre un"));
  }

  void cdRomRowAsTheDesignShowsIt() {
    Fichier(dossierD, "Musique/a.mp3", Mp3("Titre"));
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    QCOMPARE(Cataloguer(utilisateur, "ALBUM", "D:"), 1);
    const QList<Morceau> lignes = Lignes("ALBUM");
    QCOMPARE(lignes.size(), 1);
    QCOMPARE(lignes[0].Fichier, QString("[CD]\\Musique\\a.mp3"));
    QCOMPARE(lignes[0].FichierCompil, QString("[CD]\\Musique\\a.mp3 [ALBUM]"));
  }

  // The type is the table's extension the path ends with: "3" types "x.3", never "a.mp3".
  void typeIsTheExtensionThePathEndsWith() {
    ++etat->Formats.DernierFormat;
    etat->Formats.ExtFormat[etat->Formats.DernierFormat] = "3";
    Fichier(dossierC, "a.mp3", Mp3("A"));
    Fichier(dossierC, "b.Ogg", "OggS");
    Fichier(dossierC, "c.mp+", "MP+");
    Fichier(dossierC, "x.3", "trois");
    Utilisateur2 utilisateur;
    QCOMPARE(Cataloguer(utilisateur, "TYPES", "C:"), 4);
    QStringList types;
    for (const Morceau& m : Lignes("TYPES")) types << m.Fichier.mid(3) + "=" + m.Type;
    types.sort();
    QCOMPARE(types, QStringList({"a.mp3=MP3", "b.Ogg=OGG", "c.mp+=MP+", "x.3=3"}));
  }

  void existingName_data() {
    QTest::addColumn<bool>("remplacer");
    QTest::newRow("No keeps the old CD") << false;
    QTest::newRow("Yes replaces it") << true;
  }
  void existingName() {
    QFETCH(bool, remplacer);
    Fichier(dossierD, "Neuf/a.mp3", Mp3("Neuf"));
    Utilisateur2 utilisateur;
    utilisateur.Questions = {remplacer};
    // Names compare without regard to case, as every text of the catalogue.
    QCOMPARE(Cataloguer(utilisateur, "album", "D:"), remplacer ? 1 : 0);
    QCOMPARE(utilisateur.Demandes, QStringList{"Attention ! | Ce nom de CD existe déjà.\r\nVoulez-vous le remplacer ?"});
    QCOMPARE(Textes(Lignes("AUTRE")), Textes(Autre));
    if (!remplacer) {
      VerifierInchange();
      QVERIFY(utilisateur.Progressions.isEmpty());
      return;
    }
    QCOMPARE(Fichiers("ALBUM"), QStringList{"[CD]\\Neuf\\a.mp3"});
    QCOMPARE(Lignes("ALBUM").first().Compilation, QString("album"));
  }

  void rescanModeReplacesWithoutAsking() {
    Fichier(dossierD, "Neuf/a.mp3", Mp3("Neuf"));
    Utilisateur2 utilisateur;
    etat->ModeRescan = 1;
    QCOMPARE(Cataloguer(utilisateur, "ALBUM", "D:"), 1);
    QCOMPARE(etat->ModeRescan, 0);
    QCOMPARE(utilisateur.Demandes, QStringList{});
    QCOMPARE(Fichiers("ALBUM"), QStringList{"[CD]\\Neuf\\a.mp3"});
  }

  void pathOf255IsStoredAnd256Asks() {
    const QString relatif255 = RelatifDeLongueur(255, 'a');
    const QString relatif256 = RelatifDeLongueur(256, 'c');
    Fichier(dossierD, relatif255, Mp3("Juste"));
    Fichier(dossierD, relatif256, Mp3("Trop"));
    const QString cd255 = "[CD]\\" + QString(relatif255).replace('/', '\\');
    const QString cd256 = "[CD]\\" + QString(relatif256).replace('/', '\\');
    QCOMPARE(cd255.size(), 255);
    QCOMPARE(cd256.size(), 256);
    Utilisateur2 utilisateur;
    utilisateur.NomsLongs = {{Choix::Ignorer, {}}};
    QCOMPARE(Cataloguer(utilisateur, "LONG", "D:"), 1);
    QCOMPARE(Fichiers("LONG"), QStringList{cd255});
    QCOMPARE(utilisateur.NomsLongsVus, QStringList{cd256});
    QCOMPARE(utilisateur.Prefixes, QStringList{"[CD]\\"});
    QCOMPARE(utilisateur.Propositions, QStringList{"..." + cd256.right(247)});
  }

  // Two long paths (256 and 300 characters in CD form) and a short one.
  void longNameAnswers_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<QList<Utilisateur::ReponseNomLong>>("reponses");
    QTest::addColumn<int>("demandes");
    QTest::addColumn<QStringList>("attendus");  // stored paths beside the short one; "auto" is shortened
    QTest::newRow("ignore this file, each time")
        << "D:" << QList<Utilisateur::ReponseNomLong>{{Choix::Ignorer, {}}, {Choix::Ignorer, {}}} << 2 << QStringList{};
    QTest::newRow("ignore every such file: asked once")
        << "D:" << QList<Utilisateur::ReponseNomLong>{{Choix::IgnorerTous, {}}} << 1 << QStringList{};
    QTest::newRow("store the edited names, asked each time")
        << "D:"
        << QList<Utilisateur::ReponseNomLong>{{Choix::Memoriser, "renomme.mp3"}, {Choix::Memoriser, "renomme.mp3"}}
        << 2 << QStringList{"[CD]\\renomme.mp3", "[CD]\\renomme.mp3"};
    QTest::newRow("shorten every such name: asked once")
        << "D:" << QList<Utilisateur::ReponseNomLong>{{Choix::ModifierTous, {}}} << 1 << QStringList{"auto", "auto"};
    QTest::newRow("fixed drive: shorten every such name")
        << "C:" << QList<Utilisateur::ReponseNomLong>{{Choix::ModifierTous, {}}} << 1 << QStringList{"auto", "auto"};
    QTest::newRow("fixed drive: the edited name after its letter")
        << "C:"
        << QList<Utilisateur::ReponseNomLong>{{Choix::Memoriser, "x\\y.ogg"}, {Choix::Memoriser, "x\\y.ogg"}} << 2
        << QStringList{"C:\\x\\y.ogg", "C:\\x\\y.ogg"};
  }
  void longNameAnswers() {
    QFETCH(QString, lecteur);
    QFETCH(QList<Utilisateur::ReponseNomLong>, reponses);
    QFETCH(int, demandes);
    QFETCH(QStringList, attendus);
    const bool estCD = lecteur == "D:";
    const QString dossierLecteur = estCD ? dossierD : dossierC;
    const QString prefixe = estCD ? "[CD]\\" : "C:\\";
    QStringList longs;
    for (const auto& [longueur, marque] : {std::pair{256, 'a'}, std::pair{300, 'c'}}) {
      const QString relatif = RelatifDeLongueur(longueur, QChar(marque), int(prefixe.size()));
      Fichier(dossierLecteur, relatif, Mp3("Long"));
      longs << prefixe + QString(relatif).replace('/', '\\');
      QCOMPARE(longs.last().size(), longueur);
    }
    Fichier(dossierLecteur, "court.mp3", Mp3("Court"));
    Utilisateur2 utilisateur;
    utilisateur.NomsLongs = reponses;
    Cataloguer(utilisateur, "LONG", lecteur);

    QCOMPARE(utilisateur.NomsLongsVus.size(), demandes);
    for (int i = 0; i < demandes; ++i) {
      const QString& vu = utilisateur.NomsLongsVus[i];
      QVERIFY2(longs.contains(vu), qPrintable(vu));
      QCOMPARE(utilisateur.Prefixes[i], prefixe);
      QCOMPARE(utilisateur.Propositions[i], "..." + vu.right(255 - prefixe.size() - 3));
    }
    QStringList stockes = {prefixe + "court.mp3"};
    for (const QString& attendu : attendus)
      if (attendu != "auto") stockes << attendu;
    for (const QString& l : longs)
      if (attendus.contains("auto")) stockes << prefixe + "..." + l.right(255 - prefixe.size() - 3);
    stockes.sort();
    QCOMPARE(Fichiers("LONG"), stockes);
    for (const Morceau& m : Lignes("LONG")) {
      QVERIFY(m.Fichier.size() <= 255);
      QCOMPARE(m.Fichier.endsWith(".ogg") ? QString("OGG") : QString("MP3"), m.Type);
    }
  }

  void editedNameIsCutTo255AndKeepsItsType() {
    const QString relatif = RelatifDeLongueur(280, 'a');
    Fichier(dossierD, relatif, Mp3("Long"));
    Utilisateur2 utilisateur;
    // Without a known extension at its end, the row keeps the type of the file it names.
    utilisateur.NomsLongs = {{Choix::Memoriser, QString(300, 'n')}};
    QCOMPARE(Cataloguer(utilisateur, "LONG", "D:"), 1);
    const QList<Morceau> lignes = Lignes("LONG");
    QCOMPARE(lignes.first().Fichier, "[CD]\\" + QString(250, 'n'));
    QCOMPARE(lignes.first().Type, QString("MP3"));
  }

  void shortenAllLastsForOneCataloguingOnly() {
    Fichier(dossierD, RelatifDeLongueur(260, 'a'), Mp3("Un"));
    Fichier(dossierD, RelatifDeLongueur(270, 'c'), Mp3("Deux"));
    Utilisateur2 utilisateur;
    utilisateur.NomsLongs = {{Choix::ModifierTous, {}}, {Choix::IgnorerTous, {}}};
    utilisateur.Questions = {true};
    QCOMPARE(Cataloguer(utilisateur, "LONG", "D:"), 2);
    QCOMPARE(utilisateur.NomsLongsVus.size(), 1);
    QCOMPARE(etat->ChoixTropLong, 3);
    // The next cataloguing asks again, and its own answer lasts for it alone.
    QCOMPARE(Cataloguer(utilisateur, "LONG", "D:"), 0);
    QCOMPARE(utilisateur.NomsLongsVus.size(), 2);
    QCOMPARE(Fichiers("LONG"), QStringList{});
  }

  void unreadableFilesCountInThePercentageOnly() {
    Fichier(dossierC, "a.mp3", Mp3("A"));
    Fichier(dossierC, "b.wav", WavIllisible);
    Fichier(dossierC, "c.mp3", Mp3("C"));
    Utilisateur2 utilisateur;
    QCOMPARE(Cataloguer(utilisateur, "TROIS", "C:"), 2);
    QCOMPARE(etat->NbFichiers, qint64(3));
    QCOMPARE(Fichiers("TROIS"), QStringList({"C:\\a.mp3", "C:\\c.mp3"}));
    QCOMPARE(utilisateur.Analyses(), QStringList({"Analyse des morceaux en cours... 33%",
                                                  "Analyse des morceaux en cours... 66%",
                                                  "Analyse des morceaux en cours... 100%"}));
    QCOMPARE(utilisateur.Progressions.first(), QString("Lecture en cours. Patientez quelques instants..."));
  }

  // The rows appended so far stay in the transaction: no other connection sees them.
  void nothingIsVisibleBeforeTheEnd() {
    for (int i = 0; i < 10; ++i) Fichier(dossierD, QString("Neuf/%1.mp3").arg(i), Mp3("Neuf"));
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    BaseSqlite autre(dossier->Fichier(NomFichierCatalogue));
    QList<qint64> vus;
    utilisateur.AuProgres = [&](const QString&, int pourcentage) {
      if (pourcentage > 0)
        vus << Requete::NombreLignes(autre, "SELECT * FROM Listdonnees WHERE Compilation = 'ALBUM'");
    };
    QCOMPARE(Cataloguer(utilisateur, "ALBUM", "D:"), 10);
    QCOMPARE(vus, QList<qint64>(10, AncienAlbum.size()));
    QCOMPARE(Requete::NombreLignes(autre, "SELECT * FROM Listdonnees WHERE Compilation = 'ALBUM'"), 10);
  }

  // A CD-ROM drive is walked before it is read; a fixed drive is walked on a thread of its
  // own while the pool reads, and the walk's failure comes back to this thread's box.
  void failureBeforeTheWalk_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<QList<bool>>("reponses");
    QTest::addColumn<bool>("remis");  // the disc is back at the first Retry
    for (const QString lecteur : {"D:", "C:"}) {
      const QByteArray sorte = lecteur == "D:" ? "CD-ROM drive, " : "fixed drive, ";
      QTest::newRow(sorte + "Cancel") << lecteur << QList<bool>{false} << false;
      QTest::newRow(sorte + "Retry, then Cancel") << lecteur << QList<bool>{true, false} << false;
      QTest::newRow(sorte + "Retry once the disc is back") << lecteur << QList<bool>{true} << true;
    }
  }
  void failureBeforeTheWalk() {
    QFETCH(QString, lecteur);
    QFETCH(QList<bool>, reponses);
    QFETCH(bool, remis);
    const QString dossierLecteur = lecteur == "D:" ? dossierD : dossierC;
    QVERIFY(QDir(dossierLecteur).removeRecursively());
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    utilisateur.Erreurs = reponses;
    utilisateur.AvantErreur = [&](int numero) {
      if (!remis || numero != 1) return;
      Fichier(dossierLecteur, "Neuf/a.mp3", Mp3("A"));
      Fichier(dossierLecteur, "Neuf/b.mp3", Mp3("B"));
    };
    const int stockes = Cataloguer(utilisateur, "ALBUM", lecteur);
    QStringList attendues = {"Attention ! | Ce nom de CD existe déjà.\r\nVoulez-vous le remplacer ?"};
    for (int i = 0; i < reponses.size(); ++i) attendues << "Erreur ! | Disque non prêt";
    QCOMPARE(utilisateur.Demandes, attendues);
    if (!remis) {
      QCOMPARE(stockes, 0);
      QCOMPARE(etat->Abandon.load(), 1);
      VerifierInchange();
      return;
    }
    QCOMPARE(stockes, 2);
    QCOMPARE(etat->Abandon.load(), 0);
    const QString debut = lecteur == "D:" ? "[CD]" : lecteur;
    QCOMPARE(Fichiers("ALBUM"), QStringList({debut + "\\Neuf\\a.mp3", debut + "\\Neuf\\b.mp3"}));
    QCOMPARE(NombreLignes(), qint64(2 + Autre.size()));
  }

  void newNameCancelledAddsNothing() {
    QVERIFY(QDir(dossierD).removeRecursively());
    Utilisateur2 utilisateur;
    utilisateur.Erreurs = {false};
    QCOMPARE(Cataloguer(utilisateur, "NOUVEAU", "D:"), 0);
    VerifierInchange();
  }

  void cancelInTheWalkErrorBoxRollsBack() {
    Fichier(dossierD, "Neuf/a.mp3", Mp3("A"));
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    utilisateur.Erreurs = {false};
    // The disc goes once the walk has begun: the walk's own box asks, and is cancelled.
    utilisateur.AuProgres = [&](const QString& texte, int) {
      if (texte.startsWith("Lecture")) QDir(dossierD).removeRecursively();
    };
    QCOMPARE(Cataloguer(utilisateur, "ALBUM", "D:"), 0);
    QCOMPARE(etat->Abandon.load(), 1);
    QCOMPARE(utilisateur.Demandes.last(), QString("Erreur ! | Disque non prêt"));
    VerifierInchange();
  }

  // A CD-ROM drive is read one file at a time, a fixed drive by the pool, many files ahead.
  void cancelFromTheWindowWhileReadingRollsBack_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<int>("fichiers");
    QTest::newRow("CD-ROM drive") << "D:" << 4;
    QTest::newRow("fixed drive, pooled reading") << "C:" << 400;
  }
  void cancelFromTheWindowWhileReadingRollsBack() {
    QFETCH(QString, lecteur);
    QFETCH(int, fichiers);
    const QString dossierLecteur = lecteur == "D:" ? dossierD : dossierC;
    for (int i = 0; i < fichiers; ++i) Fichier(dossierLecteur, QString("Neuf/%1.mp3").arg(i), Mp3("Neuf"));
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    // The pool's percentage waits for the end of the walk, which a loaded machine may finish
    // late: the cancel comes at the first percentage from half on, whichever that is.
    int annuleA = -1;
    utilisateur.AuProgres = [&](const QString&, int pourcentage) {
      if (pourcentage < 50 || annuleA >= 0) return;
      annuleA = pourcentage;
      etat->Abandon = 1;
    };
    QCOMPARE(Cataloguer(utilisateur, "ALBUM", lecteur), 0);
    // Nothing was stored after the cancel: the text stops where it came.
    QVERIFY(annuleA >= 50);
    QCOMPARE(utilisateur.Analyses().last(), TexteAnalyse + QString(" %1%").arg(annuleA));
    if (fichiers == 4) QCOMPARE(utilisateur.Analyses().size(), 2);
    VerifierInchange();
    // The catalogue is whole and usable: the next cataloguing goes through.
    Utilisateur2 suivant;
    suivant.Questions = {true};
    QCOMPARE(Cataloguer(suivant, "ALBUM", lecteur), fichiers);
    QCOMPARE(Textes(Lignes("AUTRE")), Textes(Autre));
  }

  // The same tree of every kind of file as a fixed drive, read by the pool, and as a CD-ROM
  // drive, read one file at a time: the same rows in the same rowid order, paths aside. The
  // third time the rows overflow memory every few kilobytes, so they come from the temporary
  // table and from memory one after the other.
  void pooledReadingStoresWhatTheSequentialReadingStores() {
    const QString arbre = dossier->CreerDossier("arbre");
    dossier->EcrireLecteurs({"C: fixe " + arbre, "D: cdrom " + arbre});
    RemplirArbreMixte(arbre, 30);
    Fichier(arbre, RelatifDeLongueur(300, 'a'), Mp3("Long"));
    QStringList parLecteur[3];
    for (int i = 0; i < 3; ++i) {
      const QString lecteur = i == 1 ? "D:" : "C:";
      const QString prefixe = i == 1 ? "[CD]\\" : "C:\\";
      Utilisateur2 utilisateur;
      utilisateur.NomsLongs = {{Choix::Memoriser, "renomme.mp3"}};
      utilisateur.Questions = {true};  // the second replaces the first
      const int stockes = Cataloguer(utilisateur, "ARBRE", lecteur, i == 2 ? 3000 : MorceauxEnAttente::PlafondParDefaut);
      QCOMPARE(utilisateur.NomsLongsVus.size(), 1);
      QCOMPARE(utilisateur.Demandes.filter("Erreur").size(), 0);
      for (const Morceau& m : Lignes("ARBRE")) {
        QVERIFY2(m.Fichier.startsWith(prefixe), qPrintable(m.Fichier));
        QVERIFY(m.FichierCompil.startsWith(prefixe));
        parLecteur[i] << QStringList{m.Nom, m.Fichier.mid(prefixe.size()), QString::number(m.Taille), m.Compilation,
                                     m.Type, m.NomCompil, m.FichierCompil.mid(prefixe.size())}
                             .join(" | ");
      }
      QCOMPARE(qsizetype(stockes), parLecteur[i].size());
    }
    QVERIFY(parLecteur[0].size() > 300);
    QVERIFY(!parLecteur[0].filter("renomme.mp3").isEmpty());
    QCOMPARE(parLecteur[0], parLecteur[1]);
    QCOMPARE(parLecteur[2], parLecteur[0]);
  }

  // The engine fails after the first row is read (each row overflowing to the temporary
  // table), or when the rows replace the CD: Cancel keeps the old CD, Retry stores each row
  // once. A failed reading is walked again; a failed writing writes the rows already read,
  // without reading the drive twice.
  void failureWhileReadingOrWriting_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("analyses");
    QTest::addColumn<QString>("lecteur");
    // A reading of the four files shows 25, 50, 75 and 100 %; one stopped at 25 % shows one.
    QTest::newRow("reading, Cancel") << false << "temp.MorceauxLus" << 1 << "D:";
    QTest::newRow("reading, Retry") << true << "temp.MorceauxLus" << 1 + 4 << "D:";
    QTest::newRow("writing, Cancel") << false << "main.Listdonnees" << 4 << "D:";
    QTest::newRow("writing, Retry") << true << "main.Listdonnees" << 4 << "D:";
    // The pool's workers are stopped before the box and started again by Retry.
    QTest::newRow("fixed drive, reading, Cancel") << false << "temp.MorceauxLus" << 1 << "C:";
    QTest::newRow("fixed drive, reading, Retry") << true << "temp.MorceauxLus" << 1 + 4 << "C:";
  }
  void failureWhileReadingOrWriting() {
    QFETCH(bool, reessayer);
    QFETCH(QString, table);
    QFETCH(int, analyses);
    QFETCH(QString, lecteur);
    for (int i = 0; i < 4; ++i) Fichier(lecteur == "D:" ? dossierD : dossierC, QString("Neuf/%1.mp3").arg(i), Mp3("Neuf"));
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    utilisateur.Erreurs = {reessayer};
    bool panne = false;
    utilisateur.AuProgres = [&](const QString&, int pourcentage) {
      if (pourcentage != 25 || panne) return;
      panne = true;
      etat->BaseCatalogue->Executer(
          QString("CREATE TEMP TRIGGER panne BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'panne'); END")
              .arg(table)
              .toUtf8());
    };
    utilisateur.AvantErreur = [&](int) { etat->BaseCatalogue->Executer("DROP TRIGGER IF EXISTS temp.panne"); };
    const int stockes = Cataloguer(utilisateur, "ALBUM", lecteur, table.startsWith("temp") ? 1 : MorceauxEnAttente::PlafondParDefaut);
    // The user reads French, never the engine's own words.
    QCOMPARE(utilisateur.Demandes.last(), "Erreur ! | " + DescriptionSqlite(SQLITE_CONSTRAINT_TRIGGER));
    QVERIFY(!utilisateur.Demandes.last().contains("panne"));
    QCOMPARE(utilisateur.Analyses().size(), analyses);
    if (!reessayer) {
      QCOMPARE(stockes, 0);
      QCOMPARE(etat->Abandon.load(), 1);
      VerifierInchange();
      return;
    }
    QCOMPARE(stockes, 4);
    const QString prefixe = lecteur == "D:" ? "[CD]\\" : "C:\\";
    QCOMPARE(Fichiers("ALBUM"), QStringList({prefixe + "Neuf\\0.mp3", prefixe + "Neuf\\1.mp3", prefixe + "Neuf\\2.mp3",
                                             prefixe + "Neuf\\3.mp3"}));
    QCOMPARE(NombreLignes(), qint64(4 + Autre.size()));
  }

  // Another program holds the catalogue while the rows would replace the CD: the wait is
  // shown and the cataloguing ends once the other has committed; a wait given up is a
  // failure with Retry and Cancel, and Cancel leaves everything as it was.
  void waitsForAnotherProgram_data() {
    QTest::addColumn<int>("attentesAvantLiberation");
    QTest::addColumn<QList<bool>>("erreurs");
    QTest::addColumn<bool>("stocke");
    QTest::newRow("the other commits during the wait") << 3 << QList<bool>{} << true;
    QTest::newRow("given up, then Retry") << 3 << QList<bool>{true} << true;
    QTest::newRow("given up, then Cancel") << -1 << QList<bool>{false} << false;
  }
  void waitsForAnotherProgram() {
    QFETCH(int, attentesAvantLiberation);
    QFETCH(QList<bool>, erreurs);
    QFETCH(bool, stocke);
    for (int i = 0; i < 2; ++i) Fichier(dossierD, QString("Neuf/%1.mp3").arg(i), Mp3("Neuf"));
    auto autre = std::make_unique<BaseSqlite>(dossier->Fichier(NomFichierCatalogue));
    autre->Executer("BEGIN IMMEDIATE");
    autre->Executer("INSERT INTO Listdonnees (Nom, Compilation, Type) VALUES ('Autre - Encore', 'AUTRE', 'MP3')");
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    utilisateur.Erreurs = erreurs;
    const bool abandonner = !erreurs.isEmpty();
    utilisateur.Attente = [&](qint64) {
      // The first wait is given up when the script says so; the other commits later.
      if (abandonner && utilisateur.Attentes == 1) return false;
      if (utilisateur.Attentes == attentesAvantLiberation + (abandonner ? 1 : 0)) autre->Executer("COMMIT");
      return true;
    };
    const int stockes = Cataloguer(utilisateur, "ALBUM", "D:");
    QVERIFY(utilisateur.Progressions.contains(TexteCatalogueOccupeAttente));
    if (abandonner) QCOMPARE(utilisateur.Demandes.last(), "Erreur ! | " + TexteCatalogueOccupe);
    if (!stocke) {
      QCOMPARE(stockes, 0);
      VerifierInchange();
      return;
    }
    QCOMPARE(stockes, 2);
    QCOMPARE(Fichiers("ALBUM"), QStringList({"[CD]\\Neuf\\0.mp3", "[CD]\\Neuf\\1.mp3"}));
    QCOMPARE(Lignes("AUTRE").size(), 2);
  }

  // Names holding line breaks must never bring in a file of another drive, nor one twice; a
  // name that is not UTF-8 is left out and counted, the good files beside it stored.
  void hostileNamesStoreOnlyTheDrivesOwnFiles() {
    const QString dossierE = dossier->CreerDossier("disque_e");
    dossier->EcrireLecteurs({"C: fixe " + dossierC, "D: cdrom " + dossierD, "E: fixe " + dossierE});
    Fichier(dossierE, "secret.mp3", Mp3("Secret"));
    Fichier(dossierD, "cible.mp3", Mp3("Cible"));
    Fichier(dossierD, "saut\nE:secret.mp3", Mp3("Saut"));
    Fichier(dossierD, "saut\nD:cible.mp3", Mp3("Saut"));
    Fichier(dossierD, "saut\r\nD:cible.mp3", Mp3("Saut"));
    Fichier(dossierD, "🎵 l'\"été\" 100%_\tx.mp3", Mp3("Emoji"));
    Fichier(dossierD, "copie.mp3", Mp3("Copie"));
    const QByteArray illisible = QFile::encodeName(dossierD) + "/caf\xe9.mp3";
    const int descripteur = ::open(illisible.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(descripteur >= 0);
    const QByteArray contenu = Mp3("Latin");
    QCOMPARE(::write(descripteur, contenu.constData(), contenu.size()), ssize_t(contenu.size()));
    ::close(descripteur);
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    const int stockes = Cataloguer(utilisateur, "ALBUM", "D:");
    ::unlink(illisible.constData());
    QCOMPARE(stockes, 3);
    QCOMPARE(Fichiers("ALBUM"), QStringList({"[CD]\\cible.mp3", "[CD]\\copie.mp3", "[CD]\\🎵 l'\"été\" 100%_\tx.mp3"}));
    QCOMPARE(etat->NomsIllisibles, QStringList{"D:\\" + QFile::decodeName("caf\xe9.mp3")});
    QCOMPARE(Textes(Lignes("AUTRE")), Textes(Autre));
  }

  void readOnlyCatalogueIsNeverChanged() {
    Fichier(dossierD, "a.mp3", Mp3("A"));
    etat->BaseCatalogue = std::make_unique<BaseSqlite>(dossier->Fichier(NomFichierCatalogue),
                                                       BaseSqlite::Ouverture::LectureSeule);
    Utilisateur2 utilisateur;
    try {
      Cataloguer(utilisateur, "ALBUM", "D:");
      QFAIL("a read-only catalogue was changed");
    } catch (const ErreurSqlite& erreur) {
      QCOMPARE(erreur.Message, TexteLectureSeule);
    }
    QVERIFY(utilisateur.Demandes.isEmpty());
    VerifierInchange();
  }

  void unknownDriveIsAnError() {
    Utilisateur2 utilisateur;
    utilisateur.Erreurs = {false};
    QCOMPARE(Cataloguer(utilisateur, "NOUVEAU", "Q:"), 0);
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Périphérique non disponible"});
    VerifierInchange();
  }
};

QTEST_GUILESS_MAIN(TestCataloguerCD)
#include "test_cataloguercd.moc"
