/*
 * Exercises the mouse on the track list: a left click plays a track, a double-click also plays the
 * whole list through Tunevault.m3u, and a held right button shows the information window. A
 * recording player stands in for a real one, so the tests compare the arguments it was started
 * with. init prepares the drives and the player, Demarrer then brings the program to a loaded
 * list, and the small helpers send the mouse events. Handlers for message boxes and modal windows
 * must be set before the click that opens them.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "core/modelemorceaux.h"
#include "lecture/frminfotitre.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "mainwindow/listemorceaux.h"
#include "testsupport/appelsplayer.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/playerenregistreur.h"
#include "testsupport/programmefenetre.h"
#include "testsupport/proprietestest.h"
#include "testsupport/quandmodale.h"

namespace {

// Answers the next message box with a button, after `avant`; keeps "title | text".
void RepondreBoite(QStringList& vues, QMessageBox::StandardButton bouton, std::function<void()> avant = {}) {
  // bouton and avant are copied because the answer comes after this function has returned; vues is
  // held by reference and must still exist then.
  QuandModale<QMessageBox>([&vues, bouton, avant](QMessageBox* boite) {
    vues << boite->windowTitle() + " | " + boite->text();
    // Runs while the box is still open, so whatever it changes is in place when the button is
    // pressed.
    if (avant) avant();
    boite->button(bouton)->click();
  });
}

}  // namespace

class TestFrmMP3Morceaux : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  std::unique_ptr<PlayerEnregistreur> player;
  QString dossierInitial = QDir::currentPath();
  // The real folders behind E: and F:, in which the paths given to the player are expected.
  QString lecteurE, lecteurF;

  // Rows by title: "A un" (CD path), "B deux" (fixed drive), "C trois" (CD path).
  const QList<Morceau> Catalogue = Morceaux({{"B deux", "F:\\Musique\\deux.mp3", 300, "Alpha", "MP3"},
                                             {"A un", "[CD]\\Disque 1\\un.ogg", 2000, "Alpha", "OGG"},
                                             {"C trois", "[CD]\\trois é.mp3", 100, "Beta", "MP3"}});

  // Adds the tracks to the catalogue, starts the program, installs the recording player and shows
  // the tracks of both CDs. The formats are ticked before the row is chosen, since the list is
  // filtered by them.
  FrmMP3& Demarrer(const QList<Morceau>& morceaux) {
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), morceaux);
    DemarrerProgramme(etat, fenetre);
    etat->LecteurCD = "E:";
    // Players are numbered from 1; a PlayerCourant of 0 means that there is none.
    etat->Players[1] = {"Enregistreur", player->Chemin()};
    etat->NbPlayers = 1;
    etat->PlayerCourant = 1;
    // The path of the current player is held here as well as in the table, so a test that changes
    // one has to change the other.
    etat->CheminPlayerCourant = player->Chemin();
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 1;
    fenetre->Formats->AfficherFormats();
    fenetre->List1->setCurrentRow(0);
    // The rows are loaded apart from the choice of the CD; a click sent earlier could find no row.
    fenetre->Data1->AttendreChargement();
    return *fenetre;
  }

  // In viewport coordinates, as the mouse events are sent to the viewport. The row must be loaded.
  QPoint Place(int ligne) { return fenetre->DBList2->visualRect(fenetre->Data1->index(ligne)).center(); }
  QWidget* Liste() { return fenetre->DBList2->viewport(); }
  void Appuyer(Qt::MouseButton bouton, int ligne) { QTest::mousePress(Liste(), bouton, {}, Place(ligne)); }
  void Relacher(Qt::MouseButton bouton, int ligne) { QTest::mouseRelease(Liste(), bouton, {}, Place(ligne)); }
  void Cliquer(Qt::MouseButton bouton, int ligne) {
    Appuyer(bouton, ligne);
    Relacher(bouton, ligne);
  }
  // What the system sends for a double-click: press, release, press, double-click, release.
  void DoubleCliquer(Qt::MouseButton bouton, int ligne) {
    Cliquer(bouton, ligne);
    Appuyer(bouton, ligne);
    QTest::mouseDClick(Liste(), bouton, {}, Place(ligne));
    Relacher(bouton, ligne);
  }

  FrmInfoTitre* Infos() { return fenetre->findChild<FrmInfoTitre*>("FrmInfoTitre"); }
  // The window may not have been created yet, so the pointer is tested first.
  bool InfosMontrees() { return Infos() && Infos()->isVisible(); }
  // Needs an information window that exists; tests call it after a right press has shown it.
  QString TexteInfo(int i) { return Infos()->findChild<QLabel*>(QString("LabelInfoTitre1(%1)").arg(i))->text(); }

  QList<QStringList> Appels(int nombre) { return AppelsAttendus(*player, nombre); }

  QByteArray Playlist() {
    QFile fichier(dossier->Fichier("Tunevault.m3u"));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<none>");
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    lecteurE = dossier->CreerDossier("disque E");
    lecteurF = dossier->CreerDossier("disque F");
    dossier->EcrireLecteurs({"E: cdrom " + lecteurE, "F: fixe " + lecteurF});
    player = std::make_unique<PlayerEnregistreur>(dossier->Chemin());
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() {
    // The program goes first, while the player and the folders it refers to still exist.
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
    player.reset();
    dossier.reset();
  }

  void infoWindowIsLaidOutAsDesigned() {
    FrmInfoTitre infos(nullptr);
    QCOMPARE(infos.windowTitle(), QString("Informations sur le titre"));
    // The duration and quality lines, under the size, push the CD name down by what they take.
    const int ajout = infos.AjoutProprietes();
    // At least two blocks, each a 17-pixel caption, a value of 17 overlapping it by 1 and a gap of
    // 7: 2 * 40 = 80. The minimum leaves room for taller values.
    QVERIFY(ajout >= 2 * (17 - 1 + 17 + 7));
    QCOMPARE(infos.size(), QSize(559, 253 + ajout));
    QVERIFY(infos.windowFlags() & Qt::Tool);
    // The window appears while a button is held in the list, so it must not take the focus from
    // there.
    QVERIFY(infos.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    // Index, text, top, height and bold. Captions are bold and values are not; a value begins one
    // pixel above the end of its caption, as in 8 + 17 - 1 = 24. Only the CD name at the bottom
    // moves with ajout.
    const QList<std::tuple<int, QString, int, int, bool>> attendus = {
        {4, "Titre", 8, 17, true},          {0, "Titre", 24, 33, false}, {5, "Nom du fichier", 64, 17, true},
        {1, "Titre", 80, 65, false},        {6, "Taille", 152, 17, true}, {2, "Titre", 168, 33, false},
        {7, "Nom du CD", 208 + ajout, 17, true},    {3, "Titre", 224 + ajout, 33, false}};
    for (const auto& [index, texte, haut, hauteur, gras] : attendus) {
      const QLabel* label = infos.LabelInfoTitre1[index];
      QCOMPARE(label->objectName(), QString("LabelInfoTitre1(%1)").arg(index));
      QCOMPARE(label->text(), texte);
      QCOMPARE(label->geometry(), QRect(8, haut, 545, hauteur));
      QCOMPARE(label->font().bold(), gras);
      QVERIFY(label->alignment() & Qt::AlignHCenter);
    }
    for (const auto& [index, texte, gras] : {std::tuple{10, "Durée", true}, std::tuple{8, "Titre", false},
                                              std::tuple{11, "Qualité", true}, std::tuple{9, "Titre", false}}) {
      const QLabel* label = infos.LabelInfoTitre1[size_t(index)];
      QCOMPARE(label->objectName(), QString("LabelInfoTitre1(%1)").arg(index));
      QCOMPARE(label->text(), QString(texte));
      QCOMPARE(label->font().bold(), gras);
      // These four labels are checked for lying inside the added band and not for exact places.
      // bottom() is the last pixel row of the label, hence the strict comparison.
      QVERIFY(label->y() >= 208 && label->geometry().bottom() < 208 + ajout);
    }
  }

  // The information shows the duration and quality the side table holds for the row, and
  // "inconnue" for a row it holds nothing of.
  void rightPressShowsTheDurationAndQuality() {
    // The catalogue is filled here because the properties must be stored before the program
    // starts; Demarrer is then given no further tracks.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Catalogue);
    {
      BaseSqlite base(dossier->Fichier("Tunevault.mdb"));
      // 3725000 ms is 3725 s, that is 3600 + 2 * 60 + 5, or 1 h 02 min 05 s. Seconds are kept here
      // even above one hour.
      PoserProprietes(base, "Alpha", "[CD]\\Disque 1\\un.ogg", Proprietes(3725000, 160, 44100, 2));
    }
    FrmMP3& f = Demarrer({});
    Cliquer(Qt::LeftButton, 0);
    Appuyer(Qt::RightButton, 0);
    QVERIFY(InfosMontrees());
    QCOMPARE(TexteInfo(0), QString("A un"));
    QCOMPARE(TexteInfo(10), QString("Durée"));
    QCOMPARE(TexteInfo(8), QString("1 h 02 min 05 s"));
    QCOMPARE(TexteInfo(11), QString("Qualité"));
    QCOMPARE(TexteInfo(9), QString("160 kbit/s, 44,1 kHz, stéréo"));
    Relacher(Qt::RightButton, 0);
    // The right press shows the row last pressed with the left button, so the second row has to be
    // clicked first.
    Cliquer(Qt::LeftButton, 1);
    Appuyer(Qt::RightButton, 1);
    QCOMPARE(TexteInfo(0), QString("B deux"));
    QCOMPARE(TexteInfo(8), QString("inconnue"));
    QCOMPARE(TexteInfo(9), QString("inconnue"));
    Relacher(Qt::RightButton, 1);
    QCOMPARE(f.DBList2->currentIndex().row(), 1);
  }

  // After a rebuild a right press shows nothing until a left press; the right press keeps the
  // selection and shows the left-pressed row; moves while held change nothing; releases
  // over the list, the window or a label close it.
  void rightPressShowsTheLeftPressedTrack() {
    FrmMP3& f = Demarrer(Catalogue);
    // With no current player, the left clicks below choose a row without starting anything.
    etat->PlayerCourant = 0;
    Appuyer(Qt::RightButton, 1);
    QVERIFY(!InfosMontrees());
    Relacher(Qt::RightButton, 1);

    Cliquer(Qt::LeftButton, 0);
    QCOMPARE(f.DBList2->currentIndex().row(), 0);
    // The press is on row 2, yet the texts checked below are those of row 0, the one pressed with
    // the left button.
    Appuyer(Qt::RightButton, 2);
    QVERIFY(InfosMontrees());
    QCOMPARE(f.DBList2->currentIndex().row(), 0);
    QVERIFY(f.DBList2->selectionModel()->isRowSelected(0));
    QCOMPARE(TexteInfo(0), QString("A un"));
    QCOMPARE(TexteInfo(1), QString("E:\\Disque 1\\un.ogg"));
    QCOMPARE(TexteInfo(2), FormaterTaille(2000));
    QCOMPARE(TexteInfo(3), QString("Alpha"));
    QCOMPARE(etat->OrigineInfoTitre, 0);
    QVERIFY(!Infos()->isActiveWindow());
    // Centred on the main window, give or take a pixel lost in halving.
    QVERIFY(qAbs(Infos()->frameGeometry().center().x() - f.frameGeometry().center().x()) <= 1);
    QVERIFY(qAbs(Infos()->frameGeometry().center().y() - f.frameGeometry().center().y()) <= 1);
    // Built by hand because the event must say that the right button is held, which
    // QTest::mouseMove has no argument for.
    QMouseEvent mouvement(QEvent::MouseMove, Place(1), f.DBList2->viewport()->mapToGlobal(Place(1)), Qt::NoButton,
                          Qt::RightButton, {});
    QApplication::sendEvent(Liste(), &mouvement);
    QCOMPARE(f.DBList2->currentIndex().row(), 0);
    QCOMPARE(TexteInfo(0), QString("A un"));
    Relacher(Qt::RightButton, 2);
    QVERIFY(!InfosMontrees());

    // No new left press is needed: the row stays remembered after the window has closed.
    Appuyer(Qt::RightButton, 1);
    QVERIFY(InfosMontrees());
    // The window lies over the list, so the release may reach it or one of its labels instead of
    // the list.
    QTest::mouseRelease(Infos(), Qt::RightButton);
    QVERIFY(!InfosMontrees());
    Appuyer(Qt::RightButton, 1);
    QTest::mouseRelease(Infos()->LabelInfoTitre1[1], Qt::RightButton);
    QVERIFY(!InfosMontrees());
    // Ends the press on the list itself, whose release went to the label above.
    Relacher(Qt::RightButton, 1);

    // Sorted anew, the list is rebuilt: the right press shows nothing again.
    f.Option3->click();
    f.Command1->click();
    f.Data1->AttendreChargement();
    Appuyer(Qt::RightButton, 0);
    QVERIFY(!InfosMontrees());
    Relacher(Qt::RightButton, 0);
  }

  // Keys move the selection and play nothing; a left click plays the clicked track, a CD
  // path on the current drive; a left double-click plays it again, then the list.
  void clicksPlayAndKeysDoNot() {
    FrmMP3& f = Demarrer(Catalogue);
    f.DBList2->setFocus();
    // Set from code and not by a press, so that nothing has played before the keys are sent.
    f.DBList2->setCurrentIndex(f.Data1->index(0));
    for (int touche : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
      QTest::keyClick(f.DBList2, static_cast<Qt::Key>(touche));
    Cliquer(Qt::LeftButton, 0);
    // Exactly one call: had one of the keys played, there would be more.
    QCOMPARE(Appels(1), QList<QStringList>{{lecteurE + "/Disque 1/un.ogg"}});

    DoubleCliquer(Qt::LeftButton, 1);
    // Sorted by argument, capitals first, and not in the order of the clicks: un.ogg comes from
    // the single click, deux.mp3 from the start of the double-click and the playlist from its end.
    // The second press does not play deux.mp3 again.
    const QList<QStringList> attendus{{dossier->Fichier("Tunevault.m3u")},
                                      {lecteurE + "/Disque 1/un.ogg"},
                                      {lecteurF + "/Musique/deux.mp3"}};
    QCOMPARE(Appels(3), attendus);
    // The playlist holds the rows in the order shown, as real paths in UTF-8 with CR LF line ends,
    // and includes the row that was not clicked.
    QCOMPARE(Playlist(), (lecteurE + "/Disque 1/un.ogg\r\n" + lecteurF + "/Musique/deux.mp3\r\n" + lecteurE +
                          "/trois é.mp3\r\n")
                             .toUtf8());
  }

  // A name no shell could take as it is reaches the player whole, clicked in the list.
  void trapNamedTrackArrivesWhole() {
    // A leading space, an accent, quotes, a command substitution and a semicolon: a shell would
    // split or run parts of this name.
    const QString nom = " é \"q\" $(touch x); fin.mp3";
    Demarrer({NouveauMorceau("Piège", "[CD]\\" + nom, 10, "A", "MP3")});
    Cliquer(Qt::LeftButton, 0);
    QCOMPARE(Appels(1), QList<QStringList>{{lecteurE + "/" + nom}});
    // The first item of a recorded call is the folder the player was started in. Comparing as QDir
    // ignores a final slash.
    QCOMPARE(QDir(player->Appels().first().first()), QDir(dossier->Chemin()));
    // This file would appear in the current folder if the name had been run as a command.
    QVERIFY(!QFile::exists(dossier->Fichier("x")));
  }

  // A right double-click plays nothing; nor does anything on an empty list, or with no player.
  void noPlayWhereNoneIsAsked() {
    FrmMP3& f = Demarrer(Catalogue);
    Cliquer(Qt::LeftButton, 0);
    // One play to count from: the actions that follow must not add to it.
    QCOMPARE(Appels(1).size(), 1);
    DoubleCliquer(Qt::RightButton, 1);
    // The playlist is written when a double-click plays the list, so its absence shows that none
    // did.
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));

    etat->PlayerCourant = 0;
    DoubleCliquer(Qt::LeftButton, 1);
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    // The player is put back so that the empty list alone has to prevent the play below.
    etat->PlayerCourant = 1;

    // With no format ticked, the refresh leaves no row.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 0;
    f.Command1->click();
    QCOMPARE(f.Label1->text(), QString("Aucun morceau."));
    for (Qt::MouseButton bouton : {Qt::LeftButton, Qt::RightButton}) {
      // A fixed point, because an empty list has no row for Place to find. The events follow the
      // order used in DoubleCliquer.
      QTest::mousePress(Liste(), bouton, {}, QPoint(5, 5));
      QTest::mouseRelease(Liste(), bouton, {}, QPoint(5, 5));
      QTest::mousePress(Liste(), bouton, {}, QPoint(5, 5));
      QTest::mouseDClick(Liste(), bouton, {}, QPoint(5, 5));
      QTest::mouseRelease(Liste(), bouton, {}, QPoint(5, 5));
    }
    QVERIFY(!InfosMontrees());
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    // The first click was the only run.
    Cliquer(Qt::LeftButton, 0);
    QCOMPARE(Appels(1).size(), 1);
  }

  // A missing player opens the players window: corrected there it plays at once; removed
  // there nothing plays.
  void missingPlayerOpensThePlayersWindow() {
    Demarrer(Catalogue);
    // Both copies of the path are broken, so the program cannot fall back on a good one.
    etat->Players[1][1] = etat->CheminPlayerCourant = dossier->Chemin() + "absent";
    QString titre;
    QuandModale([&](QWidget* players) {
      titre = players->objectName();
      // Adding under the name already in the table corrects its path, and the track clicked then
      // plays without another click.
      players->findChild<QLineEdit*>("TextNom")->setText("Enregistreur");
      players->findChild<QLineEdit*>("TextChemin")->setText(player->Chemin());
      players->findChild<QPushButton*>("CommandAjouter")->click();
      players->findChild<QPushButton*>("CommandOK")->click();
    });
    Cliquer(Qt::LeftButton, 1);
    QCOMPARE(titre, QString("FrmPlayers"));
    QCOMPARE(Appels(1), QList<QStringList>{{lecteurF + "/Musique/deux.mp3"}});

    etat->Players[1][1] = etat->CheminPlayerCourant = dossier->Chemin() + "absent";
    titre.clear();
    QuandModale([&](QWidget* players) {
      titre = players->objectName();
      auto* liste = players->findChild<QListWidget*>("ListPlayers");
      // The row must be selected before the delete button is pressed.
      QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(0)).center());
      players->findChild<QPushButton*>("CommandSupprimer")->click();
      players->findChild<QPushButton*>("CommandOK")->click();
    });
    // One handler covers the whole double-click: the first press opens the window, and once the
    // player is removed the later events find none to look for.
    DoubleCliquer(Qt::LeftButton, 1);
    QCOMPARE(titre, QString("FrmPlayers"));
    QCOMPARE(etat->PlayerCourant, 0);
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    // Still the single call of the first half.
    QCOMPARE(player->NombreAppels(), 1);
  }

  // No disc: the drive's failure with Retry and Cancel; Retry once the disc is in plays.
  void noDiscAsksAndRetryPlays() {
    // E: stays in the drive list written by init but has no folder any more, which is how a drive
    // without a disc looks to the program.
    QDir(lecteurE).removeRecursively();
    Demarrer(Catalogue);
    QStringList vues;
    RepondreBoite(vues, QMessageBox::Cancel);
    Cliquer(Qt::LeftButton, 0);
    QCOMPARE(vues, QStringList{"Erreur ! | Disque non prêt"});

    // The folder comes back while the box is open, so the retry finds the drive. The track file is
    // not created: the drive is what gets tested before playing, not the file.
    RepondreBoite(vues, QMessageBox::Retry, [&] { QDir().mkpath(lecteurE); });
    Cliquer(Qt::LeftButton, 0);
    QCOMPARE(vues.size(), 2);
    QCOMPARE(Appels(1), QList<QStringList>{{lecteurE + "/Disque 1/un.ogg"}});
  }

  // Sorted by size, without a disc: the CD rows are left out, the others in size order.
  void playlistOfTheShownOrderLeavesOutRowsWithoutADrive() {
    QDir(lecteurE).removeRecursively();
    FrmMP3& f = Demarrer(Morceaux({{"B", "F:\\b.mp3", 300, "A", "MP3"},
                                   {"C", "[CD]\\c.mp3", 200, "A", "MP3"},
                                   {"A", "F:\\a é.mp3", 900, "A", "MP3"},
                                   {"D", "F:\\d.mp3", 100, "A", "MP3"}}));
    // Option3 sorts by size and Command1 applies it, giving D 100, C 200, B 300 and A 900.
    f.Option3->click();
    f.Command1->click();
    f.Data1->AttendreChargement();
    // Row 3 is A, on the fixed drive, so the click itself does not ask for a disc.
    DoubleCliquer(Qt::LeftButton, 3);
    // The track and the playlist. C, second in the list, is dropped from the playlist without a
    // question.
    QCOMPARE(Appels(2).size(), 2);
    QCOMPARE(Playlist(), (lecteurF + "/d.mp3\r\n" + lecteurF + "/b.mp3\r\n" + lecteurF + "/a é.mp3\r\n").toUtf8());
  }
};

QTEST_MAIN(TestFrmMP3Morceaux)
#include "test_frmmp3morceaux.moc"
