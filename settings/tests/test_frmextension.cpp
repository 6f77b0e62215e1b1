/*
 * Drives the extension window with clicks, key presses and pasted text, and checks that its list,
 * its buttons and the table of formats stay in step. Before each test init() builds a new owner
 * window and a table of default formats; Ouvrir() then creates the window on both, so a test that
 * needs another table changes it before opening. After an edit the rows are compared with the
 * table itself. A function ending in _data supplies the cases for the test of the same name, which
 * runs once per case.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "settings/editionformats.h"
#include "testsupport/lignesliste.h"
#include "testsupport/boiteattendue.h"
#include "settings/frmextension.h"

namespace {

// DernierFormat is the index of the last entry and not a count: the 27 default formats give 26,
// hence the <= in the loop.
QStringList Table(const TableFormats& formats) {
  QStringList extensions;
  for (int i = 0; i <= formats.DernierFormat; ++i) extensions << formats.ExtFormat[i];
  return extensions;
}

// Clicks the middle of a row. The event goes to the viewport, which receives the mouse in an item
// view and in whose coordinates visualItemRect() answers. The row must be in view, as nothing
// scrolls to it.
void Cliquer(FrmExtension& f, int ligne) {
  const QRect rangee = f.ListExt->visualItemRect(f.ListExt->item(ligne));
  QTest::mouseClick(f.ListExt->viewport(), Qt::LeftButton, {}, rangee.center());
}

}  // namespace

class TestFrmExtension : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> proprietaire;
  std::unique_ptr<TableFormats> formats;
  std::unique_ptr<FrmExtension> fenetre;

  // Waits until the window is exposed, so that its frame and the places of its rows can be relied
  // on. A failure ends the run through qFatal, because QVERIFY cannot be used in a function that
  // returns a value.
  FrmExtension& Ouvrir() {
    fenetre = std::make_unique<FrmExtension>(*formats, *proprietaire);
    fenetre->show();
    if (!QTest::qWaitForWindowExposed(fenetre.get())) qFatal("window not shown");
    return *fenetre;
  }

 private slots:
  void init() {
    proprietaire = std::make_unique<QWidget>();
    proprietaire->setGeometry(100, 80, 900, 700);
    proprietaire->show();
    formats = std::make_unique<TableFormats>();
    // The row numbers used below rest on these defaults: MP3 is on row 13, so MP4 goes in at 14.
    FormatsParDefaut(*formats);
  }
  void cleanup() {
    // The window goes first, since it holds a reference to its owner.
    fenetre.reset();
    proprietaire.reset();
  }

  void opensAsDesigned() {
    FrmExtension& f = Ouvrir();
    QCOMPARE(f.objectName(), QString("FrmExtension"));
    QCOMPARE(f.windowTitle(), QString("Types de fichiers Audio"));
    QVERIFY(f.isModal());
    QCOMPARE(f.LabelExt->objectName(), QString("LabelExt"));
    QCOMPARE(f.LabelExt->text(), QString("Tunevault Audio gère la plupart des extensions audio (MP3, MOD, WAV...). "
                                         "Vous pouvez ajouter les nouveaux formats de votre choix."));
    QCOMPARE(f.LabelExt2[0]->objectName(), QString("LabelExt2(0)"));
    QCOMPARE(f.LabelExt2[0]->text(), QString("Extensions"));
    QCOMPARE(f.LabelExt2[1]->objectName(), QString("LabelExt2(1)"));
    QCOMPARE(f.LabelExt2[1]->text(), QString("Nouvelle extension"));
    QCOMPARE(f.ListExt->toolTip(), QString("Cliquez pour sélectionner une extension"));
    QCOMPARE(f.Text1->toolTip(), QString("Entrez ici la nouvelle extension"));
    QCOMPARE(f.CommandAjoutExt->text(), QString("Ajouter"));
    QCOMPARE(f.CommandAjoutExt->toolTip(), QString("Ajoute l'extension"));
    QCOMPARE(f.CommandSupprExt->text(), QString("Supprimer"));
    QCOMPARE(f.CommandSupprExt->toolTip(), QString("Supprime l'extension sélectionnée"));
    QCOMPARE(f.CommandDefault->text(), QString("Réinitialiser les extensions par défaut"));
    QCOMPARE(f.CommandDefault->toolTip(),
             QString("Remet la liste des extensions à jour, comme au 1er lancement de Tunevault Audio"));
    QCOMPARE(f.CommandFermExt->text(), QString("Fermer"));
    QCOMPARE(f.CommandFermExt->toolTip(), QString("Revient à l'écran principal"));
    // Looking each control up by its own object name also shows that no earlier child answers to
    // that name.
    for (QWidget* controle : std::initializer_list<QWidget*>{f.ListExt, f.Text1, f.CommandAjoutExt, f.CommandSupprExt,
                                                             f.CommandDefault, f.CommandFermExt})
      QCOMPARE(f.findChild<QWidget*>(controle->objectName()), controle);
    QVERIFY(f.CommandAjoutExt->isDefault());
    QVERIFY(!f.CommandAjoutExt->isEnabled());
    QVERIFY(!f.CommandSupprExt->isEnabled());
    QCOMPARE(Lignes(f.ListExt), Table(*formats));
    QVERIFY(f.ListExt->selectedItems().isEmpty());
    // Centred on its owner, frames included.
    const QRect autour = proprietaire->frameGeometry(), propre = f.frameGeometry();
    // For example, an owner frame at x 100 and 900 wide with a window frame 400 wide gives 100 +
    // (900 - 400) / 2 = 350.
    QCOMPARE(propre.topLeft(), QPoint(autour.left() + (autour.width() - propre.width()) / 2,
                                      autour.top() + (autour.height() - propre.height()) / 2));
  }

  void theBoxTakesOnlyExtensionCharacters_data() {
    // Pasted text arrives whole and typed text one key at a time, so a box that filtered keys
    // alone would fail the pasted cases.
    QTest::addColumn<bool>("coller");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("pasted with a line break") << true << "mp3\n" << "MP3";
    QTest::newRow("pasted with a dot") << true << ".ogg" << "OGG";
    QTest::newRow("pasted too long") << true << "abcdef" << "ABCD";
    QTest::newRow("typed lower case") << false << "mp4" << "MP4";
    // The dot and the blank are dropped as they are typed; the plus sign is an accepted character.
    QTest::newRow("typed dot and blank") << false << "m. p+" << "MP+";
    QTest::newRow("a fifth character typed") << false << "flacx" << "FLAC";
  }
  void theBoxTakesOnlyExtensionCharacters() {
    QFETCH(bool, coller);
    QFETCH(QString, saisie);
    FrmExtension& f = Ouvrir();
    f.Text1->setFocus();
    if (coller) {
      QApplication::clipboard()->setText(saisie);
      QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(f.Text1, saisie);
    }
    QTEST(f.Text1->text(), "attendu");
    QVERIFY(f.CommandAjoutExt->isEnabled());
    f.Text1->clear();
    QVERIFY(!f.CommandAjoutExt->isEnabled());
  }

  // Enter reaches CommandAjoutExt as the default button. MP4 takes index 14 in both the list and
  // the table, the later entries move up by one, and the last index goes from 26 to 27.
  void enterAddsInSortedPlace() {
    FrmExtension& f = Ouvrir();
    f.Text1->setFocus();
    QTest::keyClicks(f.Text1, "mp4");
    QTest::keyClick(f.Text1, Qt::Key_Return);
    QCOMPARE(f.ListExt->item(14)->text(), QString("MP4"));
    QCOMPARE(formats->ExtFormat[14], QString("MP4"));
    QCOMPARE(formats->DernierFormat, 27);
    QCOMPARE(Lignes(f.ListExt), Table(*formats));
    QVERIFY(f.Text1->text().isEmpty());
    QVERIFY(f.Text1->hasFocus());
    QVERIFY(!f.CommandAjoutExt->isEnabled());
  }

  void refusalsShowTheirBox_data() {
    // The number of formats in the table before the add; 2001 tells the test to fill the table
    // itself, 27 keeps the defaults.
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("texte");
    QTest::newRow("already there") << 27 << "MP3" << "Nouveau format | Ce format existe déjà.";
    QTest::newRow("a 2002nd")
        << 2001 << "ZZZZ" << "Nouveau format | Tunevault Audio ne peut pas gérer plus de 2001 formats audio.";
  }
  void refusalsShowTheirBox() {
    QFETCH(int, nombre);
    QFETCH(QString, extension);
    if (nombre == 2001) {
      // Indexes 0 to 2000 make 2001 entries. Numbers are padded to three digits, so 7 gives "A007"
      // and 2000 gives "A2000". None equals "ZZZZ", so the refusal can only come from the limit.
      formats->DernierFormat = 2000;
      for (int i = 0; i <= 2000; ++i) formats->ExtFormat[i] = QString("A%1").arg(i, 3, 10, QChar('0'));
    }
    // Copied before the click to show that a refusal leaves the table as it was.
    const TableFormats avant = *formats;
    FrmExtension& f = Ouvrir();
    f.Text1->setText(extension);
    // Created before the click because the message box comes up during it.
    BoiteAttendue boite;
    f.CommandAjoutExt->click();
    QTEST(boite.Texte, "texte");
    QCOMPARE(boite.Icone, QMessageBox::Information);
    QCOMPARE(formats->DernierFormat, avant.DernierFormat);
    QCOMPARE(formats->ExtFormat, avant.ExtFormat);
    QCOMPARE(f.ListExt->count(), nombre);
    QCOMPARE(f.Text1->text(), extension);
  }

  void aClickedRowIsRemoved() {
    FrmExtension& f = Ouvrir();
    // Text in the box enables CommandAjoutExt, which lets the test see the click on the list turn
    // it off.
    f.Text1->setText("AC3");
    Cliquer(f, 13);
    QVERIFY(f.CommandSupprExt->isEnabled());
    QVERIFY(!f.CommandAjoutExt->isEnabled());
    f.CommandSupprExt->click();
    QVERIFY(!f.CommandSupprExt->isEnabled());
    QVERIFY(f.ListExt->selectedItems().isEmpty());
    QCOMPARE(formats->DernierFormat, 25);
    QVERIFY(!Table(*formats).contains("MP3"));
    QCOMPARE(Lignes(f.ListExt), Table(*formats));
  }

  // After the reset no row is selected: the remove button is off, and does nothing anyway.
  void aResetLeavesNothingToRemove() {
    FrmExtension& f = Ouvrir();
    f.Text1->setText("AC3");
    // AC3 makes 28 formats, so a reset that kept it would fail the count of 27 below.
    f.CommandAjoutExt->click();
    Cliquer(f, 5);
    f.CommandDefault->click();
    QVERIFY(!f.CommandSupprExt->isEnabled());
    QVERIFY(f.ListExt->selectedItems().isEmpty());
    // A disabled button ignores click(), so the table must still be the one the reset made.
    f.CommandSupprExt->click();
    QCOMPARE(formats->DernierFormat, 26);
    QCOMPARE(f.ListExt->count(), 27);
    QCOMPARE(Lignes(f.ListExt), Table(*formats));
  }

  // A click in Text1 hands control back to the box: the selection goes and the two buttons swap
  // states. AC3 is still in the box, so adding is possible again.
  void clickingTheBoxLeavesTheList() {
    FrmExtension& f = Ouvrir();
    f.Text1->setText("AC3");
    Cliquer(f, 2);
    QTest::mouseClick(f.Text1, Qt::LeftButton);
    QVERIFY(f.ListExt->selectedItems().isEmpty());
    QVERIFY(!f.CommandSupprExt->isEnabled());
    QVERIFY(f.CommandAjoutExt->isEnabled());
    f.CommandSupprExt->click();
    QCOMPARE(formats->DernierFormat, 26);
  }

  void closedThreeWays_data() {
    QTest::addColumn<int>("facon");
    QTest::newRow("CommandFermExt") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void closedThreeWays() {
    QFETCH(int, facon);
    FrmExtension& f = Ouvrir();
    if (facon == 0) f.CommandFermExt->click();
    else if (facon == 1) QTest::keyClick(f.ListExt, Qt::Key_Escape);
    else f.close();
    QVERIFY(!f.isVisible());
    // Rejected is also the result of a dialog not yet finished, so the visibility check above is
    // what proves the closing.
    QCOMPARE(f.result(), int(QDialog::Rejected));
  }
};

// Creates the application and runs the tests. The moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestFrmExtension)
#include "test_frmextension.moc"
