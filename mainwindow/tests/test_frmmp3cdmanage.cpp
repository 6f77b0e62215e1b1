/*
 * Checks renaming and deleting CDs from the main window: clicks in List1 choose a CD, menu entries
 * or a double click start the work, and the results are read from the lists, the label and the
 * catalogue itself. Demarrer() writes the catalogue before starting the program, so the starting
 * content is known. Message boxes block the call that opens them, so RepondreBoite() must be
 * called before the action that brings one up. The title list loads in the background of the event
 * loop, so Affiches() waits for its end before reading the rows.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "cdmanage/frmrenommer.h"
#include "core/catalogue.h"
#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/listemorceaux.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/programmefenetre.h"

namespace {

// Answers the next message box with a button; keeps "title | text | icon | default button".
void RepondreBoite(QStringList& vues, QMessageBox::StandardButton bouton) {
  QTimer::singleShot(0, [&vues, bouton] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!boite) qFatal("no message box open");
    const char* icone = boite->icon() == QMessageBox::Information ? "information"
                        : boite->icon() == QMessageBox::Warning   ? "exclamation"
                                                                   : "other";
    QAbstractButton* defaut = boite->defaultButton();
    // The default button is kept as its hexadecimal value, for instance 10000 for No and 4000 for
    // Yes, or "-" when the box has none.
    vues << boite->windowTitle() + " | " + boite->text() + " | " + icone + " | " +
                (defaut ? QString::number(boite->standardButton(defaut), 16) : QString("-"));
    boite->button(bouton)->click();
  });
}

// The two questions differ in their default button as well as their text: No for a single CD, Yes
// for all of them.
const QString QuestionAlpha = "Attention ! | Êtes-vous sûr de vouloir supprimer\r\nle CD Alpha ? | exclamation | " +
                              QString::number(QMessageBox::No, 16);
const QString QuestionTous = "Attention ! | Êtes-vous sûr de vouloir supprimer\r\ntous les CD ? | exclamation | " +
                             QString::number(QMessageBox::Yes, 16);

}  // namespace

// The fixture for the tests on CDs. Row numbers passed to its helpers are those of List1, where
// row 0 stands for all CDs and the names follow in order.
class TestFrmMP3CDManage : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  QString dossierInitial = QDir::currentPath();

  // Gives List1 the rows Alpha 1, Beta 2 and Gamma 3 below the row for all CDs. Alpha's two titles
  // are stored out of order, so "A un" shown before "B deux" proves that the display is sorted.
  const QList<Morceau> Catalogue = Morceaux({{"B deux", "F:\\Musique\\deux.mp3", 300, "Alpha", "MP3"},
                                             {"A un", "[CD]\\Disque 1\\un.ogg", 2000, "Alpha", "OGG"},
                                             {"C trois", "[CD]\\trois.mp3", 100, "Beta", "MP3"},
                                             {"D quatre", "[CD]\\quatre.mp3", 100, "Gamma", "MP3"}});

  FrmMP3& Demarrer(const QList<Morceau>& morceaux) {
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), morceaux);
    return DemarrerProgramme(etat, fenetre);
  }
  QListWidget* List1() { return fenetre->List1; }
  // In the coordinates of the viewport, which is why the mouse events are sent there and not to
  // List1. The row must exist, as its item is used unchecked.
  QPoint Place(int ligne) { return List1()->visualItemRect(List1()->item(ligne)).center(); }
  void Cliquer(int ligne) { QTest::mouseClick(List1()->viewport(), Qt::LeftButton, {}, Place(ligne)); }
  // What the system sends for a double-click: press, release, press, double-click, release.
  void DoubleCliquer(int ligne) {
    Cliquer(ligne);
    QTest::mousePress(List1()->viewport(), Qt::LeftButton, {}, Place(ligne));
    QTest::mouseDClick(List1()->viewport(), Qt::LeftButton, {}, Place(ligne));
    QTest::mouseRelease(List1()->viewport(), Qt::LeftButton, {}, Place(ligne));
  }
  FrmRenommer* Renommer() { return fenetre->findChild<FrmRenommer*>("FrmRenommer"); }
  QStringList LignesList1() {
    QStringList lignes;
    for (int i = 0; i < List1()->count(); ++i) lignes << List1()->item(i)->text();
    return lignes;
  }
  // Waits for loading to end, so it must not be used where a test needs the list half loaded.
  QStringList Affiches() {
    fenetre->Data1->AttendreChargement();
    QStringList lignes;
    for (int i = 0; i < fenetre->Data1->rowCount(); ++i) lignes << fenetre->Data1->index(i).data().toString();
    return lignes;
  }
  // Selects the CD first, because the menu entry works on the current row. Aborts when no window
  // opens, since there would be nothing to return a reference to.
  FrmRenommer& Ouvrir(int ligne) {
    Cliquer(ligne);
    fenetre->findChild<QAction*>("menurenomme")->trigger();
    FrmRenommer* f = Renommer();
    if (!f || !f->isVisible()) qFatal("the renaming window is not open");
    return *f;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() {
    // A test that stopped before Demarrer() has no window to close.
    if (fenetre) FermerProgramme(etat, fenetre);
    QDir::setCurrent(dossierInitial);
  }

  void renamingWindowOpensAndCloses_data() {
    QTest::addColumn<bool>("doubleClic");
    QTest::addColumn<QString>("fermeture");
    for (const char* fermeture : {"Fermer", "Escape", "close box"}) {
      QTest::newRow(qPrintable(QString("menu, ") + fermeture)) << false << fermeture;
      QTest::newRow(qPrintable(QString("double click, ") + fermeture)) << true << fermeture;
    }
  }
  void renamingWindowOpensAndCloses() {
    QFETCH(bool, doubleClic);
    QFETCH(QString, fermeture);
    FrmMP3& f = Demarrer(Catalogue);
    // Taken before the renaming window opens, because the main window is hidden by then and this
    // is the frame to centre on. With a main window at 100, 800 wide, and a renaming window 400
    // wide, the left edge must be 100 + 400 / 2 = 300.
    const QRect autour = f.frameGeometry();
    if (doubleClic) DoubleCliquer(2);
    else {
      Cliquer(2);
      f.findChild<QAction*>("menurenomme")->trigger();
    }
    FrmRenommer* r = Renommer();
    QVERIFY(r && r->isVisible());
    QVERIFY(!f.isVisible());
    QCOMPARE(r->windowTitle(), QString("Renommer CD musical"));
    QCOMPARE(r->frameGeometry().left(), autour.left() + (autour.width() - r->frameGeometry().width()) / 2);
    QCOMPARE(r->frameGeometry().top(), autour.top() + (autour.height() - r->frameGeometry().height()) / 2);
    QVERIFY(!r->TextRenAncien->isEnabled());
    QCOMPARE(r->TextRenAncien->text(), QString("Beta"));
    QCOMPARE(r->TextRenNouveau->text(), QString("Beta"));
    // The cursor stands after the last of the four letters of "Beta".
    QCOMPARE(r->TextRenNouveau->cursorPosition(), 4);
    // The bar counts CDs from 1, as List1 does below its first row: three CDs give 1 to 3, and
    // Beta is at 2.
    QCOMPARE(r->HScroll1->minimum(), 1);
    QCOMPARE(r->HScroll1->maximum(), 3);
    QCOMPARE(r->HScroll1->value(), 2);
    QVERIFY(r->CommandRenommer->isDefault());
    if (fermeture == "Fermer") r->CommandRenOK->click();
    else if (fermeture == "Escape") QTest::keyClick(r, Qt::Key_Escape);
    else r->close();
    QCoreApplication::processEvents();
    // processEvents() does not carry out deferred deletions, so they are sent explicitly;
    // otherwise a window only waiting to be deleted would still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Renommer());
    QVERIFY(f.isVisible());
    // The program runs on: the window opens again.
    QCOMPARE(Ouvrir(1).TextRenAncien->text(), QString("Alpha"));
  }

  void doubleClickOnTheAllCDsRowOpensNothing() {
    FrmMP3& f = Demarrer(Catalogue);
    DoubleCliquer(0);
    QVERIFY(!Renommer());
    QVERIFY(f.isVisible());
  }

  void scrollBarStepsThroughTheNames() {
    Demarrer(Catalogue);
    FrmRenommer& r = Ouvrir(1);
    // Typed but not confirmed: moving the bar must replace it with the name of the CD reached, and
    // must rename nothing.
    r.TextRenNouveau->setText("tapé");
    r.HScroll1->setValue(3);
    QCOMPARE(r.TextRenAncien->text(), QString("Gamma"));
    QCOMPARE(r.TextRenNouveau->text(), QString("Gamma"));
    r.HScroll1->setValue(1);
    QCOMPARE(r.TextRenNouveau->text(), QString("Alpha"));
  }

  void newNameBox_data() {
    QTest::addColumn<QString>("colle");
    QTest::addColumn<QString>("reste");
    QTest::addColumn<bool>("actif");
    QTest::newRow("60 pasted characters keep 49") << QString(60, 'a') << QString(49, 'a') << true;
    // The line break, colon, star, quote and tab go, and the letters on both sides close up to
    // "abcde".
    QTest::newRow("line breaks and refused characters dropped") << "a\r\nb:c*\"d\te" << "abcde" << true;
    // Blanks are accepted as text, but a name made of them alone cannot be confirmed, so the
    // button is off.
    QTest::newRow("blanks only") << "   " << "   " << false;
  }
  void newNameBox() {
    QFETCH(QString, colle);
    QFETCH(QString, reste);
    QFETCH(bool, actif);
    Demarrer(Catalogue);
    FrmRenommer& r = Ouvrir(1);
    // The box opens with the CD's present name, which would otherwise stay in front of the pasted
    // text and use up part of the 49 characters.
    r.TextRenNouveau->clear();
    QGuiApplication::clipboard()->setText(colle);
    r.TextRenNouveau->paste();
    QCOMPARE(r.TextRenNouveau->text(), reste);
    QCOMPARE(r.CommandRenommer->isEnabled(), actif);
  }

  void renamingSelectsAndListsTheNewName() {
    FrmMP3& f = Demarrer(Catalogue);
    FrmRenommer& r = Ouvrir(1);
    // The blanks around the name must be dropped, as the lists below expect "Zeta". Return is sent
    // to the text box and works through the default button.
    r.TextRenNouveau->setText("  Zeta  ");
    QTest::keyClick(r.TextRenNouveau, Qt::Key_Return);
    QCOMPARE(LignesList1(), QStringList({TousLesTitres, "Beta", "Gamma", "Zeta"}));
    // Alpha was at row 1; as Zeta it sorts after Gamma, so the selection has to follow it to row
    // 3, and the scroll bar to 3 with it.
    QCOMPARE(List1()->currentRow(), 3);
    QCOMPARE(Affiches(), QStringList({"A un", "B deux"}));
    QCOMPARE(f.Label1->text(), QString(" 2 morceaux."));
    QVERIFY(f.menurenomme->isEnabled());
    QCOMPARE(r.HScroll1->value(), 3);
    QCOMPARE(r.TextRenAncien->text(), QString("Zeta"));
    QCOMPARE(r.TextRenNouveau->text(), QString("Zeta"));
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Zeta").size(), 2);
    QVERIFY(!QApplication::overrideCursor());
  }

  void aTakenNameIsRefusedAndNothingChanges() {
    Demarrer(Catalogue);
    FrmRenommer& r = Ouvrir(1);
    const QStringList avant = LignesCatalogue(*etat->BaseCatalogue);
    // Differs from the existing "Beta" only in case, and must still count as taken.
    r.TextRenNouveau->setText("beta");
    QStringList vues;
    RepondreBoite(vues, QMessageBox::Ok);
    r.CommandRenommer->click();
    QCOMPARE(vues, QStringList{"Impossible ! | Ce nom de CD existe déjà.\r\nDonnez un autre nouveau nom de CD | "
                               "information | -"});
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue), avant);
    QCOMPARE(List1()->currentRow(), 1);
    QCOMPARE(Affiches(), QStringList({"A un", "B deux"}));
    QCOMPARE(r.TextRenAncien->text(), QString("Alpha"));
    QCOMPARE(etat->Abandon.load(), 0);
  }

  void deletion_data() {
    QTest::addColumn<int>("ligne");
    QTest::addColumn<bool>("oui");
    QTest::addColumn<QStringList>("restants");
    QTest::newRow("one CD") << 1 << true << QStringList({TousLesTitres, "Beta", "Gamma"});
    QTest::newRow("one CD, No") << 1 << false << QStringList({TousLesTitres, "Alpha", "Beta", "Gamma"});
    QTest::newRow("every CD") << 0 << true << QStringList{TousLesTitres};
  }
  // Row 0 deletes every CD and another row only its own. After "No" the selection, the titles and
  // the catalogue must be as before; after "Yes" nothing is selected and the controls that work on
  // a selection are off.
  void deletion() {
    QFETCH(int, ligne);
    QFETCH(bool, oui);
    QFETCH(QStringList, restants);
    FrmMP3& f = Demarrer(Catalogue);
    Cliquer(ligne);
    const QStringList affichesAvant = Affiches();
    QStringList vues;
    RepondreBoite(vues, oui ? QMessageBox::Yes : QMessageBox::No);
    f.menusupprimer->trigger();
    QCOMPARE(vues, QStringList{ligne == 0 ? QuestionTous : QuestionAlpha});
    QCOMPARE(LignesList1(), restants);
    if (!oui) {
      QCOMPARE(List1()->currentRow(), ligne);
      QCOMPARE(Affiches(), affichesAvant);
      QVERIFY(f.menusupprimer->isEnabled());
      QCOMPARE(LignesCatalogue(*etat->BaseCatalogue).size(), Catalogue.size());
      return;
    }
    QCOMPARE(List1()->currentRow(), -1);
    QVERIFY(Affiches().isEmpty());
    QVERIFY(!f.DBList2->isEnabled());
    QCOMPARE(f.Label1->text(), AucunMorceau);
    for (const char* nom : {"Command1", "comcopier", "comsave", "Check1", "Check3", "Option1", "Option2", "Option3",
                            "Label3", "ComboRech"})
      QVERIFY2(!f.findChild<QWidget*>(nom)->isEnabled(), nom);
    for (QAction* action : {f.menucopier, f.menuactualiser, f.menurenrigtre, f.menusupprimer, f.menurenomme, f.menuscan})
      QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    // A click brings the list back.
    Cliquer(restants.size() - 1);
    QVERIFY(f.DBList2->isEnabled());
    QVERIFY(f.menusupprimer->isEnabled());
  }

  // A CD of many rows is still being placed when it goes; then a CD "X"
  // of type "X" shows nothing, as with no format selected.
  void deletionWhileTheListLoads() {
    QList<Morceau> morceaux;
    // Odd numbers go to Alpha and even ones to Beta, 30000 each. Numbers padded to six digits keep
    // the titles in numeric order when sorted as text.
    for (int i = 0; i < 60000; ++i)
      morceaux << NouveauMorceau(QString("Titre %1").arg(i, 6, 10, QChar('0')), QString("[CD]\\%1.mp3").arg(i), i,
                                 i % 2 ? "Alpha" : "Beta", "MP3");
    morceaux << NouveauMorceau("Piège", "[CD]\\x.x", 1, "X", "X");
    FrmMP3& f = Demarrer(morceaux);
    Cliquer(1);
    // Proves that rows are still being placed at this point; if loading had finished, the test
    // would no longer cover a deletion that interrupts it.
    QVERIFY(!f.Data1->ChargementTermine());
    QStringList vues;
    RepondreBoite(vues, QMessageBox::Yes);
    f.menusupprimer->trigger();
    QCOMPARE(vues, QStringList{QuestionAlpha});
    // Read straight from the model, since Affiches() would wait and so hide a load that went on
    // after the deletion.
    QCOMPARE(f.Data1->rowCount(), 0);
    QCOMPARE(f.Data1->ChargementTermine(), true);
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Alpha").size(), 0);
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Beta").size(), 30000);
    QCOMPARE(LignesList1(), QStringList({TousLesTitres, "Beta", "X"}));
    // Clears the selection of each format up to and including DernierFormat. With Alpha gone, row
    // 2 is the CD "X", and clicking it must list no title.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 0;
    Cliquer(2);
    QVERIFY(Affiches().isEmpty());
    QCOMPARE(f.Label1->text(), AucunMorceau);
  }
};

QTEST_MAIN(TestFrmMP3CDManage)
#include "test_frmmp3cdmanage.moc"
