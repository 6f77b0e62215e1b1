/*
 * Drives the main window and its modal players window together, then checks the player label, the
 * arrows and the shared Etat. A test starts the program with Demarrer in a folder that init has
 * just prepared, and queues its work with DansPlayers before the click or menu trigger that opens
 * the window, because that call does not return until the window closes. The queued work records
 * what it sees in vu or in locals, and the assertions follow once the window is gone. Restart
 * tests call Fermer then Demarrer on the same folder, so what comes back was saved there.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "platform/formes/formes.h"
#include "settings/frmplayers.h"
#include "settings/players.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/programmefenetre.h"
#include "testsupport/centrage.h"
#include "testsupport/executable.h"
#include "testsupport/legendes.h"

namespace {

QColor Couleur(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
// The label is dark blue while a player is current and dark red while it reads "Aucun".
const QColor BleuFonce(0, 0, 64), RougeFonce(64, 0, 0);
const QString NomLong = QString::fromUtf8("Lecteur multimédia universel avec égaliseur graphique et visualisations");
const QString BulleLabelLecteur = QStringLiteral("Lecteur courant / cliquez pour modifier");

// What the players window showed when it opened and what the main window's label showed
// while the test worked in it.
struct VuDansPlayers {
  // Stays false until the queued work has run, so a test can tell that the window really opened.
  bool Ouverte = false;
  bool Modale = false;
  // Both corners are taken while the window is open, since the expected one is computed from the
  // live positions of the two windows.
  QPoint Coin, CoinAttendu;
  QString Label;
  QColor CouleurLabel;
};

}  // namespace

class TestFrmMP3Players : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Declared before fenetre: members are destroyed in reverse order, so the window goes before the
  // state, as in cleanup.
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  // Read when the test object is built, before init first changes the current directory, so
  // cleanup can put it back.
  QString dossierInitial = QDir::currentPath();
  QString mpv, vlc;

  FrmMP3& Demarrer() {
    return DemarrerProgramme(etat, fenetre);
  }
  void Fermer() { FermerProgramme(etat, fenetre); }
  QLabel* LabelLecteur() const { return fenetre->findChild<QLabel*>("LabelLecteur"); }
  QPushButton* Bouton(const char* nom) const { return fenetre->findChild<QPushButton*>(nom); }

  // Once the players window is open: notes what it shows, runs the test's work in it, and
  // leaves it with Fermer if the work did not.
  VuDansPlayers vu;
  // Call this before the action that opens the window: the zero timer fires inside the modal event
  // loop, while that action is still blocked. The function is copied into the timer, but locals it
  // captures by reference must live until the window has closed.
  void DansPlayers(std::function<void(FrmPlayers&)> travail) {
    vu = {};
    QTimer::singleShot(0, this, [this, travail] {
      auto* f = qobject_cast<FrmPlayers*>(QApplication::activeModalWidget());
      // A QVERIFY here would merely return from the lambda and could leave another modal window
      // blocking the test, so the process is ended instead.
      if (!f) qFatal("the players window is not open");
      vu.Ouverte = true;
      vu.Modale = f->isModal();
      vu.Coin = f->frameGeometry().topLeft();
      vu.CoinAttendu = CoinCentre(*f, *fenetre);
      travail(*f);
      // Read after the work but before the closing click, which shows that the label changes while
      // the window is still open.
      vu.Label = LabelLecteur()->text();
      vu.CouleurLabel = Couleur(LabelLecteur());
      // Without this click the test would stay blocked in the modal loop. Work that closed the
      // window itself is left alone.
      if (f->isVisible()) f->CommandOK->click();
    });
  }

  // Both boxes are filled before the click, because a disabled button ignores click() and the add
  // button is disabled on an empty form.
  static void AjouterDans(FrmPlayers& f, const QString& nom, const QString& chemin) {
    f.TextNom->setText(nom);
    f.TextChemin->setText(chemin);
    f.CommandAjouter->click();
  }
  // The name must be spelled as the list shows it, capital included, and be present: first() needs
  // a match. Item rectangles are in viewport coordinates, so the viewport receives the click.
  static void Selectionner(FrmPlayers& f, const QString& nom) {
    const auto trouves = f.ListPlayers->findItems(nom, Qt::MatchExactly);
    const QRect rangee = f.ListPlayers->visualItemRect(trouves.first());
    QTest::mouseClick(f.ListPlayers->viewport(), Qt::LeftButton, {}, rangee.center());
  }

  // A failed QCOMPARE returns from this helper alone; the calling test is marked failed but
  // carries on.
  void VerifierLabel(const QString& texte, const QColor& couleur) {
    QCOMPARE(LabelLecteur()->text(), texte);
    QCOMPARE(Couleur(LabelLecteur()), couleur);
    // Sized to its text, it ends 10 pixels before the arrows.
    QCOMPARE(LabelLecteur()->width(), LabelLecteur()->sizeHint().width());
    // QRect::right() is x + width - 1, hence the + 1. A label at x = 100 and 30 wide has right() =
    // 129, so the arrow must start at 140.
    QCOMPARE(LabelLecteur()->geometry().right() + 1 + 10, Bouton("CommandLecteurMoins")->x());
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    QDir::setCurrent(dossier->Chemin());
    mpv = Executable(*dossier, "joueurs/mpv");
    vlc = Executable(*dossier, "joueurs/vlc");
  }
  // The window is destroyed before the state. The folder itself is replaced by the next init, when
  // it is no longer the current directory.
  void cleanup() {
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  void labelClickAndMenuOpenThePlayersWindow_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("LabelLecteur") << false;
    QTest::newRow("menuChemin") << true;
  }
  void labelClickAndMenuOpenThePlayersWindow() {
    QFETCH(bool, menu);
    FrmMP3& f = Demarrer();
    // Before a player is ever chosen the text has a space on both sides; after the last one is
    // removed it is plain "Aucun".
    VerifierLabel(" Aucun ", RougeFonce);
    // Entered as "mpv" and expected as "Mpv": the name gets a capital when added, while the path
    // is kept as typed.
    DansPlayers([&](FrmPlayers& players) { AjouterDans(players, "mpv", mpv); });
    if (menu) f.findChild<QAction*>("menuChemin")->trigger();
    else QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    QVERIFY(vu.Ouverte);
    QVERIFY(vu.Modale);
    QCOMPARE(vu.Coin, vu.CoinAttendu);
    // The first player became current while the window was open.
    QCOMPARE(vu.Label, QString("Mpv"));
    QCOMPARE(vu.CouleurLabel, BleuFonce);
    VerifierLabel("Mpv", BleuFonce);
    QCOMPARE(etat->CheminPlayerCourant, mpv);
  }

  void rightClickOnTheLabelOpensNothing() {
    Demarrer();
    QTest::mouseClick(LabelLecteur(), Qt::RightButton);
    // Lets an opening that was merely queued take place before the check.
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());
  }

  // Each opening starts anew: what a box held last time is gone.
  void eachOpeningStartsFromTheState() {
    Demarrer();
    DansPlayers([&](FrmPlayers& players) {
      AjouterDans(players, "Mpv", mpv);
      // Leaves text that was not added, then closes without the OK button, so that the next
      // opening has something to forget.
      players.TextNom->setText("oublié");
      players.close();
    });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    QStringList lignes;
    QString nom;
    // Both start true, the opposite of what is expected, so the checks fail if the queued work
    // does not run.
    bool ajouter = true, supprimer = true;
    DansPlayers([&](FrmPlayers& players) {
      for (int i = 0; i < players.ListPlayers->count(); ++i) lignes << players.ListPlayers->item(i)->text();
      nom = players.TextNom->text();
      ajouter = players.CommandAjouter->isEnabled();
      supprimer = players.CommandSupprimer->isEnabled();
    });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    QCOMPARE(lignes, QStringList{"Mpv"});
    QVERIFY(nom.isEmpty());
    QVERIFY(!ajouter);
    QVERIFY(!supprimer);
  }

  void choosingAndRemovingInTheWindowReachesTheLabel() {
    Demarrer();
    DansPlayers([&](FrmPlayers& players) {
      AjouterDans(players, "Mpv", mpv);
      AjouterDans(players, "Vlc", vlc);
      // The first player added became current by itself, so the second has to be clicked to take
      // its place.
      Selectionner(players, "Vlc");
    });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    VerifierLabel("Vlc", BleuFonce);
    // Players are numbered from 1 and 0 means none. The cast gives QCOMPARE two operands of the
    // same type.
    QCOMPARE(etat->PlayerCourant, int16_t(2));
    // Removing the current player makes the last one current; the last one gone, none is.
    DansPlayers([&](FrmPlayers& players) {
      Selectionner(players, "Vlc");
      players.CommandSupprimer->click();
    });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    VerifierLabel("Mpv", BleuFonce);
    DansPlayers([&](FrmPlayers& players) {
      Selectionner(players, "Mpv");
      players.CommandSupprimer->click();
    });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    VerifierLabel("Aucun", RougeFonce);
    QCOMPARE(etat->PlayerCourant, int16_t(0));
    QVERIFY(etat->CheminPlayerCourant.isEmpty());
  }

  void arrowsStepThroughThePlayers_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QString>("bouton");
    // The label expected after each successive click, starting from player 3 when there are
    // players.
    QTest::addColumn<QStringList>("labels");
    // "Aucun" is a stop in the cycle: next goes 3, 0, 1, 2, 3, and previous goes 3, 2, 1, 0, 3.
    QTest::newRow("next from the third") << 3 << "CommandLecteurPlus" << QStringList{"Aucun", "Un", "Deux", "Trois"};
    QTest::newRow("previous from the third")
        << 3 << "CommandLecteurMoins" << QStringList{"Deux", "Un", "Aucun", "Trois"};
    QTest::newRow("no player: next") << 0 << "CommandLecteurPlus" << QStringList{" Aucun ", " Aucun "};
    QTest::newRow("no player: previous") << 0 << "CommandLecteurMoins" << QStringList{" Aucun "};
  }
  void arrowsStepThroughThePlayers() {
    QFETCH(int, nombre);
    QFETCH(QString, bouton);
    QFETCH(QStringList, labels);
    Demarrer();
    const QStringList noms = {"Un", "Deux", "Trois"};
    // Fills the state directly, from index 1, without going through the players window.
    for (int i = 1; i <= nombre; ++i) etat->Players[i] = {noms[i - 1], QString("/joueur/%1").arg(i)};
    etat->NbPlayers = int16_t(nombre);
    if (nombre) ChoisirPlayer(*etat, 3);
    for (const QString& label : labels) {
      QTest::mouseClick(Bouton(qPrintable(bouton)), Qt::LeftButton);
      VerifierLabel(label, label.trimmed() == "Aucun" ? RougeFonce : BleuFonce);
      // indexOf gives -1 for either spelling of "Aucun", so k is 0 there; "Deux" is at index 1 and
      // gives player 2.
      const int k = noms.indexOf(label) + 1;
      QCOMPARE(etat->PlayerCourant, int16_t(nombre ? k : 0));
      QCOMPARE(etat->CheminPlayerCourant, k ? QString("/joueur/%1").arg(k) : QString());
    }
  }

  // A name longer than its room is cut within it: the label ends before the arrows, keeps
  // short of Label2 and names the player whole in its tooltip; the settings keep the whole
  // name. The room follows the window, as the player is chosen by the arrows or by the window.
  void longPlayerNameIsCutWithinItsRoom_data() {
    QTest::addColumn<int>("largeur");  // outer width, pixels
    QTest::addColumn<bool>("coupe");
    QTest::newRow("smallest window") << 600 << true;
    QTest::newRow("design width") << 642 << true;
    QTest::newRow("wide window") << 1600 << false;
  }
  void longPlayerNameIsCutWithinItsRoom() {
    QFETCH(int, largeur);
    QFETCH(bool, coupe);
    FrmMP3& f = Demarrer();
    etat->Players[1] = {"Mpv", mpv};
    etat->Players[2] = {NomLong, vlc};
    etat->NbPlayers = 2;
    ChoisirPlayer(*etat, 1);
    DonnerTailleExterieure(f, largeur * TwipsParPixel, 460 * TwipsParPixel);
    // A window system may apply a new size later, so the test waits for it before it measures the
    // label.
    QTRY_COMPARE(f.frameGeometry().width(), largeur);
    QTest::mouseClick(Bouton("CommandLecteurPlus"), Qt::LeftButton);
    auto& label = *dynamic_cast<EtiquetteElidee*>(LabelLecteur());
    // A failure inside this lambda leaves just the lambda, which is why callers look at
    // currentTestFailed() after running it.
    auto verifier = [&] {
      QCOMPARE(label.text(), NomLong);
      QCOMPARE(VerifierLegende(label, BulleLabelLecteur), coupe);
      QCOMPARE(label.geometry().right() + 1 + 10, Bouton("CommandLecteurMoins")->x());
      QVERIFY(label.x() >= f.Label2->geometry().right() + 1 + 10);
      QVERIFY(!label.geometry().intersects(f.Label2->geometry()));
      // Only a whole name can have the width it asks for; a cut one is narrower than its hint.
      if (!coupe) QCOMPARE(label.width(), label.sizeHint().width());
    };
    verifier();
    if (QTest::currentTestFailed()) return;
    // Laid out again, and chosen again in the players window.
    f.Form_Resize();
    verifier();
    if (QTest::currentTestFailed()) return;
    DansPlayers([&](FrmPlayers& players) { Selectionner(players, NomLong); });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    verifier();
    if (QTest::currentTestFailed()) return;
    // A short name is whole again, with the label's own tooltip.
    QTest::mouseClick(Bouton("CommandLecteurPlus"), Qt::LeftButton);
    VerifierLabel("Aucun", RougeFonce);
    QVERIFY(!VerifierLegende(label, BulleLabelLecteur));
    QTest::mouseClick(Bouton("CommandLecteurMoins"), Qt::LeftButton);
    Fermer();
    Demarrer();
    QCOMPARE(LabelLecteur()->text(), NomLong);
    QCOMPARE(etat->NomPlayerCourant, NomLong);
  }

  void playersAndTheCurrentOneSurviveARestart() {
    Demarrer();
    DansPlayers([&](FrmPlayers& players) {
      // The leading space is dropped and the first letter capitalised, while the comma must
      // survive being saved and read back.
      AjouterDans(players, " lecteur, un", mpv);
      AjouterDans(players, "Vlc", vlc);
      Selectionner(players, "Vlc");
    });
    QTest::mouseClick(LabelLecteur(), Qt::LeftButton);
    Fermer();
    Demarrer();
    VerifierLabel("Vlc", BleuFonce);
    QCOMPARE(etat->NbPlayers, int16_t(2));
    // The outer parentheses keep the macro from taking the commas inside the type and braces as
    // argument separators.
    QCOMPARE(etat->Players[1], (std::array<QString, 2>{"Lecteur, un", mpv}));
    QCOMPARE(etat->PlayerCourant, int16_t(2));
    QCOMPARE(etat->CheminPlayerCourant, vlc);
    QVERIFY(PlayerUtilisable(*etat));
  }
};

QTEST_MAIN(TestFrmMP3Players)
#include "test_frmmp3players.moc"
