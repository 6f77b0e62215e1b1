#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "core/demarrage.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "scan/cataloguercd.h"
#include "scan/rescannercd.h"
#include "tags/versionlecteurs.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/utilisateurscripte.h"

namespace {

constexpr int NombreAlbums = 10, PistesParAlbum = 20;
// An hour ago: a modification time a re-scan trusts.
const time_t Autrefois = time(nullptr) - 3600;

// An MP3 file: silent frames the title reader skips, then an ID3v1 tag.
QByteArray Mp3(const QByteArray& titre, int remplissage = 20000) {
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  return QByteArray(remplissage, '\0') + "TAG" + champ(titre) + champ("Artiste") + champ("Album") + "2024" + champ({}) +
         '\x0d';
}

void Dater(const QString& chemin, time_t quand) {
  const struct utimbuf dates{quand, quand};
  QVERIFY(::utime(QFile::encodeName(chemin).constData(), &dates) == 0);
}

// The bytes this process has read so far, by any means.
qint64 OctetsLus() {
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& ligne : io.readAll().split('\n'))
    if (ligne.startsWith("rchar:")) return ligne.mid(6).trimmed().toLongLong();
  return -1;
}

// The files opened below a tree while it watches (the walk's folders left out), by name.
class Ouvertures {
 public:
  explicit Ouvertures(const QString& racine) : descripteur(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    Surveiller(racine);
  }
  ~Ouvertures() { ::close(descripteur); }
  QStringList Noms() {
    QStringList noms;
    alignas(inotify_event) char tampon[1 << 16];
    for (ssize_t lus; (lus = ::read(descripteur, tampon, sizeof tampon)) > 0;)
      for (char* p = tampon; p < tampon + lus;) {
        const auto* evenement = reinterpret_cast<const inotify_event*>(p);
        if (!(evenement->mask & IN_ISDIR) && evenement->len > 0)
          noms << dossiers.value(evenement->wd) + QString::fromUtf8(evenement->name);
        p += sizeof(inotify_event) + evenement->len;
      }
    noms.removeDuplicates();
    noms.sort();
    return noms;
  }

 private:
  void Surveiller(const QString& dossier, const QString& relatif = {}) {
    const int surveillance = inotify_add_watch(descripteur, QFile::encodeName(dossier).constData(), IN_OPEN);
    QVERIFY(surveillance >= 0);
    dossiers.insert(surveillance, relatif);
    for (const QString& sous : QDir(dossier).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      Surveiller(dossier + "/" + sous, relatif + sous + "/");
  }
  int descripteur;
  QHash<int, QString> dossiers;  // the relative folder of each watch
};

enum class Changement { Aucun, MemeTailleAutreDate, AutreTaille, Ajout, Retrait, TitreChangeALaMain, AutresLecteurs };

}  // namespace

Q_DECLARE_METATYPE(Changement)

// A re-scan reads only the files that changed since the CD was catalogued, and still writes the
// rows a full reading writes; the pooled reading of a fixed drive and the one-file-at-a-time
// reading of a CD-ROM drive alike.
class TestRescanPartiel : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  QString arbre;

  QString Piste(int album, int piste) const {
    return arbre + QString("/Album %1/%2 piste.mp3").arg(album).arg(piste, 2, 10, QChar('0'));
  }
  // Every field of the CD's rows and of their side rows, in the rows' order.
  QStringList Lignes() {
    QStringList lignes;
    for (Requete r(*etat->BaseCatalogue,
                   "SELECT l.Nom, l.Fichier, l.Taille, l.Compilation, l.Type, l.NomCompil, l.FichierCompil, p.Compilation,"
                   " p.Fichier, p.Taille, p.Modification, p.Duree, p.Debit, p.Frequence, p.Canaux, p.Lecture FROM Listdonnees l"
                   " LEFT JOIN ProprietesAudio p ON p.Compilation = l.Compilation AND p.Fichier = l.Fichier"
                   " WHERE l.Compilation = 'ALBUM' ORDER BY l.rowid");
         !r.Fin(); r.Suivant()) {
      QStringList champs;
      for (int c = 0; c < 16; ++c) champs << (r.Champ(c).isNull() ? QString("NULL") : r.Texte(c));
      lignes << champs.join(" | ");
    }
    return lignes;
  }
  int Cataloguer(Relecture relecture) {
    UtilisateurScripte utilisateur;
    etat->NomCD = "ALBUM";
    etat->LecteurCD = "G:";
    etat->ModeRescan = 1;
    return CataloguerCD(*etat, utilisateur, MorceauxEnAttente::PlafondParDefaut, relecture);
  }
  int Rescanner() {
    UtilisateurScripte utilisateur;
    utilisateur.Questions = {true};
    return RescannerCD(*etat, utilisateur, "ALBUM");
  }

 private slots:
  void init() {
    QFETCH_GLOBAL(QString, lecteur);
    dossier = std::make_unique<DossierProgramme>();
    arbre = dossier->CreerDossier("arbre");
    dossier->EcrireLecteurs({"G: " + lecteur + " " + arbre});
    for (int album = 0; album < NombreAlbums; ++album)
      for (int piste = 0; piste < PistesParAlbum; ++piste) {
        EcrireFichier(Piste(album, piste), Mp3(QString("Titre %1-%2").arg(album).arg(piste).toUtf8()));
        Dater(Piste(album, piste), Autrefois);
      }
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    FormatsParDefaut(etat->Formats);
    OuvrirBase(*etat);
    QCOMPARE(Cataloguer(Relecture::Complete), NombreAlbums * PistesParAlbum);
  }
  void cleanup() {
    etat.reset();
    dossier.reset();
  }
  void initTestCase_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::newRow("fixed drive, pooled reading") << "fixe";
    QTest::newRow("CD-ROM drive, one file at a time") << "cdrom";
  }

  void readsOnlyWhatChanged_data() {
    QTest::addColumn<Changement>("changement");
    QTest::addColumn<QStringList>("lus");
    QTest::addColumn<int>("lignesChangees");
    QTest::newRow("unchanged") << Changement::Aucun << QStringList{} << 0;
    QTest::newRow("same size, new date") << Changement::MemeTailleAutreDate << QStringList{"Album 3/05 piste.mp3"} << 1;
    QTest::newRow("new size") << Changement::AutreTaille << QStringList{"Album 3/05 piste.mp3"} << 1;
    QTest::newRow("added") << Changement::Ajout << QStringList{"Album 3/nouvelle.mp3"} << 1;
    QTest::newRow("removed") << Changement::Retrait << QStringList{} << 1;
    QTest::newRow("title changed by hand") << Changement::TitreChangeALaMain << QStringList{"Album 3/05 piste.mp3"} << 0;
    // Read again, its side row is back to what it was: the readers' version of today.
    QTest::newRow("read by older readers") << Changement::AutresLecteurs << QStringList{"Album 3/05 piste.mp3"} << 0;
  }
  void readsOnlyWhatChanged() {
    QFETCH(Changement, changement);
    QFETCH(QStringList, lus);
    QFETCH(int, lignesChangees);
    const QStringList avant = Lignes();
    const QString fichier = Piste(3, 5);
    switch (changement) {
      case Changement::Aucun: break;
      case Changement::MemeTailleAutreDate:
        EcrireFichier(fichier, Mp3("Autre titre 3-5"));
        Dater(fichier, Autrefois + 60);
        break;
      case Changement::AutreTaille:
        EcrireFichier(fichier, Mp3("Titre 3-5", 30000));
        Dater(fichier, Autrefois);
        break;
      case Changement::Ajout:
        EcrireFichier(arbre + "/Album 3/nouvelle.mp3", Mp3("Nouvelle"));
        Dater(arbre + "/Album 3/nouvelle.mp3", Autrefois);
        break;
      case Changement::Retrait: QVERIFY(QFile::remove(fichier)); break;
      case Changement::TitreChangeALaMain:
        Requete(*etat->BaseCatalogue, "UPDATE Listdonnees SET Nom = 'À la main' WHERE Fichier LIKE '%Album 3%05 piste.mp3'");
        break;
      case Changement::AutresLecteurs:
        Requete(*etat->BaseCatalogue, "UPDATE ProprietesAudio SET Lecture = ? WHERE Fichier LIKE '%Album 3%05 piste.mp3'",
                {VersionLecteurs - 1});
        break;
    }
    Ouvertures ouvertures(arbre);
    const qint64 lusAvant = OctetsLus();
    Rescanner();
    const qint64 octetsRescan = OctetsLus() - lusAvant;
    QCOMPARE(ouvertures.Noms(), lus);
    const QStringList rescan = Lignes();
    // The rows differ from those before by the change only.
    QStringList changees = rescan;
    for (const QString& ligne : avant) changees.removeOne(ligne);
    QCOMPARE(changees.size(), changement == Changement::Retrait ? 0 : lignesChangees);
    QCOMPARE(rescan.size(), avant.size() + (changement == Changement::Ajout) - (changement == Changement::Retrait));
    // And they are exactly those of a full reading, every field of both tables.
    const qint64 lusComplet = OctetsLus();
    Cataloguer(Relecture::Complete);
    const qint64 octetsComplet = OctetsLus() - lusComplet;
    QCOMPARE(rescan, Lignes());
    QCOMPARE(ouvertures.Noms().size(), NombreAlbums * PistesParAlbum - (changement == Changement::Retrait) +
                                           (changement == Changement::Ajout));
    // The files themselves are 20 KB each, a reading takes two 4 KiB reads of each.
    if (changement == Changement::Aucun) QVERIFY2(octetsRescan * 4 < octetsComplet, qPrintable(QString("%1 against %2").arg(octetsRescan).arg(octetsComplet)));
  }

  // Rows changed by another tool in a way that no reading gives: the re-scan writes them
  // again as a full reading would, even with every file unchanged.
  void rewritesWhatNoReadingGives_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("compound title") << "UPDATE Listdonnees SET NomCompil = 'autre' WHERE rowid = 7";
    QTest::newRow("compound path") << "UPDATE Listdonnees SET FichierCompil = 'autre' WHERE rowid = 9";
    QTest::newRow("type") << "UPDATE Listdonnees SET Type = 'OGG' WHERE rowid = 11";
    QTest::newRow("a row twice") << "INSERT INTO Listdonnees SELECT * FROM Listdonnees WHERE rowid = 5";
    QTest::newRow("rows in another order") << "UPDATE Listdonnees SET rowid = rowid + 100000 WHERE rowid = 3";
    QTest::newRow("CD name in another letter case") << "UPDATE Listdonnees SET Compilation = 'Album' WHERE rowid = 2";
  }
  void rewritesWhatNoReadingGives() {
    QFETCH(QString, sql);
    const QStringList avant = Lignes();
    BaseSqlite& base = *etat->BaseCatalogue;
    base.Executer(sql.toUtf8().constData());
    QVERIFY(Lignes() != avant);
    Cataloguer(Relecture::Changes);
    QCOMPARE(Lignes(), avant);
  }

  // A file rewritten in place with its size and date put back keeps its stored title; the
  // complete reading reads it again.
  void completeReadsEveryFile() {
    const QString fichier = Piste(7, 2);
    EcrireFichier(fichier, Mp3("Titre 7-X"));
    Dater(fichier, Autrefois);
    const QStringList avant = Lignes();
    Cataloguer(Relecture::Changes);
    QCOMPARE(Lignes(), avant);
    Cataloguer(Relecture::Complete);
    QCOMPARE(Lignes().filter("Titre 7-X").size(), 1);
  }

  // A file changed just before it was read is read again next time, even at the same date.
  void recentFileIsReadAgain() {
    const QString fichier = Piste(1, 1);
    EcrireFichier(fichier, Mp3("Titre 1-1"));
    Cataloguer(Relecture::Changes);
    QVERIFY(Requete(*etat->BaseCatalogue, "SELECT Modification FROM ProprietesAudio WHERE Fichier LIKE '%Album 1%01 piste.mp3'")
                .Champ(0)
                .isNull());
    struct stat etatFichier {};
    QVERIFY(::stat(QFile::encodeName(fichier).constData(), &etatFichier) == 0);
    EcrireFichier(fichier, Mp3("Titre 1-Y"));
    const struct timespec dates[2] = {etatFichier.st_mtim, etatFichier.st_mtim};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(fichier).constData(), dates, 0) == 0);
    Cataloguer(Relecture::Changes);
    QCOMPARE(Lignes().filter("Titre 1-Y").size(), 1);
  }

  // A row of an older catalogue, or one a shell inserted, has no side row: its file is read.
  void rowWithoutSideRowIsRead() {
    Requete(*etat->BaseCatalogue, "DELETE FROM ProprietesAudio WHERE Fichier LIKE '%Album 2%02 piste.mp3'");
    Ouvertures ouvertures(arbre);
    Rescanner();
    QCOMPARE(ouvertures.Noms(), QStringList{"Album 2/02 piste.mp3"});
    QCOMPARE(Requete(*etat->BaseCatalogue, "SELECT count(*) FROM ProprietesAudio").Entier(0),
             qint64(NombreAlbums * PistesParAlbum));
  }
};

QTEST_GUILESS_MAIN(TestRescanPartiel)
#include "test_rescanpartiel.moc"
