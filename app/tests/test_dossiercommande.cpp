/*
 * Runs the real command-line program in throwaway folders and checks its messages, exit codes,
 * output and the files it leaves behind. Each test starts from a fresh root holding an empty
 * working folder and an empty home, then adds what its case needs. The folder-choice test puts
 * catalogues in several competing places, each with its own path as its single title, so the title
 * printed by "lister" shows which folder won. Comparing the folder tree with the expected one, or
 * with the one before the run, shows whether a command created something it should not have.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/catalogue.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

// A catalogue of one track whose title names the folder it lies in.
void CatalogueNomme(const QString& dossier, const QString& nom) {
  QDir().mkpath(dossier);
  // Kept in a local because the track entry takes a raw pointer into these bytes, which must stay
  // valid until RemplirCatalogue has used them.
  const QByteArray titre = nom.toUtf8();
  RemplirCatalogue(dossier + "/" + NomFichierCatalogue, Morceaux({{titre.constData(), "[CD]\\1.mp3", 1, "CD", "MP3"}}));
}

}  // namespace

// Where the command finds its program directory, and what it does in one that holds no
// catalogue: only cataloguer makes one.
class TestDossierCommande : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> racine;
  // The working folder of each run and the home handed to its environment; both lie inside
  // `racine` and are set again by init.
  QString courant, maison;

  QString Chemin(const QString& relatif) const { return racine->path() + "/" + relatif; }

  // Starts the program in `courant`, so a relative path in `arguments` is resolved from there.
  ExecutionCli Lancer(const QStringList& arguments, const QProcessEnvironment& environnement) {
    return LancerCli(QStringLiteral(CHEMIN_CLI), courant, arguments, {}, 120000, environnement);
  }

 private slots:
  // Qt Test calls this before each data row, so no row sees the files of another. Replacing
  // `racine` also deletes the previous temporary tree.
  void init() {
    racine = std::make_unique<QTemporaryDir>();
    courant = Chemin("courant");
    maison = Chemin("maison");
    QDir().mkpath(courant);
    QDir().mkpath(maison);
  }

  void motsSansCatalogue_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("erreurs");  // %1: the folder
    const QString aucun = "Aucun catalogue dans %1\n";
    QTest::newRow("lister") << QStringList{"lister"} << 1 << aucun;
    // The missing catalogue is expected to be reported even though the option is wrong too.
    QTest::newRow("lister, wrong option") << QStringList{"lister", "--tri", "x"} << 1 << aucun;
    QTest::newRow("chercher") << QStringList{"chercher", "D:"} << 1 << aucun;
    QTest::newRow("copier") << QStringList{"copier", "D:", "E:\\Musique"} << 1 << aucun;
    QTest::newRow("renommer") << QStringList{"renommer", "A", "B"} << 1 << aucun;
    QTest::newRow("supprimer") << QStringList{"supprimer", "--tous"} << 1 << aucun;
    QTest::newRow("verifier") << QStringList{"verifier"} << 1 << aucun;
    QTest::newRow("sauvegarder") << QStringList{"sauvegarder", "copie.mdb"} << 1 << aucun;
    // This word works without a catalogue, and a file that does not exist is not an error for it.
    QTest::newRow("titre") << QStringList{"titre", "absent.mp3"} << 0 << "";
    QTest::newRow("cataloguer, wrong use") << QStringList{"cataloguer", "ALBUM"} << 2
                                           << "Usage : tunevault-cli cataloguer NOM LECTEUR [--complet] (par exemple : "
                                              "cataloguer \"Mon CD\" D:)\n";
    // "*" means the message is not compared, only the exit code. Misuse and a bad name give 2,
    // while a well-formed command that cannot be carried out gives 1.
    QTest::newRow("cataloguer, bad name") << QStringList{"cataloguer", "A/B", "D:"} << 2 << "*";
    QTest::newRow("cataloguer, no such drive") << QStringList{"cataloguer", "ALBUM", "Q:"} << 1
                                               << "Le lecteur Q: n'existe pas\n";
  }
  // Run in an empty folder by a user with no per-user folder: nothing is created anywhere.
  void motsSansCatalogue() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, erreurs);
    const ExecutionCli execution = Lancer(arguments, EnvironnementMaison(maison));
    // Texts without %1 come back from arg unchanged, so rows that name no folder can share this
    // line.
    if (erreurs != "*") QCOMPARE(execution.Erreurs, erreurs.arg(courant));
    QCOMPARE(execution.Code, code);
    if (code != 0) QCOMPARE(execution.Sortie, QByteArray());
    // Exactly the two folders made by init: a catalogue, settings file or per-user folder created
    // by the command would add an entry.
    QCOMPARE(Arborescence(racine->path()), (QStringList{"courant", "maison"}));
  }

  // The one word that makes a catalogue, in the folder the rule finds.
  void cataloguerCree() {
    QDir().mkpath(Chemin("musique"));
    EcrireFichier(Chemin("musique/a.mp3"), QByteArray(200, 'x'));
    // Maps D: to the folder holding one track, so the test depends on no real drive. One file
    // there gives the "1" printed and the single catalogue line checked below.
    EcrireFichier(Chemin("programme/Tunevault.drives"), ("D: fixe " + Chemin("musique") + "\n").toUtf8());
    const ExecutionCli execution =
        Lancer({"--dossier", Chemin("programme"), "cataloguer", "ALBUM", "D:"}, EnvironnementMaison(maison));
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, QByteArray("1\n"));
    QCOMPARE(LignesCatalogueFichier(Chemin("programme/Tunevault.mdb")).size(), 1);
    // The working folder stays empty because --dossier sent the catalogue elsewhere.
    QCOMPARE(Arborescence(courant), QStringList());
  }

  void regle_data() {
    QTest::addColumn<QStringList>("options");          // "@" stands for the temporary root
    QTest::addColumn<QString>("variable");             // TUNEVAULT_DOSSIER; empty: unset
    QTest::addColumn<QString>("donnees");              // XDG_DATA_HOME; empty: unset
    QTest::addColumn<QString>("fichierCourant");       // the program file the current folder holds
    QTest::addColumn<bool>("parUtilisateur");          // the per-user folders exist
    QTest::addColumn<QString>("attendu");              // the folder chosen, below the root
    const QStringList aucune;
    QTest::newRow("--dossier first") << QStringList{"--dossier", "@/option"} << "@/variable" << "@/donnees"
                                     << "Tunevault.mdb" << true << "option";
    QTest::newRow("--dossier relative") << QStringList{"--dossier", "option"} << "" << "" << "" << true
                                        << "courant/option";
    // Both folders hold a catalogue, so the title tells that the last --dossier wins.
    QTest::newRow("--dossier twice") << QStringList{"--dossier", "@/variable", "--dossier", "@/option"} << ""
                                     << "" << "" << false << "option";
    // A folder named explicitly is kept even without a catalogue: the per-user ones exist here,
    // yet the expected result is the error naming "vide".
    QTest::newRow("--dossier without catalogue") << QStringList{"--dossier", "@/vide"} << "" << "" << "" << true
                                                 << "vide";
    QTest::newRow("TUNEVAULT_DOSSIER") << aucune << "@/variable" << "@/donnees" << "Tunevault.mdb" << true
                                       << "variable";
    QTest::newRow("catalogue here") << aucune << "" << "@/donnees" << "Tunevault.mdb" << true << "courant";
    // A settings or drives file alone is enough to choose the current folder. No catalogue is
    // there, so the run ends in the error branch although a per-user catalogue exists.
    QTest::newRow("settings here") << aucune << "" << "@/donnees" << "Tunevault.ini" << true << "courant";
    QTest::newRow("drives here") << aucune << "" << "@/donnees" << "Tunevault.drives" << true << "courant";
    QTest::newRow("XDG_DATA_HOME") << aucune << "" << "@/donnees" << "" << true << "donnees/tunevault";
    QTest::newRow("default per-user") << aucune << "" << "" << "" << true << "maison/.local/share/tunevault";
    // A relative value is passed over for the default below the home.
    QTest::newRow("relative XDG_DATA_HOME") << aucune << "" << "donnees" << "" << true
                                            << "maison/.local/share/tunevault";
    // With no per-user folder present, the current folder is the last resort, and the command must
    // not create the missing one.
    QTest::newRow("no per-user folder") << aucune << "" << "@/donnees" << "" << false << "courant";
  }
  // Each folder that may be chosen holds a catalogue whose one title is its name, but the
  // empty one and a current folder with no catalogue file.
  void regle() {
    QFETCH(QStringList, options);
    QFETCH(QString, variable);
    QFETCH(QString, donnees);
    QFETCH(QString, fichierCourant);
    QFETCH(bool, parUtilisateur);
    QFETCH(QString, attendu);
    // These exist in every row, so a wrong choice usually prints another title rather than failing
    // for lack of a catalogue.
    for (const char* nom : {"option", "variable", "courant/option"}) CatalogueNomme(Chemin(nom), nom);
    QDir().mkpath(Chemin("vide"));
    if (parUtilisateur)
      for (const char* nom : {"donnees/tunevault", "maison/.local/share/tunevault"}) CatalogueNomme(Chemin(nom), nom);
    if (fichierCourant == NomFichierCatalogue) CatalogueNomme(courant, "courant");
    else if (!fichierCourant.isEmpty()) EcrireFichier(courant + "/" + fichierCourant);
    const QString racineChemin = racine->path();
    // "@/option" becomes the absolute path below the root; the plain "option" of the relative row
    // has no "@" and stays as it is.
    for (QString& option : options) option.replace("@", racineChemin);
    QProcessEnvironment environnement = EnvironnementMaison(maison);
    if (!variable.isEmpty()) environnement.insert("TUNEVAULT_DOSSIER", QString(variable).replace("@", racineChemin));
    if (!donnees.isEmpty()) environnement.insert("XDG_DATA_HOME", QString(donnees).replace("@", racineChemin));
    // Taken once all the setup is written, so any later difference comes from the command itself.
    const QStringList avant = Arborescence(racineChemin);

    const ExecutionCli execution = Lancer(options + QStringList{"lister"}, environnement);
    // Four rows lead to a folder without a catalogue: "vide", settings here, drives here and no
    // per-user folder. There the path in the error message identifies the folder chosen, as the
    // title does otherwise.
    if (QFile::exists(Chemin(attendu) + "/" + NomFichierCatalogue)) {
      QCOMPARE(execution.Erreurs, QString());
      QCOMPARE(execution.Code, 0);
      const QString titre = attendu == "courant" && fichierCourant == NomFichierCatalogue ? "courant" : attendu;
      QCOMPARE(QString::fromUtf8(execution.Sortie), titre + "\r\n");
    } else {
      QCOMPARE(execution.Erreurs, QString("Aucun catalogue dans %1\n").arg(Chemin(attendu)));
      QCOMPARE(execution.Code, 1);
    }
    QCOMPARE(Arborescence(racineChemin), avant);
  }
};

QTEST_GUILESS_MAIN(TestDossierCommande)
#include "test_dossiercommande.moc"
