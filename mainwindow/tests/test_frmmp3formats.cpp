/*
 * Opens the extension window from the main window's menu, changes the formats in it and checks
 * what the main window shows afterwards. The window is modal and holds up the trigger, so
 * DansExtensions has to be called first; it leaves its findings in vu for the checks that follow.
 * Once the window closes, the format table, the boxes, the arrows and the track list must agree
 * again.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "core/requeteliste.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/frmmp3.h"
#include "settings/frmextension.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/centrage.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lignesliste.h"
#include "testsupport/programmefenetre.h"

namespace {

// What the extension window showed when it opened.
struct VuDansExtensions {
  // Stays false if the window did not open, so the tests check it first.
  bool Ouverte = false;
  bool Modale = false;
  // The corner of the window's frame, and the corner it would have if centred on the main window.
  QPoint Coin, CoinAttendu;
  QStringList Lignes;
};

}  // namespace

class TestFrmMP3Formats : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  QString dossierInitial = QDir::currentPath();

  // Once the extension window is open: notes what it shows, runs the test's work in it, and
  // leaves it with Fermer if the work did not.
  VuDansExtensions vu;
  void DansExtensions(std::function<void(FrmExtension&)> travail) {
    vu = {};
    // A zero timer fires when events are next handled, which is inside the modal window's own
    // loop. travail is copied because it runs after this function has returned; what it captures
    // by reference must last until the trigger returns.
    QTimer::singleShot(0, this, [this, travail] {
      auto* f = qobject_cast<FrmExtension*>(QApplication::activeModalWidget());
      if (!f) qFatal("the extension window is not open");
      vu.Ouverte = true;
      vu.Modale = f->isModal();
      vu.Coin = f->frameGeometry().topLeft();
      vu.CoinAttendu = CoinCentre(*f, *fenetre);
      // Read before travail can change the list.
      vu.Lignes = Lignes(f->ListExt);
      travail(*f);
      // Without this the modal window would stay open and the menu trigger would not return.
      if (f->isVisible()) f->CommandFermExt->click();
    });
  }

  static void Ajouter(FrmExtension& f, const QString& extension) {
    f.Text1->setText(extension);
    f.CommandAjoutExt->click();
  }
  static void Supprimer(FrmExtension& f, int ligne) {
    // The row is selected by a real click at its centre, sent to the viewport, which is the widget
    // that receives the list's mouse events.
    const QRect rangee = f.ListExt->visualItemRect(f.ListExt->item(ligne));
    QTest::mouseClick(f.ListExt->viewport(), Qt::LeftButton, {}, rangee.center());
    f.CommandSupprExt->click();
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    // 669 and MP3 are among the default formats and MP4 is not: two tracks show at first, three
    // once MP4 is added.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Morceaux({
        {"Ancien - Module", "[CD]\\ancien.669", 1000, "Album", "669"},
        {"Récent - Chanson", "[CD]\\recent.mp3", 2000, "Album", "MP3"},
        {"Nouveau - Film", "[CD]\\film.mp4", 3000, "Album", "MP4"},
    }));
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() {
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  void theMenuOpensTheWindowModalAndCentred() {
    FrmMP3& f = DemarrerProgramme(etat, fenetre);
    QString colle;
    DansExtensions([&](FrmExtension& extensions) {
      extensions.Text1->setFocus();
      // Pasted text is cleaned like typed text: "mp3" with a line break must become "MP3".
      QApplication::clipboard()->setText("mp3\n");
      QTest::keyClick(extensions.Text1, Qt::Key_V, Qt::ControlModifier);
      colle = extensions.Text1->text();
    });
    f.MenExt->trigger();
    QVERIFY(vu.Ouverte);
    QVERIFY(vu.Modale);
    QCOMPARE(vu.Coin, vu.CoinAttendu);
    QStringList defauts;
    // Indexes 0 to 26 are the 27 default formats, which the window must list in table order.
    for (int i = 0; i <= 26; ++i) defauts << etat->Formats.ExtFormat[i];
    QCOMPARE(vu.Lignes, defauts);
    QCOMPARE(colle, QString("MP3"));
    QVERIFY(f.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
  }

  void afterTheWindowEveryFormatIsSelectedAndShown_data() {
    QTest::addColumn<int>("travail");
    QTest::addColumn<int>("dernier");
    QTest::addColumn<QString>("compteur");
    // travail picks the case of the switch below and dernier is the last index expected: 26 plus
    // two additions gives 28, four formats left give 3, and an empty table gives -1.
    QTest::newRow("MP4 and 0 added") << 0 << 28 << " 3 morceaux.";
    QTest::newRow("four left") << 1 << 3 << " 1 morceau.";
    QTest::newRow("added, then reset") << 2 << 26 << " 2 morceaux.";
    QTest::newRow("all removed") << 3 << -1 << QString(AucunMorceau);
    // No case matches 4, so the window is simply closed; the selections must come back even then.
    QTest::newRow("nothing done") << 4 << 26 << " 2 morceaux.";
  }
  void afterTheWindowEveryFormatIsSelectedAndShown() {
    QFETCH(int, travail);
    QFETCH(int, dernier);
    FrmMP3& f = DemarrerProgramme(etat, fenetre);
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, f.List1->visualItemRect(f.List1->item(0)).center());
    QCOMPARE(f.Label1->text(), QString(" 2 morceaux."));
    // Away from what the window brings back: a box unticked, a copy selection cleared, the view moved.
    QTest::mouseClick(f.Formats->CheckFormat[0], Qt::LeftButton);
    QCOMPARE(etat->Formats.SelFormat[0][0], uint8_t(0));
    etat->Formats.SelFormat[5][1] = 0;
    f.Formats->CommandExtPlus->click();
    f.Formats->CommandExtPlus->click();
    QCOMPARE(etat->DecalageFormats, 2);
    QCOMPARE(f.Label1->text(), QString(" 2 morceaux."));

    DansExtensions([&](FrmExtension& extensions) {
      switch (travail) {
        case 0:
          Ajouter(extensions, "MP4");
          Ajouter(extensions, "0");
          break;
        // Rows below a removed one move up, so removing row 4 again and again leaves the first
        // four.
        case 1:
          while (extensions.ListExt->count() > 4) Supprimer(extensions, 4);
          break;
        case 2:
          Ajouter(extensions, "MP4");
          extensions.CommandDefault->click();
          break;
        case 3:
          while (extensions.ListExt->count() > 0) Supprimer(extensions, 0);
          break;
      }
    });
    f.MenExt->trigger();
    QVERIFY(vu.Ouverte);

    const TableFormats& formats = etat->Formats;
    QCOMPARE(formats.DernierFormat, dernier);
    // Both flags are back to 1, including the two cleared above. With dernier at -1 the loop does
    // not run.
    for (int i = 0; i <= dernier; ++i) QCOMPARE(formats.SelFormat[i], (std::array<uint8_t, 2>{1, 1}));
    QCOMPARE(etat->DecalageFormats, 0);
    QCOMPARE(etat->BloquerClicFormat, 0);
    for (int i = 0; i < NombreBoitesFormats; ++i) {
      // With the view back at offset 0, box i shows format i, and boxes beyond the last format are
      // hidden.
      QCOMPARE(f.Formats->CheckFormat[i]->isVisible(), i <= dernier);
      if (i > dernier) continue;
      QCOMPARE(f.Formats->CheckFormat[i]->text(), formats.ExtFormat[i]);
      QVERIFY(f.Formats->CheckFormat[i]->isChecked());
    }
    // Added last, "0" still comes first, so the table is kept sorted.
    if (travail == 0) QCOMPARE(f.Formats->CheckFormat[0]->text(), QString("0"));
    // The arrows appear from eleven formats on: shown for 26 and 28, hidden for 3 and -1.
    const bool fleches = dernier >= 10;
    QCOMPARE(f.Formats->CommandExtMoins->isVisible(), fleches);
    QCOMPARE(f.Formats->CommandExtPlus->isVisible(), fleches);
    QVERIFY(!f.Formats->CommandExtMoins->isEnabled());
    // Enabled is independent of visible, so this holds for the short tables too, where the arrow
    // is hidden.
    QVERIFY(f.Formats->CommandExtPlus->isEnabled());
    // The track list was rebuilt with every format.
    QTEST(f.Label1->text(), "compteur");
    // The number is the one digit after the leading space: " 3 morceaux." gives 3. One digit is
    // enough for a catalogue of three tracks.
    QCOMPARE(f.Data1->Nombre(), f.Label1->text() == AucunMorceau ? 0 : f.Label1->text().mid(1, 1).toInt());
    QVERIFY(f.isVisible());
  }
};

QTEST_MAIN(TestFrmMP3Formats)
#include "test_frmmp3formats.moc"
