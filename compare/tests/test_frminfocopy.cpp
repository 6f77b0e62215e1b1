/*
 * Drives the copy window through Qt Test with two folders playing the drives G: and E:, and checks
 * its look, saved geometry, analysis, ticking, copying and right-button information. The fixture
 * is rebuilt before each test row and released after it. A test that runs the copy first shows the
 * window with Montree, then calls Executer, which queues the test's actions as timers and blocks
 * in the window's own run. Those actions mostly store what they see in local variables, compared
 * once the run is over. The shared etat carries settings in and counts, sizes and the Abandon flag
 * out.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "compare/frminfocopy.h"
#include "compare/listeresultats.h"
#include "core/catalogue.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "lecture/frminfotitre.h"
#include "lecture/texteproprietes.h"
#include "tags/liretitre.h"
#include "platform/formes/formes.h"
#include "testsupport/bancresultats.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/controles.h"
#include "testsupport/lignesliste.h"
#include "testsupport/playercourant.h"
#include "testsupport/referenceffprobe.h"
#include "testsupport/tailleaffichee.h"

namespace {

// The source drive G: in title order; CONNU is catalogued, so it starts unticked.
struct Source {
  // Path below the folder that plays G:, with forward slashes; the same path is expected below E:
  // after a copy.
  const char* Relatif;
  qint64 Taille;
};
// The sizes add up to 10000 bytes; without Connu's 4000 they give the 6000 bytes that the tests
// expect to be ticked at first.
const QList<Source> Sources = {
    {"Rock/alpha.mp3", 1000}, {"Rock/beta.mp3", 2000}, {"Jazz/connu.mp3", 4000}, {"gamma.mp3", 3000}};
// The files hold nothing but one repeated letter, so these titles cannot come from tags:
// "gamma.mp3" has to give "Gamma". The index here is also the row in the list: 2 is Connu.
const QStringList Titres = {"Alpha", "Beta", "Connu", "Gamma"};

// A summary as the status label shows it, for the four tracks of G: (10 000 bytes) by default:
// CR LF is one line break there.
QString Resume(const QString& debut, const QString& quoi, int nombre, double taille, int trouves = 4,
               double tailleTrouves = 10000) {
  // The strings go through one arg call, which replaces the markers in a single pass, so a percent
  // sign inside an argument would not be taken for a marker.
  return QString("%1\n\n%2 morceaux %3 (%4) sur %5 morceaux trouvés (%6).")
      .arg(debut, QString::number(nombre), quoi, TailleAffichee(taille), QString::number(trouves),
           TailleAffichee(tailleTrouves));
}

// A pixel position from twips, as the layout rounds it.
int Px(double twips) { return qRound(twips / 15); }

}  // namespace

// The base class supplies what the tests share, such as fenetre, etat, utilisateur and player.
// Each private slot below is a test, apart from init, cleanup and the _data functions, which give
// the rows of the test they are named after.
class TestFrmInfoCopy : public QObject, BancResultats<FrmInfoCopy> {
  Q_OBJECT

  QString dossierG, dossierE;

  // Builds the window without showing it. The fixture owns it, so the reference dies at the next
  // Charger or at cleanup. Whatever the constructor reads from etat or modele has to be set before
  // this call.
  FrmInfoCopy& Charger() {
    fenetre = std::make_unique<FrmInfoCopy>(*etat, *modele);
    return *fenetre;
  }
  // A window that never appears ends the program through qFatal: QVERIFY returns without a value,
  // so it cannot be used in a function that returns a reference.
  FrmInfoCopy& Montree() {
    FrmInfoCopy& f = Charger();
    f.Montrer();
    if (!QTest::qWaitForWindowExposed(&f)) qFatal("window not shown");
    return f;
  }
  // Runs the whole window; `pendant` acts once the wait for the buttons has begun and must end
  // it through a button (then, when given, `fin` acts in the closing state and ends it).
  void Executer(const std::function<void()>& pendant, const std::function<void()>& fin = {}) {
    FrmInfoCopy& f = *fenetre;
    Etat& e = *etat;
    // The timer cannot fire before an event loop runs, so pendant acts inside the call to
    // f.Executer below, not here. The actions are copied into the lambda, and f as context drops
    // the timer if the window is destroyed first.
    QTimer::singleShot(0, &f, [&f, &e, pendant, fin] {
      pendant();
      // A failed check still ends the wait, so that the test goes on to report it.
      if (e.CopieDemandee == 0 && e.Abandon == 0) f.ComAnnuleCopie->click();
      if (!fin) return;
      // Queued rather than called directly, so that the handler which ran pendant returns first
      // and the window can move on to its closing state.
      QTimer::singleShot(0, &f, [&f, fin] {
        fin();
        // A fin that only reads the closing state may leave the button alone: this click ends the
        // wait for it.
        if (f.ComAnnuleCopie->isEnabled()) f.ComAnnuleCopie->click();
      });
    });
    // Blocks until the window's run is over, so the locals that pendant and fin capture by
    // reference are still alive when they act.
    f.Executer(*utilisateur);
  }

  // Centre of a row in the viewport's coordinates, which the mouse helpers below expect. It is
  // computed at each call, so it follows a list that has been resized or scrolled.
  QPoint Place(int ligne) { return fenetre->ListInfocopy->visualItemRect(fenetre->ListInfocopy->item(ligne)).center(); }
  void Cliquer(int ligne, QPoint decalage = {}) {
    QTest::mouseClick(fenetre->ListInfocopy->viewport(), Qt::LeftButton, {}, Place(ligne) + decalage);
  }
  // Sends one mouse event straight to the list. `bouton` is the button that caused the event and
  // `tenus` those held after it: a drag move has NoButton and RightButton, a release RightButton
  // and NoButton. sendEvent returns once the event is handled, so its effect can be checked on the
  // next line.
  void Souris(QEvent::Type type, QPoint position, Qt::MouseButton bouton, Qt::MouseButtons tenus) {
    QWidget* vue = fenetre->ListInfocopy->viewport();
    QMouseEvent evenement(type, position, vue->mapToGlobal(position), bouton, tenus, Qt::NoModifier);
    QApplication::sendEvent(vue, &evenement);
  }

 private slots:
  // Qt Test calls this before each test, and again for each data row, so no test sees files or
  // settings left by another.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierG = dossier->CreerDossier("source G");
    dossierE = dossier->CreerDossier("destination E");
    dossier->EcrireLecteurs({"G: cdrom " + dossierG, "E: fixe " + dossierE});
    // Each file gets its own letter, from 'a' for alpha to 'd' for gamma, so the content
    // comparison after a copy would also notice two tracks swapped.
    char remplissage = 'a';
    for (const Source& source : Sources)
      EcrireFichier(dossierG + "/" + source.Relatif, QByteArray(source.Taille, remplissage++));
    // The entry shares its title with a track of G: but not its path, so it is the title that
    // makes Connu a known track.
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue),
                     Morceaux({{"Connu", "[CD]\\vieux\\connu.mp3", 12, "VIEUX", "MP3"}}));
    // The drives and the catalogue are on disk before this point, and the settings come after both
    // calls so that neither can overwrite them.
    Preparer();
    OuvrirPourCopie(*etat);
    etat->LecteurCD = "G:";
    etat->OptionIgnorer = 1;
    etat->DossierDestination = "E:\\";
    etat->LecteurDestination = "E:";
  }
  // Runs after a failed test too, so a window left open by an early return does not reach the next
  // one.
  void cleanup() { Liberer(); }

  // The values of a row must follow the order of the columns: control name, caption, tooltip.
  void controlsHaveTheirTextsAndTooltips_data() {
    ColonnesControles();
    QTest::newRow("LabelTitrelist") << "LabelTitrelist" << "Morceaux du CD  (Titres cochés = titres à copier)" << "";
    QTest::newRow("ListInfocopy") << "ListInfocopy" << "" << "Cochez les titres à copier";
    QTest::newRow("LabelInfoCopy") << "LabelInfoCopy" << "" << "";
    QTest::newRow("CommandCopier") << "CommandCopier" << "Démarrer la copie"
                                   << "Commence la copie de tous les titres sélectionnés";
    QTest::newRow("ComAnnuleCopie") << "ComAnnuleCopie" << "Annuler" << "Revient à l'écran principal";
  }
  void controlsHaveTheirTextsAndTooltips() {
    const auto [nom, controle, legende, bulle] = ControleDuCas(Charger());
    // Checked first because the lines below dereference the pointer; a failure leaves the function
    // here.
    QVERIFY(controle);
    QCOMPARE(Legende(controle), legende);
    QCOMPARE(controle->toolTip(), bulle);
  }

  void isASizableWindowOfItsOwnWithoutCloseBox() {
    FrmInfoCopy& f = Charger();
    QCOMPARE(f.objectName(), QString("FrmInfoCopy"));
    QCOMPARE(f.windowTitle(), QString("Copie de CD musical vers le disque dur"));
    // A window of its own (in the task bar), not a tool or a child of the main window.
    QVERIFY(f.isWindow());
    QVERIFY(!f.parentWidget());
    // The types Dialog and Tool contain the Window bit as well, so the whole type is compared
    // after masking instead of testing that one bit.
    QCOMPARE(f.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The least outer size in pixels at 15 twips each: 9315 / 15 = 621 and 5730 / 15 = 382.
    QCOMPARE(f.minimumSize(), QSize(621, 382));
    // No analysis has run yet, so there is nothing to copy and no progress to show.
    QVERIFY(!f.CommandCopier->isEnabled());
    QVERIFY(!f.BarreProgression->isVisible());
  }

  void listTakesTheFontAndColoursOfTheCdList() {
    // Must come before Charger, since the window is expected to have the model's look as soon as
    // it is built.
    DonnerApparenceDistincte(*modele);
    FrmInfoCopy& f = Charger();
    const QFont pris = f.ListInfocopy->font();
    QCOMPARE(pris.family(), QString("DejaVu Serif"));
    QCOMPARE(pris.pointSizeF(), 13.0);
    QVERIFY(pris.bold());
    QVERIFY(pris.italic());
    QCOMPARE(f.ListInfocopy->palette().color(QPalette::Text), QColor(200, 10, 20));
    QCOMPARE(f.ListInfocopy->palette().color(QPalette::Base), QColor(5, 40, 90));
  }

  // Inner sizes asked; the outer size never goes below 9315 x 5730 twips.
  void layoutFollowsTheResizeRules_data() {
    QTest::addColumn<QSize>("demandee");
    QTest::newRow("design size, raised to the least width") << QSize(594, 435);
    QTest::newRow("larger") << QSize(900, 700);
    QTest::newRow("odd sizes") << QSize(777, 513);
    QTest::newRow("below the least size") << QSize(300, 200);
  }
  void layoutFollowsTheResizeRules() {
    QFETCH(QSize, demandee);
    FrmInfoCopy& f = Montree();
    f.resize(demandee);
    // expandedTo takes the larger value of each dimension. With a frame 10 pixels wide and 30 high
    // the least inner size is 611 x 352, so 594 x 435 becomes 611 x 435 and 300 x 200 becomes 611
    // x 352.
    const QSize obtenue = demandee.expandedTo(QSize(621, 382) - (f.frameGeometry().size() - f.size()));
    QCOMPARE(f.size(), obtenue);
    const double w = obtenue.width() * 15, h = obtenue.height() * 15;
    // The buttons stand 800 twips above the bottom: for a height of 700 pixels, 10500 - 800 = 9700
    // twips, which rounds to 647 pixels.
    const int hautBoutons = Px(h - 800);
    QCOMPARE(f.CommandCopier->y(), hautBoutons);
    QCOMPARE(f.ComAnnuleCopie->y(), hautBoutons);
    // Both buttons and the 500 twips between them are centred as one block, so the space left over
    // is split equally between the two sides.
    const double gaucheCopier = (w - (f.CommandCopier->width() + f.ComAnnuleCopie->width()) * 15 - 500) / 2;
    QCOMPARE(f.CommandCopier->x(), Px(gaucheCopier));
    QCOMPARE(f.ComAnnuleCopie->x(), Px(gaucheCopier + f.CommandCopier->width() * 15 + 500));
    QCOMPARE(f.LabelTitrelist->y(), Px(300));
    // One pixel of tolerance, because halving an odd width loses half a pixel.
    QVERIFY(qAbs(f.LabelTitrelist->geometry().center().x() - obtenue.width() / 2) <= 1);
    for (QWidget* large : std::initializer_list<QWidget*>{f.ListInfocopy, f.LabelInfoCopy}) {
      // A margin of 300 twips, 20 pixels, on each side; hence the 600 taken from the width.
      QCOMPARE(large->x(), Px(300));
      QCOMPARE(large->width(), Px(w - 600));
    }
    QCOMPARE(f.ListInfocopy->y(), Px(700));
    // Heights are fixed from the bottom up: the text ends 1 pixel above the buttons (20 twips),
    // the list 7 pixels above the text (100 twips), and the list takes what remains below its
    // fixed top.
    QCOMPARE(f.LabelInfoCopy->y() + f.LabelInfoCopy->height(), hautBoutons - Px(20));
    QCOMPARE(f.ListInfocopy->y() + f.ListInfocopy->height(), f.LabelInfoCopy->y() - Px(100));
    // The status text holds four lines; the bar stands at the end of its last one.
    QVERIFY(f.LabelInfoCopy->height() >= 4 * f.LabelInfoCopy->fontMetrics().lineSpacing());
    const QRect barre = f.BarreProgression->geometry(), info = f.LabelInfoCopy->geometry();
    QCOMPARE(barre.right(), info.right());
    QCOMPARE(barre.bottom(), info.bottom());
    QVERIFY(f.rect().contains(f.ComAnnuleCopie->geometry()));
  }

  void geometryIsKeptForTheNextTime_data() {
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("etatFenetre");
    QTest::addColumn<bool>("maximisee");
    QTest::addColumn<int>("etatGarde");
    // Zero sizes mean that nothing was saved. The state is 0 for normal, 1 for minimised and 2 for
    // maximised.
    QTest::newRow("none saved: the design size") << 0 << 0 << 0 << false << 0;
    QTest::newRow("a saved size") << 9000 << 12000 << 0 << false << 0;
    QTest::newRow("maximised") << 9000 << 12000 << 2 << true << 2;
    QTest::newRow("minimised opens normal") << 7500 << 10500 << 1 << false << 0;
  }
  void geometryIsKeptForTheNextTime() {
    QFETCH(int, hauteur);
    QFETCH(int, largeur);
    QFETCH(int, etatFenetre);
    QFETCH(bool, maximisee);
    QFETCH(int, etatGarde);
    // Set before Montree, because the window takes its size and state from these fields when it
    // opens.
    etat->HauteurInfoCopie = hauteur;
    etat->LargeurInfoCopie = largeur;
    etat->EtatInfoCopie = etatFenetre;
    FrmInfoCopy& f = Montree();
    QCOMPARE(f.isMaximized(), maximisee);
    QVERIFY(!f.isMinimized());
    // The saved sizes include the window frame while Qt's size() does not; this difference
    // converts one into the other.
    const QSize cadre = f.frameGeometry().size() - f.size();
    // The saved size is the outer one; none saved gives the design's inner size, its width
    // raised to the least outer width.
    const QSize interieur =
        hauteur ? QSize(largeur / 15, hauteur / 15) - cadre : QSize(594, 435).expandedTo(QSize(621, 382) - cadre);
    // normalGeometry gives the size outside the maximised state, so one check serves all the rows.
    // 12000 x 9000 twips is 800 x 600 pixels, less the frame.
    QCOMPARE(f.normalGeometry().size(), interieur);
    f.Decharger();
    QVERIFY(!f.isVisible());
    QCOMPARE(etat->EtatInfoCopie, etatGarde);
    // The sizes in the rows are multiples of 15, so going to pixels and back loses nothing: 9000
    // twips, 600 pixels, 9000 twips. With none saved, the size actually shown is what gets stored.
    QCOMPARE(etat->HauteurInfoCopie, hauteur ? hauteur : (interieur + cadre).height() * 15);
    QCOMPARE(etat->LargeurInfoCopie, largeur ? largeur : (interieur + cadre).width() * 15);
  }

  void aMinimisedWindowIsSavedAsMinimisedWithItsNormalSize() {
    etat->HauteurInfoCopie = 9000;
    etat->LargeurInfoCopie = 12000;
    FrmInfoCopy& f = Montree();
    f.showMinimized();
    // The window system may apply the state later, so the test waits for it; unloading too early
    // could save the normal state.
    QTRY_VERIFY(f.isMinimized());
    f.Decharger();
    QCOMPARE(etat->EtatInfoCopie, 1);
    QCOMPARE(etat->HauteurInfoCopie, 9000);
    QCOMPARE(etat->LargeurInfoCopie, 12000);
  }

  void closeRequestsAreIgnored() {
    FrmInfoCopy& f = Montree();
    // close() returns false when the window refuses the close event.
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.isVisible());
  }

  void analysisListsEveryTrackWithTheEngineTicksCountedOnce() {
    FrmInfoCopy& f = Montree();
    QStringList lignes, coches;
    // The starting values differ from the expected ones, so an action that never ran cannot pass
    // for a success.
    qint64 nombre = -1;
    double taille = -1;
    bool copier = false, annuler = false;
    QString texte;
    // Values are read while the window still waits for a button, before the click that ends the
    // run.
    Executer([&] {
      lignes = Lignes(f.ListInfocopy);
      coches = Coches(f.ListInfocopy);
      nombre = etat->NbSelectionnes;
      taille = etat->TailleSelection;
      copier = f.CommandCopier->isEnabled();
      annuler = f.ComAnnuleCopie->isEnabled();
      texte = f.LabelInfoCopy->text();
      f.ComAnnuleCopie->click();
    });
    QCOMPARE(lignes, Titres);
    QCOMPARE(coches, QStringList({"Alpha", "Beta", "Gamma"}));
    // Alpha, Beta and Gamma: 1000 + 2000 + 3000 = 6000 bytes. Ticks set by the analysis and
    // counted twice would give 6 tracks and 12000 bytes.
    QCOMPARE(nombre, 3);
    QCOMPARE(taille, 6000.0);
    QVERIFY(copier);
    QVERIFY(annuler);
    QCOMPARE(texte, Resume("Analyse terminée.", "sélectionnés", 3, 6000));
    QCOMPARE(etat->Abandon.load(), 1);
    QCOMPARE(Arborescence(dossierE), QStringList());
  }

  void aClickOnARowTicksItOnce_data() {
    // The test uses just the sign: 0 clicks the centre of the row, a negative value the tick box.
    QTest::addColumn<int>("decalage");  // from the row's centre to where the click lands
    QTest::newRow("on the title") << 0;
    QTest::newRow("on the tick box") << -1;
  }
  void aClickOnARowTicksItOnce() {
    QFETCH(int, decalage);
    FrmInfoCopy& f = Montree();
    QList<qint64> nombres;
    QList<double> tailles;
    QStringList textes, coches;
    Executer([&] {
      // Row 2 is Connu, unticked at first. Cliquer adds the row's centre to the offset it
      // receives, so the centre is subtracted from the wanted point beforehand.
      const QRect rang = f.ListInfocopy->visualItemRect(f.ListInfocopy->item(2));
      // The tick box is drawn at the row's left end.
      const QPoint ou = decalage < 0 ? QPoint(rang.left() + 4 + rang.height() / 2, rang.center().y()) - Place(2) : QPoint();
      // The first click ticks and the second unticks: 3, 4, 3 tracks and 6000, 10000, 6000 bytes.
      // A click handled twice would leave 3 tracks after both.
      for (int fois = 0; fois < 2; ++fois) {
        Cliquer(2, ou);
        nombres << etat->NbSelectionnes;
        tailles << etat->TailleSelection;
        textes << f.LabelInfoCopy->text();
        coches << Coches(f.ListInfocopy).join(",");
      }
      f.ComAnnuleCopie->click();
    });
    QCOMPARE(nombres, QList<qint64>({4, 3}));
    QCOMPARE(tailles, QList<double>({10000, 6000}));
    QCOMPARE(coches, QStringList({"Alpha,Beta,Connu,Gamma", "Alpha,Beta,Gamma"}));
    QCOMPARE(textes, QStringList({Resume("Analyse terminée.", "sélectionnés", 4, 10000),
                                  Resume("Analyse terminée.", "sélectionnés", 3, 6000)}));
  }

  void untickingEveryTrackDisablesTheCopyAndTickingOneEnablesIt() {
    FrmInfoCopy& f = Montree();
    QList<bool> etats;
    Executer([&] {
      // The three rows ticked at first; Connu, row 2, is already unticked. The copy stays possible
      // until the last of them is cleared.
      for (int ligne : {0, 1, 3}) {
        Cliquer(ligne);
        etats << f.CommandCopier->isEnabled();
      }
      // Inside a lambda a failed check leaves just the lambda; Executer then presses the button
      // itself, and the test still ends.
      QCOMPARE(etat->NbSelectionnes, 0);
      QCOMPARE(etat->TailleSelection, 0.0);
      // The keyboard ticks the current item too.
      f.ListInfocopy->setCurrentRow(1);
      QTest::keyClick(f.ListInfocopy, Qt::Key_Space);
      etats << f.CommandCopier->isEnabled();
      f.ComAnnuleCopie->click();
    });
    QCOMPARE(etats, QList<bool>({true, true, false, true}));
    QCOMPARE(Coches(f.ListInfocopy), QStringList({"Beta"}));
  }

  void theCopyRunsWithTheListDisabledThenEndsWithOk() {
    FrmInfoCopy& f = Montree();
    QList<bool> pendantCopie;
    QList<int> pourcentages;
    // The analysis reports progress as well, so messages that do not start with "Copie" are
    // skipped.
    utilisateur->SurProgression = [&](const QString& texte, int pourcentage) {
      if (!texte.startsWith("Copie")) return;
      // True if either control could still be used during the copy; a single true in the list
      // fails the test.
      pendantCopie << (f.ListInfocopy->isEnabled() || f.CommandCopier->isEnabled());
      pourcentages << pourcentage;
    };
    QString texteFin, bouton;
    bool defaut = false, liste = false, copier = true;
    // The first action starts the copy, the second reads the closing state. Neither presses "OK":
    // Executer does it after the second.
    Executer([&] { f.CommandCopier->click(); },
             [&] {
               texteFin = f.LabelInfoCopy->text();
               bouton = f.ComAnnuleCopie->text();
               defaut = f.ComAnnuleCopie->isDefault();
               liste = f.ListInfocopy->isEnabled();
               copier = f.CommandCopier->isEnabled();
             });
    // Both lists grow together, so this also guarantees that first() below has an element to
    // return.
    QVERIFY(!pendantCopie.isEmpty());
    QVERIFY(!pendantCopie.contains(true));
    // The bar counts the bytes copied over the ticked tracks' total.
    QCOMPARE(pourcentages.first(), 0);
    // Alpha alone is 1000 of the 6000 ticked bytes: 100000 / 6000 is 16 in whole numbers, a value
    // that must have been reported.
    QVERIFY(pourcentages.contains(100 * 1000 / 6000));
    QVERIFY(std::is_sorted(pourcentages.begin(), pourcentages.end()));
    QCOMPARE(texteFin, Resume("Copie terminée.", "copiés", 3, 6000));
    QCOMPARE(bouton, QString("OK"));
    QVERIFY(defaut);
    QVERIFY(liste);
    QVERIFY(!copier);
    // "OK" is the same button as "Annuler", so Abandon is 1 after a complete copy too and does not
    // by itself mean that tracks are lacking.
    QCOMPARE(etat->Abandon.load(), 1);
    // There is no "Jazz" folder: its one track, Connu, was not ticked.
    QCOMPARE(Arborescence(dossierE), QStringList({"Rock", "Rock/alpha.mp3", "Rock/beta.mp3", "gamma.mp3"}));
    for (const QString& copie : {"Rock/alpha.mp3", "Rock/beta.mp3", "gamma.mp3"})
      QCOMPARE(Empreinte(dossierE + "/" + copie), Empreinte(dossierG + "/" + copie));
  }

  void annulerInsideALargeFileStopsTheCopyAtOnce() {
    // A large file first in title order, sparse so it costs no disk.
    const QString grand = dossierG + "/aaa grand.mp3";
    // The file has to exist first, since the open below does not ask for it to be created.
    EcrireFichier(grand);
    const int descripteur = ::open(QFile::encodeName(grand).constData(), O_WRONLY);
    QVERIFY(descripteur >= 0);
    // 256 << 20 is 268435456 bytes, long enough for the copy to report progress several times
    // inside this one file.
    QCOMPARE(::ftruncate(descripteur, 256 << 20), 0);
    ::close(descripteur);
    FrmInfoCopy& f = Montree();
    // -1 until the button is clicked, then the number of progress reports received since.
    int appelsApres = -1;
    utilisateur->SurProgression = [&](const QString& texte, int pourcentage) {
      // Counting comes before the click, so the report that triggers the click is not counted
      // itself.
      if (appelsApres >= 0) ++appelsApres;
      // A percentage above 0 on the first track means that part of this file has already been
      // copied.
      if (texte.contains("aaa grand.mp3") && pourcentage > 0 && appelsApres < 0) {
        appelsApres = 0;
        QTest::mouseClick(f.ComAnnuleCopie, Qt::LeftButton);
      }
    };
    // No closing action is given: a cancelled copy ends the run without waiting for "OK".
    Executer([&] { f.CommandCopier->click(); });
    QVERIFY(appelsApres >= 0);
    // No other progress after the click: the copy stopped inside the file.
    QCOMPARE(appelsApres, 0);
    QCOMPARE(etat->Abandon.load(), 1);
    // The file that was being copied must be gone too, not left half written.
    QCOMPARE(Arborescence(dossierE), QStringList());
    // The summary of the analysis stays: a cancelled copy shows no end summary.
    QVERIFY(!f.LabelInfoCopy->text().startsWith("Copie terminée."));
  }

  void aSourceWithoutTracksGoesStraightToOk() {
    // The files are removed before the window exists, so the analysis meets an empty source.
    for (const Source& source : Sources) QVERIFY(QFile::remove(dossierG + "/" + source.Relatif));
    FrmInfoCopy& f = Montree();
    QString texte, bouton;
    bool copier = true;
    // No wait for "Démarrer la copie": the first loop is the closing state's.
    Executer([&] {
      texte = f.LabelInfoCopy->text();
      bouton = f.ComAnnuleCopie->text();
      copier = f.CommandCopier->isEnabled();
      f.ComAnnuleCopie->click();
    });
    QCOMPARE(f.ListInfocopy->count(), 0);
    // The last two arguments replace the defaults of 4 tracks and 10000 bytes found.
    QCOMPARE(texte, Resume("Analyse terminée.", "sélectionnés", 0, 0, 0, 0));
    QCOMPARE(bouton, QString("OK"));
    QVERIFY(!copier);
  }

  // The information of a track shows the duration and quality its reading found: a WAV made
  // now, and an MP3 of no sound whose properties are unknown.
  void rightButtonShowsTheDurationAndQualityRead() {
    const QString wav = dossierG + "/sinus.wav";
    QVERIFY(FabriquerSinus(wav, 2.5, 22050, 1));
    // The expected texts come from reading the same file directly, so the first comparison below
    // holds whatever duration the reader finds.
    const ProprietesAudio lu = LireTitre("G:\\sinus.wav", wav).Proprietes;
    FrmInfoCopy& f = Montree();
    QStringList textes;
    Executer([&] {
      for (int ligne = 0; ligne < f.ListInfocopy->count(); ++ligne) {
        // Row 0 is Alpha, the MP3 without sound. Sinus comes later in title order, which gives the
        // order of the texts expected below.
        if (ligne != 0 && f.ListInfocopy->item(ligne)->text() != "Sinus") continue;
        f.ListInfocopy->setCurrentRow(ligne);
        Souris(QEvent::MouseButtonPress, Place(ligne), Qt::RightButton, Qt::RightButton);
        if (Infos()) {
          // 0 is the title, 10 and 8 the duration's heading and value, 11 and 9 those of the
          // quality.
          const auto& labels = Infos()->LabelInfoTitre1;
          textes << labels[0]->text() + " | " + labels[10]->text() + " " + labels[8]->text() + " | " +
                        labels[11]->text() + " " + labels[9]->text();
        }
        Souris(QEvent::MouseButtonRelease, Place(ligne), Qt::RightButton, Qt::NoButton);
      }
    });
    QCOMPARE(textes, QStringList({"Alpha | Durée inconnue | Qualité inconnue",
                                  "Sinus | Durée " + TexteDuree(lu.DureeMs) + " | Qualité " + TexteQualite(lu)}));
    // A duration of 0 means unknown. Otherwise the 2.5 seconds made above must show as "3 s",
    // rounded up.
    if (!lu.DureeMs) QSKIP("the WAV reader gives no duration yet");
    QCOMPARE(TexteDuree(lu.DureeMs), QString("3 s"));
    QVERIFY2(TexteQualite(lu).endsWith("kbit/s, 22,05 kHz, mono"), qPrintable(TexteQualite(lu)));
  }

  void rightButtonShowsTheTrackThenAMovePlaysItOncePerPress() {
    ChoisirEnregistreur(*etat, *player);
    FrmInfoCopy& f = Montree();
    QStringList titres;
    QStringList chemins, tailles;
    QList<int> hauteurs;
    QList<bool> montrees;
    int origine = -1;
    QPointF souris;
    Executer([&] {
      f.ListInfocopy->setCurrentRow(1);
      // Two identical presses, to see that playing once per press starts afresh with the second.
      for (int appui = 0; appui < 2; ++appui) {
        const QPoint depart = Place(1);
        Souris(QEvent::MouseButtonPress, depart, Qt::RightButton, Qt::RightButton);
        montrees << InfosMontrees();
        if (Infos()) {
          titres << Infos()->LabelInfoTitre1[0]->text();
          chemins << Infos()->LabelInfoTitre1[1]->text();
          tailles << Infos()->LabelInfoTitre1[2]->text();
          // The results' height, the duration and quality lines aside.
          hauteurs << Infos()->frameGeometry().height() - Infos()->AjoutProprietes();
        }
        // Read before the moves, so that the position compared later is that of the press.
        origine = etat->OrigineInfoTitre;
        souris = QPointF(etat->SourisX, etat->SourisY);
        // A move that does not change the position does nothing.
        Souris(QEvent::MouseMove, depart, Qt::NoButton, Qt::RightButton);
        montrees << InfosMontrees();
        // Ten moves in one press must start the player once: 2 calls are expected for the two
        // presses, not 20.
        for (int pas = 1; pas <= 10; ++pas)
          Souris(QEvent::MouseMove, depart + QPoint(pas, 0), Qt::NoButton, Qt::RightButton);
        montrees << InfosMontrees();
        Souris(QEvent::MouseButtonRelease, depart + QPoint(10, 0), Qt::RightButton, Qt::NoButton);
      }
      // A press and release without a move only shows the track.
      Souris(QEvent::MouseButtonPress, Place(3), Qt::RightButton, Qt::RightButton);
      montrees << InfosMontrees();
      Souris(QEvent::MouseButtonRelease, Place(3), Qt::RightButton, Qt::NoButton);
      montrees << InfosMontrees();
      f.ComAnnuleCopie->click();
    });
    // Each of the first two presses gives shown, still shown after a move on the spot, then closed
    // by the real move; the last press gives shown, then closed by its release.
    QCOMPARE(montrees, QList<bool>({true, true, false, true, true, false, true, false}));
    QCOMPARE(titres, QStringList({"Beta", "Beta"}));
    QCOMPARE(chemins.first(), QString("G:\\Rock\\beta.mp3"));
    QCOMPARE(tailles.first(), FormaterTaille(2000));
    // The results' height and the duration and quality lines.
    QCOMPARE(hauteurs.first(), 3200 / 15);
    QCOMPARE(origine, 2);
    QCOMPARE(souris, QPointF(Place(1)));
    // The player runs as a separate process and records its calls with some delay, hence the wait.
    QTRY_COMPARE(player->NombreAppels(), 2);
    // The first recorded entry is left out; the rest must be the real path on disk, not the G:
    // path that the window shows.
    for (const QStringList& appel : player->Appels())
      QCOMPARE(appel.mid(1), QStringList({dossierG + "/Rock/beta.mp3"}));
  }

  void withoutAPlayerAMoveKeepsTheTrackShown() {
    FrmInfoCopy& f = Montree();
    bool montree = false;
    Executer([&] {
      f.ListInfocopy->setCurrentRow(0);
      Souris(QEvent::MouseButtonPress, Place(0), Qt::RightButton, Qt::RightButton);
      // Without a player these moves have nothing to start, so the information must stay up until
      // the release.
      for (int pas = 1; pas <= 3; ++pas) Souris(QEvent::MouseMove, Place(0) + QPoint(0, pas), Qt::NoButton, Qt::RightButton);
      montree = InfosMontrees();
      Souris(QEvent::MouseButtonRelease, Place(0), Qt::RightButton, Qt::NoButton);
      f.ComAnnuleCopie->click();
    });
    QVERIFY(montree);
    QCOMPARE(player->NombreAppels(), 0);
  }
};

// Generates main with a QApplication. The .moc file included after it is needed because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestFrmInfoCopy)
#include "test_frminfocopy.moc"
