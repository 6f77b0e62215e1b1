/*
 * Runs RescannerCD against a temporary program folder whose drives are plain directories, and
 * checks the rows stored, the boxes shown and the state given back. Each test starts from the two
 * CDs that init catalogues: ALBUM, stored with [CD] paths, and DISQUE, stored with its drive
 * letter. A test changes the discs, sets a current drive and name with Courant, scripts the user's
 * answers, then calls the re-scan. VerifierRendu and the row snapshots taken in init tell whether
 * anything else moved.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "platform/sqlite/requete.h"
#include "scan/cataloguercd.h"
#include "scan/rescannercd.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// An MP3 file: a few silent frames, then an ID3v1 tag.
QByteArray Mp3(const QByteArray& titre) {
  // Pads with zero bytes or cuts to exactly 30, the fixed width of an ID3v1 text field.
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  // The tag must be the last 128 bytes of the file: 3 for TAG, 3 x 30 for the names, 4 for the
  // year, 30 for the empty comment and 1 for the genre.
  return QByteArray(417, '\0') + "TAG" + champ(titre) + champ("Artiste") + champ("Album") + "2024" + champ({}) + '\x0d';
}

// The scripted user, telling the kind of each question and acting before an error box.
class Utilisateur2 : public UtilisateurScripte {
 public:
  // Filled by Question alone; error boxes leave no entry here, though they do appear in Demandes.
  QList<SorteQuestion> Sortes;
  std::function<void(int)> AvantErreur;  // the number of the box, from 1
  // Advances only while AvantErreur is set, as the increment is the argument of that call.
  int NombreErreurs = 0;

  bool Question(const QString& texte, const QString& titre, SorteQuestion sorte) override {
    Sortes << sorte;
    return UtilisateurScripte::Question(texte, titre, sorte);
  }
  bool ErreurReessayer(const QString& texte, const QString& titre) override {
    // The hook runs before the scripted answer is given, so a disc it puts in is already there
    // when Retry is returned.
    if (AvantErreur) AvantErreur(++NombreErreurs);
    return UtilisateurScripte::ErreurReessayer(texte, titre);
  }
};

// Compared whole with an entry of Demandes, where the two texts of a box stand in one string
// around " | ".
const QString QuestionRescan = "Mise à jour des données | Re-scanner ce CD ?";

}  // namespace

class TestRescannerCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  QString dossierC, dossierD, dossierE;
  // The rows as init left them, the reference for a CD that a test must not alter.
  QStringList albumAvant, disqueAvant;

  // The path is given with slashes; the catalogue holds it with backslashes, so Musique/b.mp3 on
  // C: is looked for as C:\Musique\b.mp3.
  void Fichier(const QString& dossierLecteur, const QString& relatif, const QByteArray& contenu) {
    EcrireFichier(dossierLecteur + "/" + relatif, contenu);
  }

  QStringList Lignes(const QString& cd) { return LignesCatalogue(*etat->BaseCatalogue, cd); }
  QStringList Fichiers(const QString& cd) {
    QStringList fichiers;
    for (Requete r(*etat->BaseCatalogue, "SELECT Fichier FROM Listdonnees WHERE Compilation = ?", {cd}); !r.Fin();
         r.Suivant())
      fichiers << r.Texte(0);
    // Sorted so that the expected lists don't depend on the order in which rows were written.
    fichiers.sort();
    return fichiers;
  }

  // The current CD-ROM drive and CD name of the main window, which a re-scan must give back.
  void Courant(const QString& lecteur) {
    etat->LecteurCD = lecteur;
    etat->NomCD = "COURANT";
  }
  // A failed QCOMPARE returns from this helper only: the test is marked as failed, but its next
  // lines still run.
  void VerifierRendu(const QString& lecteur) {
    QCOMPARE(etat->LecteurCD, lecteur);
    QCOMPARE(etat->NomCD, QString("COURANT"));
    QCOMPARE(etat->ModeRescan, 0);
  }
  void VerifierInchange() {
    QCOMPARE(Lignes("ALBUM"), albumAvant);
    QCOMPARE(Lignes("DISQUE"), disqueAvant);
  }

 private slots:
  // ALBUM catalogued from the CD-ROM drive D:, DISQUE from the hard disk C:.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierC = dossier->CreerDossier("disque_c");
    dossierD = dossier->CreerDossier("cd_d");
    dossierE = dossier->CreerDossier("cd_e");
    // Each entry gives a letter, the kind of drive and the directory that stands for its contents.
    dossier->EcrireLecteurs({"C: fixe " + dossierC, "D: cdrom " + dossierD, "E: cdrom " + dossierE});
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    FormatsParDefaut(etat->Formats);
    OuvrirBase(*etat);
    Fichier(dossierD, "Vieux/a.mp3", Mp3("Vieux"));
    Fichier(dossierC, "Musique/a.mp3", Mp3("Disque"));
    UtilisateurScripte utilisateur;
    // CataloguerCD takes its name and drive from the state, so both are set before each call; each
    // disc holds one file, hence the result 1.
    for (const auto& [nom, lecteur] : {std::pair{"ALBUM", "D:"}, std::pair{"DISQUE", "C:"}}) {
      etat->NomCD = nom;
      etat->LecteurCD = lecteur;
      QCOMPARE(CataloguerCD(*etat, utilisateur), 1);
    }
    albumAvant = Lignes("ALBUM");
    disqueAvant = Lignes("DISQUE");
    // The stored path has [CD] in place of D:, which is why a later re-scan of ALBUM can read
    // another drive.
    QCOMPARE(Fichiers("ALBUM"), QStringList{"[CD]\\Vieux\\a.mp3"});
  }
  void cleanup() {
    // The state works on paths inside the program folder, so it is released before the folder
    // object.
    etat.reset();
    dossier.reset();
  }

  // D: still holds Vieux/a.mp3, so finding just the two files of E: proves which drive was read
  // and that the old row was replaced.
  void cdIsLookedForInTheCurrentDrive() {
    Fichier(dossierE, "Neuf/b.mp3", Mp3("B"));
    // These four bytes carry no title, yet the file must still get a row, which brings the count
    // to 2.
    Fichier(dossierE, "Neuf/c.ogg", "OggS");
    Courant("E:");
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    QCOMPARE(RescannerCD(*etat, utilisateur, "ALBUM"), 2);
    QCOMPARE(Fichiers("ALBUM"), QStringList({"[CD]\\Neuf\\b.mp3", "[CD]\\Neuf\\c.ogg"}));
    QCOMPARE(utilisateur.Demandes, QStringList{QuestionRescan});
    QCOMPARE(utilisateur.Sortes, QList<Utilisateur::SorteQuestion>{Utilisateur::SorteQuestion::Confirmation});
    QCOMPARE(Lignes("DISQUE"), disqueAvant);
    VerifierRendu("E:");
  }

  void hardDiskCdIsRescannedWithoutTheDriveQuestion() {
    Fichier(dossierC, "Musique/b.mp3", Mp3("B"));
    // The current CD-ROM drive holds no disc: it plays no part here.
    QVERIFY(QDir(dossierE).removeRecursively());
    Courant("E:");
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    QCOMPARE(RescannerCD(*etat, utilisateur, "DISQUE"), 2);
    QCOMPARE(Fichiers("DISQUE"), QStringList({"C:\\Musique\\a.mp3", "C:\\Musique\\b.mp3"}));
    QCOMPARE(utilisateur.Demandes, QStringList{QuestionRescan});
    QCOMPARE(Lignes("ALBUM"), albumAvant);
    VerifierRendu("E:");
  }

  void answeredNoChangesNothing() {
    // A re-scan done in spite of the answer would show up as a second row.
    Fichier(dossierD, "Vieux/b.mp3", Mp3("B"));
    Courant("D:");
    Utilisateur2 utilisateur;
    utilisateur.Questions = {false};
    QCOMPARE(RescannerCD(*etat, utilisateur, "ALBUM"), 0);
    QCOMPARE(utilisateur.Demandes, QStringList{QuestionRescan});
    VerifierInchange();
    VerifierRendu("D:");
    // The next new-CD cataloguing of that name still asks before replacing it.
    utilisateur.Questions = {false};
    // The drive is still D: and ModeRescan is 0, so this call is an ordinary cataloguing under a
    // name already taken.
    etat->NomCD = "ALBUM";
    QCOMPARE(CataloguerCD(*etat, utilisateur), 0);
    QCOMPARE(utilisateur.Demandes.last(), QString("Attention ! | Ce nom de CD existe déjà.\r\nVoulez-vous le remplacer ?"));
  }

  // Each answer serves one "CD absent" box, true for Retry and false for Cancel, so the length of
  // the list is also the number of boxes expected.
  void cdAbsent_data() {
    QTest::addColumn<QList<bool>>("reponses");
    QTest::addColumn<bool>("insere");  // the disc is put in before the first Retry
    QTest::newRow("Cancel") << QList<bool>{false} << false;
    QTest::newRow("Retry, then Cancel") << QList<bool>{true, false} << false;
    QTest::newRow("Retry once the disc is in") << QList<bool>{true} << true;
  }
  void cdAbsent() {
    QFETCH(QList<bool>, reponses);
    QFETCH(bool, insere);
    // A drive whose directory is gone stands for one without a disc.
    QVERIFY(QDir(dossierD).removeRecursively());
    Courant("D:");
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    utilisateur.Erreurs = reponses;
    utilisateur.AvantErreur = [&](int numero) {
      if (insere && numero == 1) Fichier(dossierD, "Remis/z.mp3", Mp3("Z"));
    };
    const int stockes = RescannerCD(*etat, utilisateur, "ALBUM");
    QStringList attendues = {QuestionRescan};
    // With {true, false} the box comes twice, so three entries are expected: the re-scan question,
    // then the same message two times.
    for (int i = 0; i < reponses.size(); ++i) attendues << "CD absent ! | Insérez le CD ALBUM\r\ndans le lecteur D:";
    QCOMPARE(utilisateur.Demandes, attendues);
    VerifierRendu("D:");
    if (!insere) {
      QCOMPARE(stockes, 0);
      // Cancelling leaves the abandon flag at 1, and the old rows must survive it.
      QCOMPARE(etat->Abandon.load(), 1);
      VerifierInchange();
      return;
    }
    QCOMPARE(stockes, 1);
    QCOMPARE(Fichiers("ALBUM"), QStringList{"[CD]\\Remis\\z.mp3"});
  }

  void preparedStateAndItsRestoration_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("lecteur");
    QTest::newRow("[CD] paths: the current CD-ROM drive") << "ALBUM" << "E:";
    QTest::newRow("hard disk: the stored letter") << "DISQUE" << "C:";
  }
  void preparedStateAndItsRestoration() {
    QFETCH(QString, nom);
    QFETCH(QString, lecteur);
    Courant("E:");
    // Taken before PreparerRescan, which overwrites the current name and drive.
    const EtatAvantRescan avant = MemoriserAvantRescan(*etat);
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    QVERIFY(PreparerRescan(*etat, utilisateur, nom));
    QCOMPARE(etat->ModeRescan, 1);
    QCOMPARE(etat->NomCD, nom);
    QCOMPARE(etat->LecteurCD, lecteur);
    // The test clears the mode itself, so the check below proves the return of the drive and name,
    // not of the mode.
    etat->ModeRescan = 0;
    RestaurerRescan(*etat, avant);
    VerifierRendu("E:");
    VerifierInchange();
  }

  // A letter that is no drive here: no disc to wait for, and the cataloguing's own error box.
  void storedLetterWithoutItsDrive() {
    // Written straight into the catalogue, because F: is not among the drives that init declares
    // and no cataloguing could start from it.
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), Morceaux({{"X - Y", "F:\\x.mp3", 1, "LOIN", "MP3"}}));
    Courant("D:");
    Utilisateur2 utilisateur;
    utilisateur.Questions = {true};
    utilisateur.Erreurs = {false};
    QCOMPARE(RescannerCD(*etat, utilisateur, "LOIN"), 0);
    QCOMPARE(utilisateur.Demandes, QStringList({QuestionRescan, "Erreur ! | Périphérique non disponible"}));
    // The failed cataloguing must leave the stored row in place.
    QCOMPARE(Fichiers("LOIN"), QStringList{"F:\\x.mp3"});
    VerifierRendu("D:");
  }
};

QTEST_GUILESS_MAIN(TestRescannerCD)
#include "test_rescannercd.moc"
