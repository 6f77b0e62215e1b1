/*
 * Checks that LecteurCDApresChoix accepts a chosen drive only when the drive list says it is a
 * CD-ROM, and otherwise returns the previous one, as a capital letter and colon in either case.
 */
#include <QTest>

#include "compare/choixlecteur.h"
#include "platform/lecteurs/lecteurs.h"
#include "testsupport/dossierprogramme.h"

class TestChoixLecteur : public QObject {
  Q_OBJECT

 private slots:
  void onlyACdromDriveBecomesTheProgramsDrive_data() {
    QTest::addColumn<QString>("choisi");
    QTest::addColumn<QString>("precedent");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("a hard disk keeps the previous drive") << "C:" << "D:" << "D:";
    QTest::newRow("a hard disk with its label") << "C: [SYSTEME]" << "D:" << "D:";
    QTest::newRow("a second CD-ROM drive") << "E:" << "D:" << "E:";
    QTest::newRow("a CD-ROM drive with a label keeps only its letter") << "E: [MON DISQUE]" << "D:" << "E:";
    QTest::newRow("lower case") << "e:" << "D:" << "E:";
    QTest::newRow("the same drive") << "D:" << "D:" << "D:";
    // The previous drive carries a label here as well, and the answer must still be the bare "D:".
    QTest::newRow("the previous drive's label is dropped") << "D: [ALBUM]" << "D: [ALBUM]" << "D:";
    QTest::newRow("no such drive") << "Q:" << "D:" << "D:";
    QTest::newRow("nothing chosen") << "" << "D:" << "D:";
    QTest::newRow("no colon") << "E" << "D:" << "D:";
  }
  void onlyACdromDriveBecomesTheProgramsDrive() {
    QFETCH(QString, choisi);
    QFETCH(QString, precedent);
    QFETCH(QString, attendu);
    DossierProgramme dossier;
    // One hard disk and two CD-ROM drives, written before the service is built on that folder. Q:
    // is left out, so it stands for a letter that does not exist.
    dossier.EcrireLecteurs({dossier.LecteurDansDossier('C', "fixe"), dossier.LecteurDansDossier('D', "cdrom"),
                            dossier.LecteurDansDossier('E', "cdrom")});
    ServiceLecteurs service(dossier.Chemin());
    QCOMPARE(LecteurCDApresChoix(service, choisi, precedent), attendu);
  }
};

QTEST_GUILESS_MAIN(TestChoixLecteur)
#include "test_choixlecteur.moc"
