/*
 * Checks how drive letters map onto Linux folders, whether the drives come from a written list or
 * are detected from mounts and block devices. A test first lays out its own folder tree, then
 * builds ServiceLecteurs or calls DetecterLecteursLinux on it, so the list, the mount table and
 * the folders must exist before that call. Drives are compared as one-line texts made by Decrire,
 * and failures as the number carried by ErreurES. Tests share no state, but the last one reads the
 * machine's real root folder.
 */
#include <QFile>
#include <QTest>
#include <unistd.h>

#include "platform/lecteurs/detectionlinux.h"
#include "platform/lecteurs/lecteurs.h"
#include "testsupport/dossierprogramme.h"

namespace {

// Type prints as its number, so an optical drive without a disc reads "D: 4 [] [] absent". The
// three texts go through a single arg call, which fills its places in one pass: a folder or volume
// name holding "%4" is not expanded again.
QString Decrire(const Lecteur& lecteur) {
  return QStringLiteral("%1: %2 [%3] [%4] %5")
      .arg(lecteur.Lettre)
      .arg(lecteur.Type)
      .arg(lecteur.Dossier, lecteur.NomVolume, lecteur.Pret ? QStringLiteral("pret") : QStringLiteral("absent"));
}

// Keeps the order of the drives, so comparing the result checks their order as well as their
// contents.
QStringList Decrire(const std::vector<Lecteur>& lecteurs) {
  QStringList lignes;
  for (const Lecteur& lecteur : lecteurs) lignes << Decrire(lecteur);
  return lignes;
}

// Sorts a copy, for folder listings whose order the tests do not fix. The sort is by character
// code: ".cachee" comes before "Album", and capitals before small letters.
QStringList Trie(QStringList noms) {
  noms.sort();
  return noms;
}

// The number of the ErreurES thrown by an operation, 0 when none is.
template <typename Operation>
int NumeroErreur(Operation operation) {
  // Another exception type passes through and fails the test. No table expects 0, so an operation
  // that throws nothing fails its comparison too.
  try {
    operation();
  } catch (const ErreurES& erreur) {
    return erreur.Numero;
  }
  return 0;
}

// A fake Linux system: /proc/self/mounts, /sys/block and /dev/disk laid in a temporary folder.
struct SystemeFactice {
  DossierProgramme dossier;
  // Chemin() ends with a slash; the fake root is handed over without it.
  QString Racine() const { return dossier.Chemin().chopped(1); }
  // A partition is a subfolder of its disk, as in sysfs, and only the disk has a "removable" file.
  // The kind of sdb1 therefore has to be found through sdb.
  void Disque(const QString& nom, bool amovible, const QStringList& partitions = {}) const {
    dossier.CreerFichier(QStringLiteral("sys/block/%1/removable").arg(nom), amovible ? "1\n" : "0\n");
    for (const QString& partition : partitions) dossier.CreerDossier(QStringLiteral("sys/block/%1/%2").arg(nom, partition));
  }
  // The target is relative, as udev writes it: "../../sdb1" leads from dev/disk/by-uuid to
  // dev/sdb1 under the fake root. No test creates that device, so the link dangles and only its
  // target text is of use.
  void Lien(const QString& sorte, const QString& nom, const QString& peripherique) const {
    const QString lien = dossier.CreerDossier(QStringLiteral("dev/disk/by-") + sorte) + QLatin1Char('/') + nom;
    // On failure QVERIFY marks the test as failed but leaves only this helper; the calling test
    // runs on.
    QVERIFY(QFile::link(QStringLiteral("../../") + peripherique, lien));
  }
  // Ends each line with a newline, the last one included, like the kernel's table. Calling it
  // again within a test stands for disks being mounted or taken out.
  void Montages(const QStringList& lignes) const {
    dossier.CreerFichier(QStringLiteral("proc/self/mounts"), (lignes.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  }
};

}  // namespace

// Qt Test runs each private slot as a test; a slot with the suffix _data fills the table whose
// rows the slot of the same name then receives one by one.
class TestLecteurs : public QObject {
  Q_OBJECT

 private slots:
  void lecteursDuFichier() {
    DossierProgramme programme;
    const QString espaces = programme.CreerDossier(QStringLiteral("dossier avec espaces"));
    // Of these ten lines four give a drive. The comment, the blank line, the unknown kind
    // "disquette", the digit used as a letter, the line without a folder and the second D: are
    // passed over without an error. The e: line shows that a small letter is raised, that spaces
    // inside a folder are kept, and that trailing spaces and a carriage return are dropped.
    programme.EcrireLecteurs({
        QStringLiteral("# les lecteurs de test"),
        QString(),
        programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("cdrom")),
        QStringLiteral("e: amovible ") + espaces + QStringLiteral("  \r"),
        QStringLiteral("F: fixe ") + programme.Fichier(QStringLiteral("absent")),
        programme.LecteurDansDossier(QLatin1Char('G'), QStringLiteral("reseau")),
        QStringLiteral("H: disquette ") + espaces,
        QStringLiteral("1: fixe ") + espaces,
        QStringLiteral("I: fixe"),
        QStringLiteral("D: fixe ") + espaces,
    });
    ServiceLecteurs service(programme.Chemin());
    const QString prefixe = programme.Chemin();
    // D: stays type 4 (cdrom), so the first line for a letter wins over the later "fixe". F: is
    // listed although its folder does not exist; only its Pret is false.
    QCOMPARE(Decrire(service.Lecteurs()), QStringList({
                                              QStringLiteral("D: 4 [%1lecteur_D] [] pret").arg(prefixe),
                                              QStringLiteral("E: 1 [%1dossier avec espaces] [] pret").arg(prefixe),
                                              QStringLiteral("F: 2 [%1absent] [] absent").arg(prefixe),
                                              QStringLiteral("G: 3 [%1lecteur_G] [] pret").arg(prefixe),
                                          }));
  }

  void lecteurParNom_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("lettre");  // empty: no such drive
    QTest::newRow("lettre et deux-points") << "D:" << "D";
    QTest::newRow("minuscule") << "g:" << "G";
    QTest::newRow("lettre seule") << "d" << "D";
    // A full path is accepted as a name: what follows the letter and colon plays no part in the
    // search.
    QTest::newRow("chemin complet") << "G:\\Album\\a.mp3" << "G";
    QTest::newRow("lecteur absent") << "Z:" << "";
    QTest::newRow("vide") << "" << "";
  }

  void lecteurParNom() {
    QFETCH(QString, nom);
    QFETCH(QString, lettre);
    DossierProgramme programme;
    programme.EcrireLecteurs({programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("cdrom")),
                              programme.LecteurDansDossier(QLatin1Char('G'), QStringLiteral("fixe"))});
    ServiceLecteurs service(programme.Chemin());
    // An empty expected letter means the search must throw, which the second half checks.
    if (!lettre.isEmpty()) {
      QCOMPARE(QString(service.LecteurParNom(nom).Lettre), lettre);
      return;
    }
    try {
      service.LecteurParNom(nom);
      // Without this line a search that wrongly returned a drive would pass unnoticed.
      QFAIL("no error thrown");
    } catch (const ErreurES& erreur) {
      QCOMPARE(erreur.Numero, 68);
      QCOMPARE(erreur.Description, QStringLiteral("Périphérique non disponible"));
      // what() must carry the description as UTF-8, or its accented letters would come out wrong
      // here.
      QCOMPARE(QString::fromUtf8(erreur.what()), erreur.Description);
    }
  }

  // The way back gives one standard form: a capital letter, and a backslash after the colon even
  // for the bare root. So "D:" returns as "D:\" and "d:\nom.mp3" as "D:\nom.mp3".
  void cheminsAllerRetour_data() {
    QTest::addColumn<QString>("cheminLecteur");
    QTest::addColumn<QString>("relatif");  // native path below the drive folder
    QTest::addColumn<QString>("retour");
    QTest::newRow("fichier a la racine") << "D:\\nom.mp3" << "/nom.mp3" << "D:\\nom.mp3";
    QTest::newRow("fichier imbrique") << "D:\\Album\\Sous dossier\\a.mp3" << "/Album/Sous dossier/a.mp3"
                                      << "D:\\Album\\Sous dossier\\a.mp3";
    QTest::newRow("racine") << "D:\\" << "/" << "D:\\";
    QTest::newRow("racine sans barre") << "D:" << "/" << "D:\\";
    QTest::newRow("lettre minuscule") << "d:\\nom.mp3" << "/nom.mp3" << "D:\\nom.mp3";
  }

  void cheminsAllerRetour() {
    QFETCH(QString, cheminLecteur);
    QFETCH(QString, relatif);
    QFETCH(QString, retour);
    DossierProgramme programme;
    programme.EcrireLecteurs({programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("fixe"))});
    ServiceLecteurs service(programme.Chemin());
    const QString natif = service.CheminNatif(cheminLecteur);
    // The root converts to the drive folder with a closing slash, hence the "/" in the root rows.
    QCOMPARE(natif, programme.Fichier(QStringLiteral("lecteur_D")) + relatif);
    QCOMPARE(service.CheminLecteur(natif), std::optional<QString>(retour));
  }

  void cheminLecteur_data() {
    QTest::addColumn<QString>("natif");  // below the program directory unless it starts with '/'
    QTest::addColumn<QString>("attendu");  // empty: no drive-form path
    QTest::newRow("sous cd") << "cd/a.mp3" << "D:\\a.mp3";
    // "cd2" begins with the text "cd", so comparing prefixes alone would place this file on D:.
    // The drive folder must match up to a slash or the end of the path.
    QTest::newRow("sous cd2, pas cd") << "cd2/a.mp3" << "E:\\a.mp3";
    QTest::newRow("dossier de cd2") << "cd2" << "E:\\";
    // The file lies below both D: (cd) and F: (cd/interne). The deepest folder wins, giving
    // F:\b.mp3 and not D:\interne\b.mp3.
    QTest::newRow("lecteur le plus profond") << "cd/interne/b.mp3" << "F:\\b.mp3";
    QTest::newRow("barre finale") << "cd/Album/" << "D:\\Album";
    QTest::newRow("hors des lecteurs") << "ailleurs/a.mp3" << "";
    QTest::newRow("hors du programme") << "/usr/share/a.mp3" << "";
    // In drive form this backslash would read as a folder separator and lead to another file, so
    // such a name has no drive path.
    QTest::newRow("nom avec barre inverse") << "cd/Album/a\\b.mp3" << "";
  }

  void cheminLecteur() {
    QFETCH(QString, natif);
    QFETCH(QString, attendu);
    DossierProgramme programme;
    programme.EcrireLecteurs({QStringLiteral("D: cdrom ") + programme.CreerDossier(QStringLiteral("cd")),
                              QStringLiteral("E: cdrom ") + programme.CreerDossier(QStringLiteral("cd2")),
                              QStringLiteral("F: fixe ") + programme.CreerDossier(QStringLiteral("cd/interne"))});
    ServiceLecteurs service(programme.Chemin());
    const QString chemin = natif.startsWith(QLatin1Char('/')) ? natif : programme.Fichier(natif);
    const std::optional<QString> trouve = service.CheminLecteur(chemin);
    // "No path" must be an empty optional; an optional holding an empty text would not compare
    // equal.
    QCOMPARE(trouve, attendu.isEmpty() ? std::nullopt : std::optional<QString>(attendu));
  }

  // Error 68 means a well-formed letter that no drive has. Error 52 means the path does not start
  // with a letter and a colon, which covers network paths, digits and empty text.
  void cheminNatifErreurs_data() {
    QTest::addColumn<QString>("cheminLecteur");
    QTest::addColumn<int>("numero");
    QTest::newRow("lecteur absent") << "Z:\\a.mp3" << 68;
    QTest::newRow("sans lettre") << "Album\\a.mp3" << 52;
    QTest::newRow("chemin reseau") << "\\\\serveur\\a.mp3" << 52;
    QTest::newRow("chiffre") << "1:\\a.mp3" << 52;
    QTest::newRow("vide") << "" << 52;
  }

  void cheminNatifErreurs() {
    QFETCH(QString, cheminLecteur);
    QFETCH(int, numero);
    DossierProgramme programme;
    programme.EcrireLecteurs({programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("fixe"))});
    ServiceLecteurs service(programme.Chemin());
    QCOMPARE(NumeroErreur([&] { service.CheminNatif(cheminLecteur); }), numero);
  }

  void dossierListe() {
    DossierProgramme programme;
    programme.EcrireLecteurs({programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("amovible"))});
    // Hidden files and names holding a backslash are listed like others, while b.flac must show up
    // only in the listing of Album.
    for (const char* fichier : {"a.mp3", ".cache.mp3", "nom\\barre.mp3", "Album/b.flac"})
      programme.CreerFichier(QStringLiteral("lecteur_D/") + QLatin1String(fichier));
    programme.CreerDossier(QStringLiteral("lecteur_D/.cachee"));
    programme.CreerDossier(QStringLiteral("lecteur_D/Album/Sous dossier"));
    const QString racine = programme.Fichier(QStringLiteral("lecteur_D/"));
    // The two links are treated differently: the one to a folder appears in neither list, which
    // keeps a walk down the subfolders from looping, while the one to a file is listed among the
    // files.
    QVERIFY(QFile::link(racine + QStringLiteral("Album"), racine + QStringLiteral("lienDossier")));
    QVERIFY(QFile::link(racine + QStringLiteral("a.mp3"), racine + QStringLiteral("lien.mp3")));
    ServiceLecteurs service(programme.Chemin());

    const DossierLecteur dossier = service.Dossier(QStringLiteral("D:"));
    QCOMPARE(dossier.Chemin, QStringLiteral("D:\\"));
    QCOMPARE(Trie(dossier.Fichiers), QStringList({".cache.mp3", "a.mp3", "lien.mp3", "nom\\barre.mp3"}));
    QCOMPARE(Trie(dossier.SousDossiers), QStringList({".cachee", "Album"}));

    // The closing backslash is dropped from a subfolder's path, whereas the root above keeps its
    // own.
    const DossierLecteur album = service.Dossier(QStringLiteral("D:\\Album\\"));
    QCOMPARE(album.Chemin, QStringLiteral("D:\\Album"));
    QCOMPARE(album.Fichiers, QStringList({"b.flac"}));
    QCOMPARE(album.SousDossiers, QStringList({"Sous dossier"}));
    QCOMPARE(service.Dossier(QStringLiteral("D:\\Album\\Sous dossier")).Chemin, QStringLiteral("D:\\Album\\Sous dossier"));
  }

  // Three cases are told apart: 71 when the drive is known but its folder is absent, 76 when the
  // drive is ready but the path below it is not a folder, and 68 or 52 as for CheminNatif.
  void dossierErreurs_data() {
    QTest::addColumn<QString>("cheminLecteur");
    QTest::addColumn<int>("numero");
    QTest::newRow("lecteur pas pret") << "F:\\" << 71;
    QTest::newRow("sous-dossier absent") << "D:\\Absent" << 76;
    QTest::newRow("fichier") << "D:\\a.mp3" << 76;
    QTest::newRow("lecteur absent") << "Z:\\" << 68;
    QTest::newRow("sans lettre") << "Album" << 52;
  }

  void dossierErreurs() {
    QFETCH(QString, cheminLecteur);
    QFETCH(int, numero);
    DossierProgramme programme;
    programme.EcrireLecteurs({programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("fixe")),
                              QStringLiteral("F: cdrom ") + programme.Fichier(QStringLiteral("absent"))});
    programme.CreerFichier(QStringLiteral("lecteur_D/a.mp3"));
    ServiceLecteurs service(programme.Chemin());
    QCOMPARE(NumeroErreur([&] { service.Dossier(cheminLecteur); }), numero);
  }

  void dossierPermissionRefusee() {
    if (geteuid() == 0) QSKIP("root reads any folder");
    DossierProgramme programme;
    programme.EcrireLecteurs({programme.LecteurDansDossier(QLatin1Char('D'), QStringLiteral("fixe"))});
    const QString ferme = programme.CreerDossier(QStringLiteral("lecteur_D/ferme"));
    QVERIFY(QFile::setPermissions(ferme, {}));
    ServiceLecteurs service(programme.Chemin());
    const int numero = NumeroErreur([&] { service.Dossier(QStringLiteral("D:\\ferme")); });
    // Rights come back before the comparison, because a failing QCOMPARE leaves the function at
    // once and the temporary tree would keep a closed folder.
    QFile::setPermissions(ferme, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(numero, 70);
  }

  void detectionLinux() {
    SystemeFactice systeme;
    // sr10 is there for the order: by number it follows sr2 and gets G:, while a text sort would
    // put it right after sr1.
    for (const char* optique : {"sr0", "sr1", "sr2", "sr10"}) systeme.dossier.CreerDossier(QStringLiteral("sys/block/") + QLatin1String(optique));
    systeme.Disque(QStringLiteral("sdb"), true, {QStringLiteral("sdb1")});
    systeme.Disque(QStringLiteral("sda"), false, {QStringLiteral("sda2")});
    // Link names escape bytes in hexadecimal, and the mount table in octal (\040 for a space). The
    // two bytes c3 a9 must be joined before decoding, as together they are one UTF-8 "é".
    systeme.Lien(QStringLiteral("label"), QStringLiteral("MA\\x20CL\\xc3\\xa9"), QStringLiteral("sdb1"));
    systeme.Lien(QStringLiteral("label"), QStringLiteral("DISQUE\\x20AUDIO"), QStringLiteral("sr1"));
    systeme.Lien(QStringLiteral("label"), QStringLiteral("systeme"), QStringLiteral("vda"));
    systeme.Lien(QStringLiteral("uuid"), QStringLiteral("1234-ABCD"), QStringLiteral("sdb1"));
    // proc, tmpfs, the mount under /home and the second mount of sdb1 get no letter; the first
    // mount of a device is the one kept.
    systeme.Montages({
        QStringLiteral("/dev/vda / ext4 rw 0 0"),
        QStringLiteral("proc /proc proc rw 0 0"),
        QStringLiteral("/dev/sr1 /media/moi/DISQUE\\040AUDIO iso9660 ro 0 0"),
        QStringLiteral("/dev/sr10 /srv/dvd udf ro 0 0"),
        QStringLiteral("/dev/sdb1 /media/moi/MA\\040CLE vfat rw 0 0"),
        QStringLiteral("/dev/sda2 /mnt/donnees ext4 rw 0 0"),
        QStringLiteral("serveur:/musique /mnt/nas nfs4 rw 0 0"),
        QStringLiteral("tmpfs /mnt/temp tmpfs rw 0 0"),
        QStringLiteral("/dev/sdd1 /home/moi/ailleurs ext4 rw 0 0"),
        QStringLiteral("/dev/sdb1 /mnt/encore vfat rw 0 0"),
    });
    const QString lettres = systeme.dossier.Fichier(QStringLiteral("Tunevault.lettres"));
    // Optical drives take the letters after C: even when empty, so D: and F: are listed as absent.
    // H: is type 1 because sdb is removable, and its volume name comes from the label link, not
    // from the mount folder, which spells it without the accent.
    QCOMPARE(Decrire(DetecterLecteursLinux(lettres, systeme.Racine())), QStringList({
                                                                             "C: 2 [/] [systeme] pret",
                                                                             "D: 4 [] [] absent",
                                                                             "E: 4 [/media/moi/DISQUE AUDIO] [DISQUE AUDIO] pret",
                                                                             "F: 4 [] [] absent",
                                                                             "G: 4 [/srv/dvd] [] pret",
                                                                             "H: 1 [/media/moi/MA CLE] [MA CLé] pret",
                                                                             "I: 2 [/mnt/donnees] [] pret",
                                                                             "J: 3 [/mnt/nas] [] pret",
                                                                         }));
  }

  void memoireDesLettres() {
    SystemeFactice systeme;
    systeme.dossier.CreerDossier(QStringLiteral("sys/block/sr0"));
    systeme.Disque(QStringLiteral("sdb"), true, {QStringLiteral("sdb1")});
    systeme.Disque(QStringLiteral("sdc"), true, {QStringLiteral("sdc1")});
    systeme.Lien(QStringLiteral("uuid"), QStringLiteral("1111-AAAA"), QStringLiteral("sdb1"));
    systeme.Lien(QStringLiteral("uuid"), QStringLiteral("3333-CCCC"), QStringLiteral("sdc1"));
    systeme.Lien(QStringLiteral("label"), QStringLiteral("SANS\\x20UUID"), QStringLiteral("sdd"));
    const QString premiere = QStringLiteral("/dev/sdb1 /media/moi/PREMIERE vfat rw 0 0");
    const QString sansUuid = QStringLiteral("/dev/sdd /mnt/sans ext4 rw 0 0");
    const QString nouvelle = QStringLiteral("/dev/sdc1 /media/moi/NOUVELLE vfat rw 0 0");
    // Nothing has created this file yet, so the first detection starts with no remembered letters.
    const QString lettres = systeme.dossier.Fichier(QStringLiteral("Tunevault.lettres"));
    // Each call rewrites the mounts and detects afresh with the same letters file, so that file is
    // all that links one call to the next. A drive reads as folder=letter; "=D" is the empty sr0.
    const auto Lettres = [&](const QStringList& montages) {
      systeme.Montages(montages);
      QStringList vues;
      for (const Lecteur& lecteur : DetecterLecteursLinux(lettres, systeme.Racine())) vues << lecteur.Dossier + QLatin1Char('=') + lecteur.Lettre;
      return vues;
    };

    QCOMPARE(Lettres({premiere, sansUuid}), QStringList({"/=C", "=D", "/media/moi/PREMIERE=E", "/mnt/sans=F"}));
    // The first one is taken out: its letter stays reserved.
    QCOMPARE(Lettres({sansUuid, nouvelle}), QStringList({"/=C", "=D", "/mnt/sans=F", "/media/moi/NOUVELLE=G"}));
    // Mounted again elsewhere, it gets its letter back; the label keys the one without UUID.
    QCOMPARE(Lettres({nouvelle, QStringLiteral("/dev/sdb1 /media/moi/AILLEURS vfat rw 0 0"), sansUuid}),
             QStringList({"/=C", "=D", "/media/moi/AILLEURS=E", "/mnt/sans=F", "/media/moi/NOUVELLE=G"}));
    QVERIFY(QFile::exists(lettres));
  }

  void lettresEpuisees() {
    SystemeFactice systeme;
    QStringList montages;
    // arg replaces both places marked %1, so share and folder carry the same number.
    for (int numero = 0; numero < 30; ++numero) montages << QStringLiteral("serveur:/part%1 /mnt/part%1 nfs rw 0 0").arg(numero);
    systeme.Montages(montages);
    const std::vector<Lecteur> lecteurs = DetecterLecteursLinux(systeme.dossier.Fichier(QStringLiteral("Tunevault.lettres")), systeme.Racine());
    // C: is present although the mount table has no line for "/". The 23 letters from D: to Z: go
    // to part0 up to part22, and the seven remaining shares are left out without an error.
    QCOMPARE(lecteurs.size(), size_t(24));  // C: then D: to Z:
    QCOMPARE(lecteurs.back().Lettre, QLatin1Char('Z'));
    QCOMPARE(lecteurs.back().Dossier, QStringLiteral("/mnt/part22"));
  }

  // With no list of drives written, the service falls back on the real system, so only what holds
  // on an ordinary Linux machine is checked: a ready C: on "/" and a usr folder.
  void systemeSansFichierLecteurs() {
    DossierProgramme programme;
    ServiceLecteurs service(programme.Chemin());
    const Lecteur systeme = service.LecteurParNom(QStringLiteral("C:"));
    QCOMPARE(service.Lecteurs().front().Lettre, QLatin1Char('C'));
    QCOMPARE(systeme.Type, int(LecteurFixe));
    QCOMPARE(systeme.Dossier, QStringLiteral("/"));
    QVERIFY(systeme.Pret);
    QCOMPARE(service.CheminLecteur(QStringLiteral("/usr/share")), std::optional<QString>(QStringLiteral("C:\\usr\\share")));
    // The root must give a single backslash, not the empty remainder of the path.
    QCOMPARE(service.CheminLecteur(QStringLiteral("/")), std::optional<QString>(QStringLiteral("C:\\")));
    QCOMPARE(service.CheminNatif(QStringLiteral("C:\\usr\\share")), QStringLiteral("/usr/share"));
    QVERIFY(service.Dossier(QStringLiteral("C:\\")).SousDossiers.contains(QStringLiteral("usr")));
  }
};

// No display is needed, so the tests run on a machine without a screen. The moc include has to
// stay below the class, because Q_OBJECT is used in a source file here.
QTEST_GUILESS_MAIN(TestLecteurs)
#include "test_lecteurs.moc"
