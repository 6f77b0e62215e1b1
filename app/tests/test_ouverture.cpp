/*
 * Makes the catalogue impossible to open, once by putting a folder under its name and once by
 * filling the disk that holds it. The command is then run and must end with code 1 and a message
 * that names the catalogue and the reason.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/catalogue.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"

// What the command says when the catalogue beside it cannot be opened.
class TestOuverture : public QObject {
  Q_OBJECT

 private slots:
  void aFolderInPlaceOfTheCatalogueIsToldSo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("lister") << QStringList{"lister"};
    QTest::newRow("copier") << QStringList{"copier", "D:", "D:\\"};
    QTest::newRow("cataloguer") << QStringList{"cataloguer", "Album", "D:"};
  }
  void aFolderInPlaceOfTheCatalogueIsToldSo() {
    QFETCH(QStringList, arguments);
    DossierProgramme dossier;
    // D: is a listed drive with a folder, so the copier and cataloguer rows meet the catalogue as
    // their obstacle and not a missing drive.
    dossier.EcrireLecteurs({dossier.LecteurDansDossier('D', "fixe")});
    const QString catalogue = dossier.CreerDossier(NomFichierCatalogue);
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier.Chemin(), arguments);
    QCOMPARE(execution.Erreurs, "Le catalogue \"" + catalogue + "\" ne peut pas être ouvert :\n" +
                                    TexteDossierPasCatalogue + "\n");
    QCOMPARE(execution.Code, 1);
    // The reason goes to the error output only.
    QCOMPARE(execution.Sortie, QByteArray());
    // Left as it was: still an empty folder.
    QCOMPARE(QDir(catalogue).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }

  // Even the engine's shared memory beside the catalogue cannot be made: the engine calls it an
  // input/output error, the system a full disk.
  void aFullDiskAtTheOpeningIsToldAsAFullDisk() {
    DossierProgramme dossier;
    const QString programme = dossier.CreerDossier("programme");
    MontageTmpfs montage(programme, "1m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    const QString catalogue = programme + "/" + NomFichierCatalogue;
    RemplirCatalogue(catalogue, Morceaux({{"Titre", "[CD]\\titre.mp3", 10, "Album", "MP3"}}));
    // The catalogue is closed and its shared memory file is gone. Were it still there, the command
    // would not have to make it, and the full disk might go unnoticed.
    QVERIFY(!QFile::exists(catalogue + "-shm"));
    QFile remplissage(programme + "/remplissage");
    QVERIFY(remplissage.open(QIODevice::WriteOnly));
    // QFile buffers what it writes, so a write can seem to succeed on a full disk; the flush is
    // what reveals it. The loop ends at the first short write or failed flush. It must come after
    // RemplirCatalogue, which needs the room.
    while (remplissage.write(QByteArray(4096, 'r')) == 4096 && remplissage.flush()) {
    }
    remplissage.close();
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), programme, {"lister"});
    QCOMPARE(execution.Erreurs, "Le catalogue \"" + catalogue + "\" ne peut pas être ouvert :\nDisque plein\n");
    QCOMPARE(execution.Code, 1);
  }
};

QTEST_GUILESS_MAIN(TestOuverture)
#include "test_ouverture.moc"
