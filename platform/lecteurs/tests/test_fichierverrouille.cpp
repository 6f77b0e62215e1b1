/*
 * Checks that a lock, and not the mere presence of a file, decides whether it may be deleted as
 * abandoned. The lock is held in turn by nobody, by this process and by a child process, and files
 * are also taken again after deletion and created under unique names. The temporary folder is
 * shared by all the tests, so each uses names of its own.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/lecteurs/fichierverrouille.h"
#include "testsupport/verroutenu.h"

class TestFichierVerrouille : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;

  QString Creer(const QString& nom) {
    QFile fichier(dossier.filePath(nom));
    if (!fichier.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(nom));
    fichier.write("contenu");
    return fichier.fileName();
  }

 private slots:
  // Who holds the lock decides, never the name.
  void effacerSiAbandonne_data() {
    QTest::addColumn<QString>("tenu");
    QTest::addColumn<bool>("efface");
    QTest::newRow("no holder") << "" << true;
    QTest::newRow("held by this program") << "ici" << false;
    QTest::newRow("held by another program") << "ailleurs" << false;
  }
  void effacerSiAbandonne() {
    QFETCH(QString, tenu);
    QFETCH(bool, efface);
    const QString chemin = Creer("liste");
    const QString journal = Creer("liste-journal");
    FichierVerrouille ici;
    QProcess ailleurs;
    if (tenu == "ici") QVERIFY(ici.Prendre(chemin));
    if (tenu == "ailleurs") QVERIFY(TenirVerrou(ailleurs, chemin));
    // The suffix names a companion file, "liste-journal", which must go or stay together with
    // "liste".
    QCOMPARE(FichierVerrouille::EffacerSiAbandonne(chemin, {"-journal"}), efface);
    QCOMPARE(QFile::exists(chemin), !efface);
    QCOMPARE(QFile::exists(journal), !efface);
    if (tenu == "ailleurs") {
      // The other program must have ended before the files are removed and the next row starts.
      ailleurs.kill();
      QVERIFY(ailleurs.waitForFinished());
    }
    ici.Lacher();
    QFile::remove(chemin);
    QFile::remove(journal);
  }

  void missingFileIsNotDeleted() {
    QVERIFY(!FichierVerrouille::EffacerSiAbandonne(dossier.filePath("absent")));
  }

  // Deleted by a later program, the file is made and held again by its next taking.
  void takenAgainOnceDeleted() {
    const QString chemin = dossier.filePath("propre");
    FichierVerrouille fichier;
    QVERIFY(fichier.Prendre(chemin));
    QVERIFY(QFile::exists(chemin));
    QVERIFY(fichier.Tenu());
    QVERIFY(QFile::remove(chemin));
    // The lock taken on the deleted file no longer counts: what matters is holding the file now
    // found under that name.
    QVERIFY(!fichier.Tenu());
    QVERIFY(fichier.Prendre(chemin));
    QVERIFY(fichier.Tenu());
    QVERIFY(!FichierVerrouille::EffacerSiAbandonne(chemin));
    fichier.Lacher();
    QVERIFY(FichierVerrouille::EffacerSiAbandonne(chemin));
  }

  void createsUniqueHeldFiles() {
    int erreur = 0;
    FichierVerrouille premier, second;
    const QString a = premier.CreerUnique(dossier.filePath(".copie.partiel-"), erreur);
    const QString b = second.CreerUnique(dossier.filePath(".copie.partiel-"), erreur);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && a != b);
    QVERIFY(a.startsWith(dossier.filePath(".copie.partiel-")));
    QVERIFY(!FichierVerrouille::EffacerSiAbandonne(a));
    // A failure gives an empty name and puts the system's error number in the second argument.
    QVERIFY(premier.CreerUnique(dossier.filePath("absent/x-"), erreur).isEmpty());
    QCOMPARE(erreur, ENOENT);
  }
};

QTEST_GUILESS_MAIN(TestFichierVerrouille)
#include "test_fichierverrouille.moc"
