/*
 * Checks the window that shows the result of searching a drive for tracks already known: its
 * texts, look, layout, saved geometry, buttons, playing and right-button information. No analysis
 * runs: AvecResultats hands the window a fixed set of tracks with their statuses, then a finished
 * summary, which turns its "Annuler" button into "OK". Mouse helpers then act on the two lists,
 * and the effects are read from the window, from the shared etat and from a player that records
 * its calls. The fixture is rebuilt before each test row.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "compare/frminforech.h"
#include "compare/listeresultats.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "lecture/frminfotitre.h"
#include "platform/formes/formes.h"
#include "testsupport/appelsplayer.h"
#include "testsupport/bancresultats.h"
#include "testsupport/controles.h"
#include "testsupport/lignesliste.h"
#include "testsupport/playercourant.h"
#include "testsupport/proprietestest.h"

namespace {

// What the analysis would hand over, in its order: titles, paths on G:, sizes, statuses.
struct Resultat {
  // Converted to QString when handed over, so the accent in one of the paths below relies on the
  // source being read as UTF-8.
  const char* Titre;
  const char* Chemin;
  qint64 Taille;
  // Decides which lists receive the track: both, List1 alone, or neither.
  StatutMorceau Statut;
};
// The three statuses are mixed, so a row number does not mean the same track in both lists: row 1
// is Beta in List1 but Delta in List2.
const QList<Resultat> Resultats = {
    {"Alpha", "G:\\Rock\\alpha.mp3", 1000, StatutMorceau::TitreEtTailleConnus},
    {"Beta", "G:\\Rock\\beta.mp3", 2000, StatutMorceau::TitreConnu},
    {"Gamma", "G:\\gamma é.ogg", 3000, StatutMorceau::Nouveau},
    {"Delta", "G:\\Jazz\\delta.mp3", 4000, StatutMorceau::TitreEtTailleConnus},
    {"Epsilon", "G:\\Jazz\\epsilon.mp3", 5000, StatutMorceau::TitreEtTailleConnus},
};

// The figures agree with the tracks above. By title alone just Gamma is new, 3000 / 1024 = 2.93,
// and 12000 bytes are known. With the size Beta is new as well: 5000 bytes make 4.88 and the other
// 10000 make 9.77.
const QString Resume = QStringLiteral(
    "Analyse terminée.\r\n\nMéthode 1 : 1 nouveaux morceaux (2.93 Ko) sur 5 - 4 morceaux déjà mémorisés (11.72 "
    "Ko).\r\nMéthode 2 : 2 nouveaux morceaux (4.88 Ko) sur 5 - 3 morceaux déjà mémorisés (9.77 Ko).");

}  // namespace

// The base class supplies the shared fixture; the slots below are the tests, with their _data
// functions giving the rows.
class TestFrmInfoRech : public QObject, BancResultats<FrmInfoRech> {
  Q_OBJECT

  QString lecteurG;

  // Builds the window without showing it and replaces the one before, whose references then become
  // invalid.
  FrmInfoRech& Charger() {
    fenetre = std::make_unique<FrmInfoRech>(*etat, *utilisateur, *modele);
    return *fenetre;
  }
  // The window shown with the results and the summary, waiting for "OK".
  FrmInfoRech& AvecResultats() {
    // The order matters: tracks are added while the search is still open, and MontrerResume then
    // puts the window in its final state. Tests of the "Annuler" state therefore use Charger
    // alone.
    FrmInfoRech& f = Charger();
    f.Montrer();
    if (!QTest::qWaitForWindowExposed(&f)) qFatal("window not shown");
    for (const Resultat& r : Resultats) f.MorceauRecherche({r.Titre, r.Chemin, r.Taille}, r.Statut);
    f.MontrerResume(Resume);
    return f;
  }

  // The position is in the viewport's coordinates, and the events below are sent to the viewport,
  // not to the list itself.
  QPoint Place(QListWidget* liste, int ligne) { return liste->visualItemRect(liste->item(ligne)).center(); }
  void Appuyer(QListWidget* liste, Qt::MouseButton bouton, int ligne) {
    QTest::mousePress(liste->viewport(), bouton, {}, Place(liste, ligne));
  }
  void Relacher(QListWidget* liste, Qt::MouseButton bouton, int ligne) {
    QTest::mouseRelease(liste->viewport(), bouton, {}, Place(liste, ligne));
  }
  void Cliquer(QListWidget* liste, Qt::MouseButton bouton, int ligne) {
    Appuyer(liste, bouton, ligne);
    Relacher(liste, bouton, ligne);
  }
  // A plain click comes first, as in a real double-click; that is why a left double-click plays
  // the track before the playlist.
  void DoubleCliquer(QListWidget* liste, Qt::MouseButton bouton, int ligne) {
    Cliquer(liste, bouton, ligne);
    QTest::mouseDClick(liste->viewport(), bouton, {}, Place(liste, ligne));
  }
  QList<QStringList> Appels(int nombre) { return AppelsAttendus(*player, nombre); }

 private slots:
  // Creates the folder of G: but no tracks in it: the results are just paths, and a test that
  // needs real files makes them itself.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    lecteurG = dossier->CreerDossier("source G");
    dossier->EcrireLecteurs({"G: fixe " + lecteurG});
    Preparer();
    etat->LecteurCD = "G:";
  }
  void cleanup() { Liberer(); }

  void controlsHaveTheirTextsAndTooltips_data() {
    ColonnesControles();
    QTest::newRow("Label1(0)") << "Label1(0)"
                               << "Titres déjà mémorisés  (méthode de détection 1 : nom du morceau connu)" << "";
    QTest::newRow("Label1(1)") << "Label1(1)"
                               << "Titres déjà mémorisés  (méthode de détection 2 : nom du morceau connu + taille "
                                  "identique)"
                               << "";
    QTest::newRow("List1") << "List1" << "" << "Liste des morceaux déjà catalogués par Tunevault Audio";
    QTest::newRow("List2") << "List2" << ""
                           << "Liste des morceaux déjà catalogués par Tunevault Audio ayant une taille similaire";
    QTest::newRow("Label2") << "Label2" << "" << "";
    QTest::newRow("CommandOkannul") << "CommandOkannul" << "Annuler" << "Revient à l'écran principal";
  }
  void controlsHaveTheirTextsAndTooltips() {
    const auto [nom, controle, legende, bulle] = ControleDuCas(Charger());
    QVERIFY(controle);
    QCOMPARE(Legende(controle), legende);
    QCOMPARE(controle->toolTip(), bulle);
  }

  // A window of its own (the main window is hidden meanwhile) with minimise and maximise
  // boxes and no close box; a close request changes nothing.
  void standsAloneWithoutCloseBoxAndIgnoresCloseRequests() {
    FrmInfoRech& f = Charger();
    QCOMPARE(f.objectName(), QString("FrmInfoRech"));
    QCOMPARE(f.windowTitle(), QString("Recherche sur CD titres déjà mémorisés"));
    QVERIFY(!f.parentWidget());
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!f.isModal());
    f.Montrer();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Having no parent is not enough: a transient parent would still tie this window to another
    // one, which may be hidden.
    QVERIFY(!f.windowHandle()->transientParent());
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    QCOMPARE(etat->Abandon.load(), 0);
  }

  void listsTakeTheFontAndColoursOfTheModel() {
    DonnerApparenceDistincte(*modele);
    FrmInfoRech& f = Charger();
    // The lists are of a class derived from QListWidget; the casts give the loop one common
    // pointer type.
    for (QListWidget* liste : {static_cast<QListWidget*>(f.List1), static_cast<QListWidget*>(f.List2)}) {
      QCOMPARE(liste->font().family(), QString("DejaVu Serif"));
      QCOMPARE(liste->font().pointSizeF(), 13.0);
      QVERIFY(liste->font().bold());
      QVERIFY(liste->font().italic());
      QCOMPARE(liste->palette().color(QPalette::Text), QColor(200, 10, 20));
      QCOMPARE(liste->palette().color(QPalette::Base), QColor(5, 40, 90));
    }
  }

  // Tracks known by title and size are in both lists, known by title in List1 only, new
  // ones in neither; each list keeps the analysis order and carries each track.
  void listsHoldTheKnownTracksInAnalysisOrder() {
    FrmInfoRech& f = AvecResultats();
    QCOMPARE(Lignes(f.List1), QStringList({"Alpha", "Beta", "Delta", "Epsilon"}));
    QCOMPARE(Lignes(f.List2), QStringList({"Alpha", "Delta", "Epsilon"}));
    // Row 1 of List2 is the fourth result handed over, so each row must carry its own track and
    // not look it up by row number.
    const MorceauAnalyse porte = f.List2->Morceau(1);
    QCOMPARE(porte.Titre, QString("Delta"));
    QCOMPARE(porte.Chemin, QString("G:\\Jazz\\delta.mp3"));
    QCOMPARE(porte.Taille, 4000);
    QCOMPARE(f.List1->Morceau(1).Chemin, QString("G:\\Rock\\beta.mp3"));
  }

  // The summary shows as four lines (CR LF one break) in Label2, whole, each size held to its
  // unit; the bar is gone.
  void summaryFillsLabel2WithFourLines() {
    FrmInfoRech& f = AvecResultats();
    QString attendu = Resume;
    // The space before each closing "Ko)" becomes a no-break space, so that a line cannot be cut
    // between a number and its unit.
    attendu.replace("\r\n", "\n").replace(" Ko)", "\u00A0Ko)");
    QCOMPARE(f.Label2->text(), attendu);
    // "\r\n\n" counts as two breaks and the later "\r\n" as one: three in all, hence four lines,
    // the second of them empty.
    QCOMPARE(f.Label2->text().count('\n'), 3);
    QVERIFY(!f.BarreProgression->isVisible());
    QVERIFY(f.Label2->height() >= 4 * f.Label2->fontMetrics().lineSpacing());
    QVERIFY(f.Label2->geometry().bottom() < f.CommandOkannul->y());
  }

  // "Annuler" at first: a click or Escape asks the analysis to stop; Enter does not.
  void annulerAndEscapeStopTheAnalysis_data() {
    // 0 stands for a mouse click; another value is the key to press.
    QTest::addColumn<int>("touche");
    QTest::newRow("click") << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }
  void annulerAndEscapeStopTheAnalysis() {
    QFETCH(int, touche);
    FrmInfoRech& f = Charger();
    f.Montrer();
    // The window must be active and not merely visible, since the test goes on with key presses.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.CommandOkannul->isEnabled());
    QVERIFY(!f.CommandOkannul->isDefault());
    // Enter is tried while the button is not the default one, so the search must go on; the row's
    // own action comes after.
    QTest::keyClick(&f, Qt::Key_Return);
    QCOMPARE(etat->Abandon.load(), 0);
    if (touche == 0) QTest::mouseClick(f.CommandOkannul, Qt::LeftButton);
    else QTest::keyClick(&f, Qt::Key(touche));
    QCOMPARE(etat->Abandon.load(), 1);
  }

  // Once over: the default button "OK", which Enter presses and Escape does not; the wait
  // ends with it.
  void okIsTheDefaultButtonThatEndsTheWait_data() {
    QTest::addColumn<bool>("entree");
    QTest::newRow("click") << false;
    QTest::newRow("Enter") << true;
  }
  void okIsTheDefaultButtonThatEndsTheWait() {
    QFETCH(bool, entree);
    FrmInfoRech& f = AvecResultats();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.CommandOkannul->text(), QString("OK"));
    QVERIFY(f.CommandOkannul->isDefault());
    // Escape stopped the search earlier, but in this state it must leave Abandon at 0.
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(etat->Abandon.load(), 0);
    bool ferme = false, fermeIgnoree = false;
    // Fires inside the loop of AttendreFin below, so the wait has really begun when the button is
    // pressed.
    QTimer::singleShot(0, [&] {
      // A close request during the wait must be refused, leave the window visible and not count as
      // an answer.
      fermeIgnoree = !f.close() && f.isVisible() && etat->Abandon == 0;
      if (entree) QTest::keyClick(&f, Qt::Key_Return);
      else QTest::mouseClick(f.CommandOkannul, Qt::LeftButton);
      ferme = true;
    });
    // Queued before this call because it blocks until "OK" is pressed. Had it returned at once,
    // `ferme` would still be false.
    f.AttendreFin();
    QVERIFY(ferme);
    QVERIFY(fermeIgnoree);
    QCOMPARE(etat->Abandon.load(), 1);
  }

  // Inner sizes in pixels asked; the outer size never goes below 9315 x 5730 twips.
  void layoutFollowsTheWindowSize_data() {
    QTest::addColumn<QSize>("demandee");
    QTest::newRow("design") << QSize(594, 435);
    QTest::newRow("larger") << QSize(900, 700);
    QTest::newRow("too small") << QSize(300, 200);
    QTest::newRow("wide and low") << QSize(1200, 300);
    QTest::newRow("narrow and high") << QSize(200, 900);
  }
  void layoutFollowsTheWindowSize() {
    QFETCH(QSize, demandee);
    FrmInfoRech& f = Charger();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.resize(demandee);
    const QSize cadre = f.frameGeometry().size() - f.size();
    // The least outer size less the frame, applied to each dimension by itself: "wide and low" has
    // just its height raised, "narrow and high" just its width.
    const QSize obtenue = demandee.expandedTo(QSize(621, 382) - cadre);
    QTRY_COMPARE(f.size(), obtenue);
    const int w = obtenue.width() * 15, h = obtenue.height() * 15;
    // Adding 7 before the division rounds to the nearest pixel: 700 twips give 707 / 15 = 47, and
    // 400 give 407 / 15 = 27.
    const auto px = [](int twips) { return (twips + 7) / 15; };
    for (QLabel* titre : f.Label1) QVERIFY(qAbs(titre->geometry().center().x() - obtenue.width() / 2) <= 1);
    QVERIFY(qAbs(f.CommandOkannul->geometry().center().x() - obtenue.width() / 2) <= 1);
    QCOMPARE(f.CommandOkannul->y(), px(h - 800));
    for (QWidget* c : std::initializer_list<QWidget*>{f.Label2, f.List1, f.List2}) {
      // 600 twips are the two margins of 20 pixels; a width of 621 pixels leaves 8715 / 15 = 581.
      QCOMPARE(c->width(), px(w - 600));
      QCOMPARE(c->x(), 20);
    }
    QCOMPARE(f.Label1[0]->y(), 20);
    QCOMPARE(f.List1->y(), px(700));
    QVERIFY(qAbs(f.Label2->geometry().bottom() + 1 + px(20) - f.CommandOkannul->y()) <= 1);
    // The two lists share equally what lies above Label2, less 700 twips over the first and 800
    // around the second heading. With Label2 at 300 pixels: (4500 - 1500) / 2 = 1500 twips, so 100
    // pixels each.
    const int hauteurListes = (f.Label2->y() * 15 - 700 - 800) / 2;
    QVERIFY(qAbs(f.List1->height() - hauteurListes / 15) <= 1);
    QCOMPARE(f.List2->height(), f.List1->height());
    // bottom() is the last pixel inside a rectangle, so 1 is added to reach the first one below;
    // the heading then stands 20 pixels lower.
    QVERIFY(qAbs(f.Label1[1]->y() - (f.List1->geometry().bottom() + 1 + 20)) <= 1);
    QVERIFY(qAbs(f.List2->y() - (f.Label1[1]->y() + px(400))) <= 1);
    QVERIFY(f.List2->geometry().bottom() < f.Label2->y());
  }

  // The size and state kept when it closes come back when it is loaded again; a window
  // saved minimised opens normal; 0 is the design size.
  void geometryRoundTrips_data() {
    // The state when closing and the state when opened again are separate columns, since a
    // minimised window is saved as 1 but comes back as 0.
    QTest::addColumn<int>("etatFenetre");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("etatRouvert");
    QTest::newRow("normal") << 0 << QSize(800, 600) << 0;
    QTest::newRow("maximised") << 2 << QSize(700, 500) << 2;
    QTest::newRow("minimised") << 1 << QSize(750, 550) << 0;
  }
  void geometryRoundTrips() {
    QFETCH(int, etatFenetre);
    QFETCH(QSize, taille);
    QFETCH(int, etatRouvert);
    QSize cadre;
    {
      FrmInfoRech& f = Charger();
      f.Montrer();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      cadre = f.frameGeometry().size() - f.size();
      QCOMPARE(f.size(), QSize(594, 435).expandedTo(QSize(621, 382) - cadre));
      f.resize(taille);
      QTRY_COMPARE(f.size(), taille);
      if (etatFenetre == 2) f.showMaximized();
      if (etatFenetre == 1) f.showMinimized();
      // Waits for the size to change as well as the state, so that saving happens when the window
      // is really larger than its normal size.
      if (etatFenetre == 2) QTRY_VERIFY(f.isMaximized() && f.size() != taille);
      if (etatFenetre == 1) QTRY_VERIFY(f.isMinimized());
      // Must come before the reset, which destroys the window whose geometry is read; the block
      // keeps the dead reference `f` out of reach afterwards.
      f.EnregistrerGeometrie();
      fenetre.reset();
    }
    QCOMPARE(etat->EtatInfoRech, etatFenetre);
    // What is saved is the normal outer size, even when maximised or minimised: 800 x 600 pixels
    // without a frame would be 12000 x 9000 twips.
    QCOMPARE(etat->LargeurInfoRech, (taille.width() + cadre.width()) * 15);
    QCOMPARE(etat->HauteurInfoRech, (taille.height() + cadre.height()) * 15);
    FrmInfoRech& rouverte = Charger();
    rouverte.Montrer();
    QVERIFY(QTest::qWaitForWindowExposed(&rouverte));
    QCOMPARE(rouverte.isMaximized(), etatRouvert == 2);
    QVERIFY(!rouverte.isMinimized());
    // Checked in the maximised case too, where it shows that the size to return to has survived.
    QCOMPARE(rouverte.normalGeometry().size(), taille);
  }

  // A left click plays the clicked item's native path; keys move the current item and play
  // nothing; a left double-click plays the item, then the list's playlist; a right
  // double-click plays nothing.
  void mouseClicksPlay() {
    ChoisirEnregistreur(*etat, *player);
    // The three tracks of List2 exist on disk; Beta is not in that list and is not needed.
    dossier->CreerFichier("source G/Rock/alpha.mp3");
    dossier->CreerFichier("source G/Jazz/delta.mp3");
    dossier->CreerFichier("source G/Jazz/epsilon.mp3");
    FrmInfoRech& f = AvecResultats();
    Cliquer(f.List2, Qt::LeftButton, 1);
    QCOMPARE(Appels(1), QList<QStringList>({{lecteurG + "/Jazz/delta.mp3"}}));
    // Down then up brings the current row back to 1. Neither key may start the player, and the
    // count of calls below still includes just the click.
    QTest::keyClick(f.List2, Qt::Key_Down);
    QTest::keyClick(f.List2, Qt::Key_Up);
    QCOMPARE(f.List2->currentRow(), 1);
    DoubleCliquer(f.List2, Qt::RightButton, 0);
    QTest::qWait(200);  // a player wrongly started would have recorded its run by now
    QCOMPARE(player->NombreAppels(), 1);
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));

    DoubleCliquer(f.List2, Qt::LeftButton, 0);
    const QString playlist = dossier->Fichier("Tunevault.m3u");
    // The track and the playlist are played by separate runs that may be recorded in either order,
    // so the expected calls are sorted before comparing.
    QList<QStringList> attendus = {{lecteurG + "/Jazz/delta.mp3"}, {lecteurG + "/Rock/alpha.mp3"}, {playlist}};
    std::sort(attendus.begin(), attendus.end());
    QCOMPARE(Appels(3), attendus);
    // The playlist has the whole of List2 in list order, starting from the top, as real paths in
    // UTF-8, each ended by CR LF.
    QCOMPARE(Contenu(playlist), (lecteurG + "/Rock/alpha.mp3\r\n" + lecteurG + "/Jazz/delta.mp3\r\n" + lecteurG +
                                 "/Jazz/epsilon.mp3\r\n")
                                    .toUtf8());
    // The user was asked nothing while all this was played.
    QVERIFY(utilisateur->Demandes.isEmpty());
  }

  void withoutPlayerClicksDoNothing() {
    // No player has been chosen, so neither the track nor the playlist may start, and the playlist
    // file is not even written.
    FrmInfoRech& f = AvecResultats();
    DoubleCliquer(f.List1, Qt::LeftButton, 0);
    QTest::qWait(200);
    QCOMPARE(player->NombreAppels(), 0);
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
  }

  // A player whose file is gone opens the players window; the one chosen there plays.
  void missingPlayerOpensThePlayersWindow() {
    ChoisirEnregistreur(*etat, *player);
    // Replaces the path just chosen with one that does not exist.
    etat->CheminPlayerCourant = dossier->Fichier("absent.sh");
    int appelsFenetre = 0;
    // Answers in place of the players window: it sets a valid path and returns true to report that
    // the player was corrected, after which the same click must play the track.
    utilisateur->CorrectionPlayer = [&] {
      ++appelsFenetre;
      etat->CheminPlayerCourant = player->Chemin();
      return true;
    };
    FrmInfoRech& f = AvecResultats();
    Cliquer(f.List1, Qt::LeftButton, 1);
    QCOMPARE(appelsFenetre, 1);
    QCOMPARE(Appels(1), QList<QStringList>({{lecteurG + "/Rock/beta.mp3"}}));
  }

  // The information of a result shows the duration and quality it was found with.
  void rightPressShowsTheDurationAndQuality() {
    // Does not use AvecResultats, whose tracks have no audio properties; here Alpha has some and
    // Beta has none, which must show as "inconnue".
    FrmInfoRech& f = Charger();
    f.Montrer();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // 205000 ms is 205 seconds: 3 minutes and 25 seconds.
    const ProprietesAudio audio = Proprietes(205000, 192, 44100, 2);
    f.MorceauRecherche({"Alpha", "G:\\Rock\\alpha.mp3", 1000, audio}, StatutMorceau::TitreEtTailleConnus);
    f.MorceauRecherche({"Beta", "G:\\Rock\\beta.mp3", 2000, {}}, StatutMorceau::TitreConnu);
    f.MontrerResume(Resume);
    for (const auto& [liste, ligne, duree, qualite] :
         {std::tuple{f.List2, 0, "3 min 25 s", "192 kbit/s, 44,1 kHz, stéréo"},
          std::tuple{f.List1, 0, "3 min 25 s", "192 kbit/s, 44,1 kHz, stéréo"},
          std::tuple{f.List1, 1, "inconnue", "inconnue"}}) {
      // The left click makes the row current, and the current row is what a right press shows.
      // With no player chosen it starts nothing.
      Cliquer(liste, Qt::LeftButton, ligne);
      Appuyer(liste, Qt::RightButton, ligne);
      QVERIFY(InfosMontrees());
      QCOMPARE(Infos()->LabelInfoTitre1[8]->text(), QString(duree));
      QCOMPARE(Infos()->LabelInfoTitre1[9]->text(), QString::fromUtf8(qualite));
      QVERIFY(Infos()->LabelInfoTitre1[8]->isVisible());
      QVERIFY(Infos()->LabelInfoTitre1[9]->isVisible());
      // The quality is the lower of the two added lines, so the window must have grown enough to
      // show it whole.
      QVERIFY(Infos()->LabelInfoTitre1[9]->geometry().bottom() < Infos()->height());
      Relacher(liste, Qt::RightButton, ligne);
    }
  }

  // A right press shows the current item of that list, 3200 twips high, over this window,
  // and keeps the current item; a release closes it.
  void rightPressShowsTheCurrentItemOfThatList() {
    FrmInfoRech& f = AvecResultats();
    // Leaves Delta current in List1 and Epsilon in List2, so the two lists cannot be confused
    // below.
    Cliquer(f.List1, Qt::LeftButton, 2);
    Cliquer(f.List2, Qt::LeftButton, 2);
    // Pressed over row 0, Alpha, yet Epsilon must appear: the row under the pointer is not the one
    // that counts.
    Appuyer(f.List2, Qt::RightButton, 0);
    QVERIFY(InfosMontrees());
    QCOMPARE(f.List2->currentRow(), 2);
    QCOMPARE(Infos()->LabelInfoTitre1[0]->text(), QString("Epsilon"));
    QCOMPARE(Infos()->LabelInfoTitre1[1]->text(), QString("G:\\Jazz\\epsilon.mp3"));
    QCOMPARE(Infos()->LabelInfoTitre1[2]->text(), FormaterTaille(5000));
    // The height checked next is 3200 / 15 = 213 whole pixels, that is 3195 twips, plus the added
    // lines.
    QCOMPARE(etat->OrigineInfoTitre, 1);
    // 3200 twips in whole pixels, and the duration and quality lines.
    QCOMPARE(Infos()->frameGeometry().height() * TwipsParPixel, 3195 + Infos()->AjoutProprietes() * TwipsParPixel);
    // The CD name and its heading are left out.
    QVERIFY(Infos()->LabelInfoTitre1[3]->y() >= Infos()->height());
    // A label is left out by lying at or past the bottom edge, where the window's height cuts it
    // off.
    QVERIFY(Infos()->LabelInfoTitre1[7]->geometry().bottom() >= Infos()->height());
    QVERIFY(qAbs(Infos()->frameGeometry().center().x() - f.frameGeometry().center().x()) <= 1);
    QVERIFY(qAbs(Infos()->frameGeometry().center().y() - f.frameGeometry().center().y()) <= 1);
    Relacher(f.List2, Qt::RightButton, 0);
    QVERIFY(!InfosMontrees());

    // The other list has kept its own current row, so Delta appears although List2 was used last.
    Appuyer(f.List1, Qt::RightButton, 0);
    QCOMPARE(Infos()->LabelInfoTitre1[0]->text(), QString("Delta"));
    QCOMPARE(Infos()->LabelInfoTitre1[1]->text(), QString("G:\\Jazz\\delta.mp3"));
    Relacher(f.List1, Qt::RightButton, 0);
    QVERIFY(!InfosMontrees());
  }
};

// Generates main with a QApplication; the .moc include below it brings in the generated code for
// the test class defined here.
QTEST_MAIN(TestFrmInfoRech)
#include "test_frminforech.moc"
