/*
 * Runs the search for already catalogued tracks from the main window's menu: drive choice, result
 * window, then return to the main window. Handlers are registered with QuandModale and Quand
 * before menuRechCD is triggered, because the trigger returns only when the search is over or
 * cancelled; they copy what they see into locals, and the assertions come afterwards. Demarrer
 * sets up a catalogue and source files whose titles and sizes match to different degrees, with D:
 * as the current drive.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "compare/frminforech.h"
#include "compare/frmrechcd.h"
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
#include "testsupport/quandmodale.h"
#include "testsupport/tailleaffichee.h"

namespace {

// The button reads "Annuler" while the search runs and "OK" once the summary is shown, so its text
// tells when the results can be read.
bool Termine(FrmInfoRech* resultats) { return resultats->CommandOkannul->text() == "OK"; }

}  // namespace

// The folder, state and window used below come from BancProgramme, prepared in init and released
// in cleanup. QObject stays first among the bases, as moc requires.
class TestFrmMP3Recherche : public QObject, BancProgramme {
  Q_OBJECT


  // The catalogue knows "Alpha" (same size on the sources) and "Beta" (another size); a
  // file's title is its name, capitalised.
  FrmMP3& Demarrer() {
    // Filled before the program starts. Against the files below, alpha matches in title and size
    // (100), beta in title alone (200 against 999), and gamma is unknown.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"),
                     Morceaux({{"Alpha", "[CD]\\Vieux\\alpha.mp3", 100, "Ancien", "MP3"},
                               {"Beta", "[CD]\\beta.mp3", 999, "Ancien", "MP3"}}));
    for (const QString source : {"disque C", "cd E"}) {
      dossier->CreerFichier(source + "/Rock/alpha.mp3", QByteArray(100, '\0'));
      dossier->CreerFichier(source + "/beta.mp3", QByteArray(200, '\0'));
      dossier->CreerFichier(source + "/gamma.mp3", QByteArray(50, '\0'));
    }
    FrmMP3& f = DemarrerProgramme(etat, fenetre);
    // Sets the starting drive whatever the start-up chose. The leading space in Label2 later shows
    // whether the text was rewritten.
    etat->LecteurCD = "D:";
    f.Label2->setText(" D:\\");
    return f;
  }

 private slots:
  void init() {
    Preparer();
    // One fixed disk and two CD-ROM drives: C: and E: receive the same files, so their results
    // differ by drive kind alone, and D: stays empty.
    dossier->EcrireLecteurs({"C: fixe " + dossier->CreerDossier("disque C"), "D: cdrom " + dossier->CreerDossier("cd D"),
                             "E: cdrom " + dossier->CreerDossier("cd E")});
  }
  void cleanup() { Liberer(); }

  // The drive choice shows the search's texts, centred over the main window, the current
  // drive chosen; Annuler, Escape and the close box start nothing.
  void cancellingTheDriveChoiceStartsNothing_data() {
    QTest::addColumn<int>("maniere");
    QTest::newRow("Annuler") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void cancellingTheDriveChoiceStartsNothing() {
    QFETCH(int, maniere);
    FrmMP3& f = Demarrer();
    QString titre, texte, selection;
    bool explication = false, centree = false;
    QuandModale<FrmRechCD>([&](FrmRechCD* choix) {
      titre = choix->windowTitle();
      texte = choix->LabelRech->text();
      explication = choix->LabelRechtitre->isVisible();
      selection = choix->DriveRech->currentText();
      const QPoint ecart = choix->frameGeometry().center() - f.frameGeometry().center();
      // Placed as it loads, before its frame is known.
      const QSize cadre = choix->frameGeometry().size() - choix->size();
      // The frame's size is allowed as a margin on top of one pixel: a frame adding 2 by 30 pixels
      // accepts offsets up to 3 and 31.
      centree = qAbs(ecart.x()) <= 1 + cadre.width() && qAbs(ecart.y()) <= 1 + cadre.height();
      // Another drive is picked before cancelling, so the later checks prove that the choice is
      // dropped.
      choix->DriveRech->ChoisirLecteur("E:");
      if (maniere == 0) choix->CommandAnnul->click();
      else if (maniere == 1) QTest::keyClick(choix, Qt::Key_Escape);
      else choix->close();
    });
    f.menuRechCD->trigger();
    QCOMPARE(titre, QString("Recherche sur CD titres déjà mémorisés"));
    QCOMPARE(texte, QString("Sélectionnez le lecteur de votre choix (et insérez-y un CD si le lecteur est de type CD ROM)"));
    QVERIFY(explication);
    QVERIFY(centree);
    // The drive list shows its letters in lower case, while the state keeps "D:".
    QCOMPARE(selection, QString("d:"));
    QVERIFY(!FenetreMontree<FrmInfoRech>());
    QVERIFY(f.isVisible());
    QCOMPARE(etat->LecteurCD, QString("D:"));
    QCOMPARE(f.Label2->text(), QString(" D:\\"));
    // The result window never loaded: it would have kept its geometry.
    QCOMPARE(etat->HauteurInfoRech, 0);
    QCOMPARE(etat->LargeurInfoRech, 0);
  }

  // The main window gives way to the results, then comes back; only a CD-ROM source
  // becomes the program's drive, and Label2 is written from the drive kept.
  void aSearchShowsTheKnownTracks_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("lecteurApres");
    QTest::newRow("hard disk") << "C:" << "D:";
    QTest::newRow("second CD-ROM drive") << "E:" << "E:";
  }
  void aSearchShowsTheKnownTracks() {
    QFETCH(QString, source);
    QFETCH(QString, lecteurApres);
    FrmMP3& f = Demarrer();
    // Gives the main list a recognisable look before the search, so that the result lists can be
    // seen to take it over.
    DonnerApparenceDistincte(*f.List1);

    QuandModale<FrmRechCD>([&](FrmRechCD* choix) {
      choix->DriveRech->ChoisirLecteur(source);
      choix->CommandOK->click();
    });
    bool principaleCachee = false, italique = false, couleurFond = false, sansParent = false;
    QString lecteurPendant, resume;
    QStringList liste1, liste2, chemins1;
    Quand<FrmInfoRech>(Termine, [&](FrmInfoRech* r) {
      principaleCachee = !f.isVisible();
      // During the search the state holds the source even when it is a hard disk; for C: the
      // former drive is back afterwards.
      lecteurPendant = etat->LecteurCD;
      italique = r->List1->font().italic() && r->List2->font().italic();
      couleurFond = r->List2->palette().color(QPalette::Base) == QColor(5, 40, 90);
      sansParent = !r->parentWidget();
      resume = r->Label2->text();
      liste1 = Lignes(r->List1);
      liste2 = Lignes(r->List2);
      chemins1 = r->List1->Chemins();
      // Closes the results; until then the trigger below does not return.
      r->CommandOkannul->click();
    });
    f.menuRechCD->trigger();

    QVERIFY(principaleCachee);
    QVERIFY(sansParent);
    QVERIFY(italique);
    QVERIFY(couleurFond);
    QCOMPARE(lecteurPendant, source);
    // The first list matches on title alone and keeps both known tracks; the second also wants the
    // same size, which leaves Alpha.
    QCOMPARE(liste1, QStringList({"Alpha", "Beta"}));
    QCOMPARE(liste2, QStringList({"Alpha"}));
    QCOMPARE(chemins1, QStringList({source + "\\Rock\\alpha.mp3", source + "\\beta.mp3"}));
    // Of 350 bytes in three files, method 1 finds gamma new (50) and alpha and beta known (100 +
    // 200 = 300). Method 2 counts beta as new too: 50 + 200 = 250, against 100 known.
    QCOMPARE(resume, QString("Analyse terminée.\n\nMéthode 1 : 1 nouveaux morceaux (%1) sur 3 - 2 morceaux déjà "
                             "mémorisés (%2).\nMéthode 2 : 2 nouveaux morceaux (%3) sur 3 - 1 morceaux déjà "
                             "mémorisés (%4).")
                         .arg(TailleAffichee(50), TailleAffichee(300), TailleAffichee(250), TailleAffichee(100)));
    QVERIFY(!FenetreMontree<FrmInfoRech>());
    QVERIFY(f.isVisible());
    // Leaving with OK sets the flag too, not just an interrupted search.
    QCOMPARE(etat->Abandon.load(), 1);
    QCOMPARE(etat->LecteurCD, lecteurApres);
    // No leading space here, unlike the text Demarrer put in, so Label2 was rewritten even when
    // the drive is D: again.
    QCOMPARE(f.Label2->text(), lecteurApres + "\\");
  }

  // "Annuler" while the drive is walked ends the search; a close request is ignored.
  void annulerDuringTheWalkEndsTheSearch() {
    FrmMP3& f = Demarrer();
    QuandModale<FrmRechCD>([&](FrmRechCD* choix) {
      choix->DriveRech->ChoisirLecteur("C:");
      choix->CommandOK->click();
    });
    QString texte, bouton;
    bool activeDesLeDebut = false, fermetureIgnoree = false;
    // The condition is true at once, so the handler runs on the window as first seen, before the
    // reading has ended.
    Quand<FrmInfoRech>([](FrmInfoRech*) { return true; }, [&](FrmInfoRech* r) {
      texte = r->Label2->text();
      bouton = r->CommandOkannul->text();
      activeDesLeDebut = r->CommandOkannul->isEnabled();
      // close() returns false when the window refuses. Abandon still at 0 shows that the refused
      // request did not cancel the search either; the click below does.
      fermetureIgnoree = !r->close() && r->isVisible() && etat->Abandon == 0;
      r->CommandOkannul->click();
    });
    f.menuRechCD->trigger();
    QCOMPARE(texte, QString("Lecture en cours. Patientez quelques instants..."));
    QCOMPARE(bouton, QString("Annuler"));
    QVERIFY(activeDesLeDebut);
    QVERIFY(fermetureIgnoree);
    QVERIFY(!FenetreMontree<FrmInfoRech>());
    QVERIFY(f.isVisible());
    QCOMPARE(etat->LecteurCD, QString("D:"));
  }

  // The reading shows its percentage in Label2 and on the bar beside it, the button
  // enabled; the summary hides the bar.
  void theReadingShowsItsProgress() {
    FrmMP3& f = Demarrer();
    QuandModale<FrmRechCD>([&](FrmRechCD* choix) {
      choix->DriveRech->ChoisirLecteur("E:");
      choix->CommandOK->click();
    });
    QString texte;
    // The starting values are the opposite of what is expected, so a handler that did not run
    // makes the test fail.
    bool barreVue = false, active = false, barreApres = true;
    int valeur = -1;
    Quand<FrmInfoRech>(
        [](FrmInfoRech* r) { return r->Label2->text().startsWith("Analyse des morceaux en cours..."); },
        [&](FrmInfoRech* r) {
          texte = r->Label2->text();
          barreVue = r->BarreProgression->isVisible();
          valeur = r->BarreProgression->value();
          active = r->CommandOkannul->isEnabled();
          // Registered from inside the first handler, which returns without clicking so that the
          // reading can go on to its summary. This second handler then closes the window.
          Quand<FrmInfoRech>(Termine, [&](FrmInfoRech* r) {
            barreApres = r->BarreProgression->isVisible();
            r->CommandOkannul->click();
          });
        });
    f.menuRechCD->trigger();
    // The number in the text must be the bar's own value: at 33 the text ends in "33%".
    QCOMPARE(texte, QString("Analyse des morceaux en cours... %1%").arg(valeur));
    QVERIFY(valeur > 0 && valeur <= 100);
    QVERIFY(barreVue);
    QVERIFY(active);
    QVERIFY(!barreApres);
  }

  // The size and state the result window had when it closed come back the next time.
  void theResultWindowReopensAsItClosed() {
    FrmMP3& f = Demarrer();
    // Both passes use the same running program: the first leaves a size and state behind, the
    // second checks them on reopening.
    for (int passage = 0; passage < 2; ++passage) {
      QuandModale<FrmRechCD>([&](FrmRechCD* choix) {
        choix->DriveRech->ChoisirLecteur("C:");
        choix->CommandOK->click();
      });
      QSize vue;
      bool maximisee = false;
      Quand<FrmInfoRech>(Termine, [&, passage](FrmInfoRech* r) {
        // normalGeometry() gives the size the window returns to when no longer maximised; size()
        // would give the maximised one.
        vue = r->normalGeometry().size();
        maximisee = r->isMaximized();
        if (passage == 0) {
          // Resized before being maximised, so that 800 by 560 becomes the normal size to
          // remember.
          r->resize(800, 560);
          r->showMaximized();
        }
        r->CommandOkannul->click();
      });
      f.menuRechCD->trigger();
      if (passage == 1) {
        QVERIFY(maximisee);
        QCOMPARE(vue, QSize(800, 560));
      }
      // 2 stands for maximised. It holds after both passes, since the second reopens maximised and
      // is closed unchanged.
      QCOMPARE(etat->EtatInfoRech, 2);
    }
  }
};

QTEST_MAIN(TestFrmMP3Recherche)
#include "test_frmmp3recherche.moc"
