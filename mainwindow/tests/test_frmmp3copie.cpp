/*
 * Runs the main window's copy menu from start to finish on drives that are plain folders. Handlers
 * for the options, copy and clash windows are registered with Quand before menucopierCD is
 * triggered, because the windows open and close inside that trigger. The handlers press the
 * buttons and note what they see in local variables, and the checks follow once the trigger has
 * returned. The tests then compare the destination folder and the program state with what they
 * were before.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QProgressBar>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "compare/arbredossiers.h"
#include "compare/frmcdcopy.h"
#include "compare/frmexistefich.h"
#include "compare/frminfocopy.h"
#include "compare/listeresultats.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "mainwindow/frmmp3.h"
#include "scan/lecteurslist.h"
#include "testsupport/bancprogramme.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/controles.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lignesliste.h"
#include "testsupport/programmefenetre.h"
#include "testsupport/quandfenetre.h"
#include "testsupport/tailleaffichee.h"

namespace {

// The copy button becomes usable when the source has been read, so its enabled state marks the end
// of the analysis.
bool AnalyseFinie(FrmInfoCopy* copie) { return copie->CommandCopier->isEnabled(); }
// One button serves twice: it cancels until the copy ends, then reads "OK" and closes the window.
// A click before this holds would be a cancel.
bool CopieFinie(FrmInfoCopy* copie) { return copie->ComAnnuleCopie->text() == "OK"; }

}  // namespace

// BancProgramme supplies dossier, etat and fenetre, along with Preparer and Liberer. QObject has
// to stay the first base, as moc requires.
class TestFrmMP3Copie : public QObject, BancProgramme {
  Q_OBJECT

  QString dossierF;

  // The catalogue knows "Alpha"; the hard disk C: and the CD-ROM drive E: hold the same
  // three tracks, whose titles are their names, capitalised.
  FrmMP3& Demarrer() {
    // The catalogued Alpha lies in another folder than the Rock folder of the drives, so it cannot
    // be recognised by its full path.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"),
                     Morceaux({{"Alpha", "[CD]\\Vieux\\alpha.mp3", 100, "Ancien", "MP3"}}));
    // The three sizes differ, so the totals show which tracks were counted: 100 + 200 + 50 = 350
    // found, and 250 without Alpha.
    for (const QString source : {"disque C", "cd E"}) {
      dossier->CreerFichier(source + "/Rock/alpha.mp3", QByteArray(100, 'a'));
      dossier->CreerFichier(source + "/beta.mp3", QByteArray(200, 'b'));
      dossier->CreerFichier(source + "/Jazz/gamma.mp3", QByteArray(50, 'g'));
    }
    dossier->CreerDossier("disque F/Musique");
    FrmMP3& f = DemarrerProgramme(etat, fenetre);
    etat->LecteurCD = "D:";
    // The leading space is a marker. The copy writes the label without it, so " D:\" turning into
    // "D:\" shows a rewrite even when the drive stays the same.
    f.Label2->setText(" D:\\");
    // A non-zero offset, so that both its reset to 0 and its return to 3 can be seen.
    etat->DecalageFormats = 3;
    return f;
  }
  // The options as the user sets them: the source, F:\Musique, titles already catalogued left out.
  void ChoisirOptions(FrmCDcopy* options, const QString& source) {
    options->DriveSource->ChoisirLecteur(source);
    // The drive comes before the folder, which lies on it.
    options->Drivedestin->ChoisirLecteur("F:");
    QVERIFY(options->DirDestin->ChoisirDossier("F:\\Musique"));
    options->OptionCopier[1]->setChecked(true);
    options->ComCopierOK->click();
  }

 private slots:
  void init() {
    // Preparer comes first because the folders below are made through dossier. D: is a CD-ROM
    // drive whose folder stays empty.
    Preparer();
    dossierF = dossier->CreerDossier("disque F");
    dossier->EcrireLecteurs({"C: fixe " + dossier->CreerDossier("disque C"), "D: cdrom " + dossier->CreerDossier("cd D"),
                             "E: cdrom " + dossier->CreerDossier("cd E"), "F: fixe " + dossierF});
  }
  void cleanup() { Liberer(); }

  void cancellingTheOptionsStartsNothing() {
    FrmMP3& f = Demarrer();
    // -1 is neither the reset value nor the starting one, so a handler that did not run makes the
    // comparison fail.
    int decalagePendant = -1;
    Quand<FrmCDcopy>(Toujours, [&](FrmCDcopy* options) {
      decalagePendant = etat->DecalageFormats;
      options->DriveSource->ChoisirLecteur("E:");
      options->CommandAnnuler->click();
    });
    f.menucopierCD->trigger();
    // The offset is 0 while the options are open and is back at 3 once they are cancelled.
    QCOMPARE(decalagePendant, 0);
    QCOMPARE(etat->DecalageFormats, 3);
    QVERIFY(!FenetreMontree<FrmInfoCopy>());
    QVERIFY(f.isVisible());
    // Abandon also reads 1 after a copy that ran to its end, so 1 is the value at rest and not a
    // sign of cancellation.
    QCOMPARE(etat->Abandon.load(), 1);
    // E: was picked in the options before the cancel, yet neither the drive nor the label, still
    // with its leading space, has moved.
    QCOMPARE(etat->LecteurCD, QString("D:"));
    QCOMPARE(f.Label2->text(), QString(" D:\\"));
    // The copy window never loaded: it would have kept its geometry.
    QCOMPARE(etat->HauteurInfoCopie, 0);
    QCOMPARE(etat->LargeurInfoCopie, 0);
  }

  // The main window gives way to the copy window, then comes back; only a CD-ROM source
  // becomes the program's drive, and Label2 is written from the drive kept.
  void aCopyGoesIntoTheChosenFolder_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("lecteurApres");
    QTest::newRow("hard disk") << "C:" << "D:";
    QTest::newRow("second CD-ROM drive") << "E:" << "E:";
  }
  void aCopyGoesIntoTheChosenFolder() {
    QFETCH(QString, source);
    QFETCH(QString, lecteurApres);
    FrmMP3& f = Demarrer();
    // The copy window must take over the look of List1: the handler below looks for the italic
    // font and the base colour in its list.
    DonnerApparenceDistincte(*f.List1);
    Quand<FrmCDcopy>(Toujours, [&](FrmCDcopy* options) { ChoisirOptions(options, source); });
    bool principaleCachee = false, sansParent = false, apparence = false;
    QStringList lignes, coches;
    QString lecteurPendant, resumeFin;
    Quand<FrmInfoCopy>(AnalyseFinie, [&](FrmInfoCopy* copie) {
      principaleCachee = !f.isVisible();
      sansParent = !copie->parentWidget();
      apparence = copie->ListInfocopy->font().italic() &&
                  copie->ListInfocopy->palette().color(QPalette::Base) == QColor(5, 40, 90);
      lecteurPendant = etat->LecteurCD;
      lignes = Lignes(copie->ListInfocopy);
      coches = Coches(copie->ListInfocopy);
      // The handler for the end is registered before the click that starts the copy, so it is in
      // place however quickly three tiny files are copied.
      Quand<FrmInfoCopy>(CopieFinie, [&](FrmInfoCopy* fin) {
        resumeFin = fin->LabelInfoCopy->text();
        fin->ComAnnuleCopie->click();
      });
      copie->CommandCopier->click();
    });
    f.menucopierCD->trigger();

    QVERIFY(principaleCachee);
    QVERIFY(sansParent);
    QVERIFY(apparence);
    // While the copy window is open the program's drive is the source, even the hard disk C:. In
    // that row it goes D:, C:, then D: again.
    QCOMPARE(lecteurPendant, source);
    QCOMPARE(lignes, QStringList({"Alpha", "Beta", "Gamma"}));
    // Alpha is listed but left unticked, since its title is in the catalogue.
    QCOMPARE(coches, QStringList({"Beta", "Gamma"}));
    QCOMPARE(resumeFin, QString("Copie terminée.\n\n2 morceaux copiés (%1) sur 3 morceaux trouvés (%2).")
                            .arg(TailleAffichee(250), TailleAffichee(350)));
    const QString depuis = dossier->Chemin() + (source == "C:" ? "disque C" : "cd E");
    QCOMPARE(Empreinte(dossierF + "/Musique/beta.mp3"), Empreinte(depuis + "/beta.mp3"));
    QCOMPARE(Empreinte(dossierF + "/Musique/Jazz/gamma.mp3"), Empreinte(depuis + "/Jazz/gamma.mp3"));
    // Subfolders of the source are kept, as Jazz shows, but Rock held just the unticked Alpha and
    // must not be created empty.
    QVERIFY(!QFileInfo::exists(dossierF + "/Musique/Rock"));
    QVERIFY(!FenetreMontree<FrmInfoCopy>());
    QVERIFY(f.isVisible());
    QCOMPARE(etat->Abandon.load(), 1);
    QCOMPARE(etat->LecteurCD, lecteurApres);
    QCOMPARE(f.Label2->text(), lecteurApres + "\\");
    QCOMPARE(etat->DecalageFormats, 3);
    QCOMPARE(etat->DossierDestination, QString("F:\\Musique"));
    // The copy window kept its geometry as it closed.
    QVERIFY(etat->HauteurInfoCopie > 0);
    QVERIFY(etat->LargeurInfoCopie > 0);
  }

  void aTakenNameIsAnsweredInTheClashWindow() {
    FrmMP3& f = Demarrer();
    const QString ancien = dossierF + "/Musique/beta.mp3";
    EcrireFichier(ancien, "deja la");
    // Taken before the copy, to prove later that the file already there was not overwritten.
    const QByteArray avant = Empreinte(ancien);
    Quand<FrmCDcopy>(Toujours, [&](FrmCDcopy* options) { ChoisirOptions(options, "E:"); });
    QString nomAncien, nomPropose;
    bool auDessusDeLaCopie = false;
    Quand<FrmInfoCopy>(AnalyseFinie, [&](FrmInfoCopy* copie) {
      // copie is captured by value: it is a parameter of the outer handler, which may have
      // returned by the time this one runs.
      Quand<FrmExisteFich>(Toujours, [&, copie](FrmExisteFich* clash) {
        nomAncien = clash->TextAncienNom->text();
        nomPropose = clash->TextNouveauNom->text();
        const QPoint ecart = clash->frameGeometry().center() - copie->frameGeometry().center();
        // What the window frame adds around the content. The centres may differ by that much plus
        // one pixel of rounding, so without a frame the tolerance is 1.
        const QSize cadre = clash->frameGeometry().size() - clash->size();
        auDessusDeLaCopie = QApplication::activeModalWidget() == clash && qAbs(ecart.x()) <= 1 + cadre.width() &&
                            qAbs(ecart.y()) <= 1 + cadre.height();
        clash->TextNouveauNom->setText("beta copie.mp3");
        clash->CommandOK->click();
      });
      Quand<FrmInfoCopy>(CopieFinie, [](FrmInfoCopy* fin) { fin->ComAnnuleCopie->click(); });
      copie->CommandCopier->click();
    });
    f.menucopierCD->trigger();
    QCOMPARE(nomAncien, QString("beta.mp3"));
    QCOMPARE(nomPropose, QString("beta 2.mp3"));
    QVERIFY(auDessusDeLaCopie);
    QCOMPARE(Empreinte(ancien), avant);
    QCOMPARE(Empreinte(dossierF + "/Musique/beta copie.mp3"), Empreinte(dossier->Chemin() + "cd E/beta.mp3"));
    // The proposed name was replaced by the typed one, so it must leave no file.
    QVERIFY(!QFileInfo::exists(dossierF + "/Musique/beta 2.mp3"));
    QVERIFY(f.isVisible());
  }

  // The window's own events run during the copy: its bar moves, and a click on "Annuler"
  // stops the copy inside a large file, which leaves nothing behind.
  void annulerInsideALargeFileStopsTheCopy() {
    FrmMP3& f = Demarrer();
    // Musique must be empty in the end, so this track has to be copied before the small ones; its
    // name sorts ahead of theirs.
    const QString grand = dossier->Chemin() + "cd E/aaa grand.mp3";
    EcrireFichier(grand);
    const int descripteur = ::open(QFile::encodeName(grand).constData(), O_WRONLY);
    QVERIFY(descripteur >= 0);
    // Sets the length to 512 << 20 = 536,870,912 bytes without writing them, which gives a copy
    // long enough to be interrupted.
    QCOMPARE(::ftruncate(descripteur, 512 << 20), 0);
    ::close(descripteur);
    Quand<FrmCDcopy>(Toujours, [&](FrmCDcopy* options) { ChoisirOptions(options, "E:"); });
    QString texte;
    int barre = -1;
    bool barreVisible = false;
    Quand<FrmInfoCopy>(AnalyseFinie, [&](FrmInfoCopy* copie) {
      // Waits until the label names the large file and the bar has left 0, so the click lands in
      // the middle of that file.
      Quand<FrmInfoCopy>(
          [](FrmInfoCopy* c) { return c->LabelInfoCopy->text().contains("grand") && c->BarreProgression->value() > 0; },
          [&](FrmInfoCopy* c) {
            texte = c->LabelInfoCopy->text();
            barre = c->BarreProgression->value();
            barreVisible = c->BarreProgression->isVisible();
            QTest::mouseClick(c->ComAnnuleCopie, Qt::LeftButton);
          });
      copie->CommandCopier->click();
    });
    f.menucopierCD->trigger();
    QCOMPARE(texte, QString("Copie de E:\\aaa grand.mp3\r\n\nAaa grand"));
    QVERIFY(barreVisible);
    // Strictly between the ends: the copy had begun and was not over when the click came.
    QVERIFY(barre > 0 && barre < 100);
    QVERIFY(f.isVisible());
    QCOMPARE(etat->Abandon.load(), 1);
    // Hidden entries are listed too, so a partial file under a dotted name would also fail the
    // test.
    QCOMPARE(QDir(dossierF + "/Musique").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }

  void annulerWhileWaitingCopiesNothing() {
    FrmMP3& f = Demarrer();
    Quand<FrmCDcopy>(Toujours, [&](FrmCDcopy* options) { ChoisirOptions(options, "C:"); });
    // Starts true so that the check below fails if the handler did not run.
    bool fermee = true;
    Quand<FrmInfoCopy>(AnalyseFinie, [&](FrmInfoCopy* copie) {
      // A close request is ignored: the window ends only through its buttons.
      copie->close();
      fermee = !copie->isVisible();
      copie->ComAnnuleCopie->click();
    });
    f.menucopierCD->trigger();
    QVERIFY(!fermee);
    QVERIFY(f.isVisible());
    QCOMPARE(QDir(dossierF + "/Musique").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }
};

QTEST_MAIN(TestFrmMP3Copie)
#include "test_frmmp3copie.moc"
