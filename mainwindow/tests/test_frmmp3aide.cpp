/*
 * Drives the main window's help window, about box and web site menu entry with clicks and menu
 * triggers, and compares what they show and open with expected values. init() gives each test a
 * new program directory and makes it current; a test puts the files it needs there, then calls
 * Demarrer(), which fills etat and fenetre for the other helpers. Opened addresses are read back
 * from systeme.ouvertes, which is emptied before each test. The about box holds up the call that
 * opens it, so a test must queue its work with DansApropos() before triggering the menu entry.
 */
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "core/demarrage.h"
#include "help/frmaide.h"
#include "help/frmapropos.h"
#include "help/lecteurrtf.h"
#include "help/liens.h"
#include "mainwindow/frmmp3.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/programmefenetre.h"
#include "testsupport/centrage.h"
#include "testsupport/systeme.h"

namespace {

// "file" and "javascript" are listed although menuPelicornOpensOnlyWebAddresses expects neither to
// be opened: its check reads systeme.ouvertes, so an opening has to be seen there for the test to
// fail.
const QStringList Schemas = {"http", "https", "file", "mailto", "javascript"};
const QUrl Site("https://www.pelicorn.example/tunevault/");

// The captions of the entries of a menu bar or a menu that share an access key with an
// earlier entry, and the same for every menu below it; entries without a key are named too.
QStringList ToucheEnDouble(const QWidget& menu) {
  // Each call starts with its own empty map, so a key may be used again in another menu and counts
  // as a clash only within one level. With "&Fichier" then "&Format", both give Alt+F, and the
  // second adds "&Fichier / &Format" to the result.
  QStringList fautes;
  QHash<QKeySequence, QString> vues;
  for (const QAction* entree : menu.actions()) {
    if (entree->isSeparator()) continue;
    const QKeySequence touche = QKeySequence::mnemonic(entree->text());
    // An entry without a key is tested first, so two of them are each reported as "no key" and
    // never as a clash with one another.
    if (touche.isEmpty()) fautes << "no key: " + entree->text();
    else if (vues.contains(touche)) fautes << vues[touche] + " / " + entree->text();
    // The insertion replaces an earlier caption under the same key, so a third entry with that key
    // is paired with the second, not the first.
    vues.insert(touche, entree->text());
    if (entree->menu()) fautes << ToucheEnDouble(*entree->menu());
  }
  return fautes;
}

}  // namespace

// The fixture shared by the tests. The members are declared so that destruction, in reverse order,
// drops the window before the state and the state before the directory, the same order that
// cleanup() follows for the first two.
class TestFrmMP3Aide : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  QString dossierInitial = QDir::currentPath();
  Systeme systeme;

  // Must come after the files that the program is to find at its start are in place, and before
  // any helper that reads fenetre, such as Aides() or OuvrirAide().
  FrmMP3& Demarrer() { return DemarrerProgramme(etat, fenetre); }
  // Copies a shipped data file into the test's directory under the same name. QFile::copy does not
  // overwrite, so a file already there makes the check fail. The QVERIFY leaves only this helper;
  // the calling test runs on, though it is marked as failed.
  void CopierDonnee(const QString& nom) {
    QVERIFY(QFile::copy(QStringLiteral(DOSSIER_DATA "/") + nom, dossier->Fichier(nom)));
  }
  // Finds hidden help windows as well as visible ones, since it goes by parentage. A size of 1
  // after a second opening therefore proves that the window was reused, not that an old one was
  // hidden and a new one made.
  QList<FrmAide*> Aides() const { return fenetre->findChildren<FrmAide*>(); }
  void OuvrirAide(bool menu) {
    if (menu)
      fenetre->findChild<QAction*>("menuaide")->trigger();
    else
      QTest::mouseClick(fenetre->findChild<QToolButton*>("Comaide"), Qt::LeftButton);
  }
  // The help window filling its inner area below the menu, its text at the edges.
  static void VerifierRemplie(FrmAide& aide) {
    // The menu bar's height depends on the style, so it is measured. For a window resized to 700 x
    // 520 with a menu of height m, the text must start at (0, m) and measure 700 x (520 - m).
    const int menu = aide.menuBar()->height();
    QCOMPARE(aide.RichTextBox1->geometry(), QRect(0, menu, aide.width(), aide.height() - menu));
    QCOMPARE(aide.RichTextBox1->document()->documentMargin(), 0.0);
    QCOMPARE(aide.RichTextBox1->frameWidth(), 0);
  }

  // The help's first line is the first one shown, at the top of the view.
  static void VerifierDebut(FrmAide& aide) {
    QTextEdit& texte = *aide.RichTextBox1;
    // Lets pending layout and scrolling happen first; otherwise a scroll still waiting in the
    // queue would be missed.
    QCoreApplication::processEvents();
    QCOMPARE(texte.verticalScrollBar()->value(), 0);
    // The point just inside the view's top left corner must fall in block 0, the first paragraph.
    // The check after it makes sure that this line is not cut off at the top, which a scroll bar
    // at 0 alone does not show.
    QCOMPARE(texte.cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
    QVERIFY(texte.cursorRect(QTextCursor(texte.document())).top() >= 0);
  }

  // Once the about box is open: runs the test's work in it, and leaves it by "OK" if the
  // work did not.
  bool aproposOuvert = false;
  // Must be called before the box is opened: the timer fires in the event loop that the modal box
  // runs, while the triggering call is still waiting. A failed QCOMPARE in the work leaves only
  // the work, so the click on "OK" after it still closes the box and the test does not hang. Tests
  // check aproposOuvert afterwards to prove that the work ran at all.
  void DansApropos(std::function<void(FrmApropos&)> travail) {
    aproposOuvert = false;
    QTimer::singleShot(0, this, [this, travail] {
      auto* f = qobject_cast<FrmApropos*>(QApplication::activeModalWidget());
      // Without a box there is nothing to hand to the work, so the run is aborted.
      if (!f) qFatal("the about box is not open");
      aproposOuvert = true;
      travail(*f);
      if (f->isVisible()) f->CommandApropos->click();
    });
  }

 private slots:
  void initTestCase() {
    systeme.Remplacer(Schemas);
  }
  void cleanupTestCase() {
    systeme.Rendre();
  }
  // The list of opened addresses belongs to the whole run, so it is emptied here; otherwise one
  // test's links would count in the next.
  void init() {
    systeme.ouvertes.clear();
    dossier = std::make_unique<DossierProgramme>();
    QDir::setCurrent(dossier->Chemin());
  }
  // The window goes before the state it was started with. The current directory is put back here
  // because the next init() replaces dossier, and the old directory should no longer be the
  // current one by then.
  void cleanup() {
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  // Every window with menus, the help window open beside the main one: in its menu bar and in
  // each of its menus, each entry has a key of its own.
  void eachMenuEntryHasItsOwnAccessKey() {
    CopierDonnee(NomFichierAide);
    Demarrer();
    OuvrirAide(true);
    QCOMPARE(Aides().size(), 1);
    QStringList fenetres;
    // Within the loop, fenetre is the window being looked at and hides the member of that name.
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      auto* principale = qobject_cast<QMainWindow*>(fenetre);
      // menuBar() creates an empty bar for a main window that has none, so a window without menus
      // is recognised by its lack of actions, not by a null pointer.
      if (!principale || principale->menuBar()->actions().isEmpty()) continue;
      fenetres << fenetre->objectName();
      const QStringList fautes = ToucheEnDouble(*principale->menuBar());
      QVERIFY2(fautes.isEmpty(), qPrintable(fenetre->objectName() + ": " + fautes.join(", ")));
    }
    // topLevelWidgets() gives no fixed order, so the names are sorted before the comparison. The
    // exact list also makes the test fail if a window was not looked at, or if a new one with
    // menus appears.
    fenetres.sort();
    QCOMPARE(fenetres, QStringList({"FrmAide", "FrmMP3"}));
  }

  void helpOpensOnceFromButtonAndMenu_data() {
    QTest::addColumn<bool>("menuDabord");
    QTest::newRow("Comaide, then menuaide") << false;
    QTest::newRow("menuaide, then Comaide") << true;
  }
  // Opens the help one way, then asks for it the other way while it is still open; the two rows
  // swap the order.
  void helpOpensOnceFromButtonAndMenu() {
    QFETCH(bool, menuDabord);
    CopierDonnee(NomFichierAide);
    FrmMP3& f = Demarrer();
    OuvrirAide(menuDabord);
    QCOMPARE(Aides().size(), 1);
    FrmAide& aide = *Aides().front();
    QVERIFY(QTest::qWaitForWindowExposed(&aide));
    QCOMPARE(aide.windowTitle(), QString("Aide de Tunevault Audio v1.2d"));
    QVERIFY(!aide.isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(aide.RichTextBox1->isReadOnly());
    QCOMPARE(aide.RichTextBox1->size(), QSize(523, 383));
    QCOMPARE(aide.frameGeometry().topLeft(), CoinCentre(aide, f));
    VerifierRemplie(aide);
    // It filled itself from the program directory's help file.
    const QString texte = aide.RichTextBox1->toPlainText();
    QVERIFY(texte.startsWith("Aide de Tunevault Audio\n"));
    QVERIFY(texte.contains(QString::fromUtf8("Chaque CD ou lecteur parcouru reçoit un nom")));
    QCOMPARE(aide.menuFichier->title(), QString("&Fichier"));
    QCOMPARE(aide.AideQuit->text(), QString("&Quitter"));
    // Asked again while open: the same window, brought forward.
    aide.move(aide.pos() + QPoint(30, 20));
    const QPoint deplace = aide.pos();
    // Gives the focus to the main window first, so that the help window has to win it back.
    // Activation arrives later through the window system, hence the waiting comparison below.
    f.activateWindow();
    OuvrirAide(!menuDabord);
    QCOMPARE(Aides().size(), 1);
    QVERIFY(aide.isVisible());
    QCOMPARE(aide.pos(), deplace);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&aide));
    // The main window stays usable meanwhile.
    QVERIFY(f.isEnabled());
    QVERIFY(f.findChild<QAction*>("menuapropos")->isEnabled());
  }

  // At every opening, from the button or the menu, and at any size, the help shows its first
  // line; the shipped help is longer than the window, so an opening at its end shows another.
  void helpOpensAtItsFirstLine_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("Comaide") << false;
    QTest::newRow("menuaide") << true;
  }
  void helpOpensAtItsFirstLine() {
    QFETCH(bool, menu);
    CopierDonnee(NomFichierAide);
    Demarrer();
    OuvrirAide(menu);
    FrmAide& aide = *Aides().front();
    QVERIFY(QTest::qWaitForWindowExposed(&aide));
    // The text must be longer than the view, or the scroll bar would stay at 0 whatever the
    // opening did and the test would prove nothing.
    QVERIFY(aide.RichTextBox1->verticalScrollBar()->maximum() > 0);
    VerifierDebut(aide);
    // A failed check in VerifierDebut() returns only from that helper, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed()) return;
    for (const QSize taille : {QSize(700, 520), QSize(200, 120), QSize(523, 400)}) {
      aide.resize(taille);
      VerifierDebut(aide);
      if (QTest::currentTestFailed()) return;
    }
    // Scrolled down, closed and opened again: back at its first line.
    aide.RichTextBox1->verticalScrollBar()->setValue(aide.RichTextBox1->verticalScrollBar()->maximum());
    aide.AideQuit->trigger();
    OuvrirAide(!menu);
    QVERIFY(QTest::qWaitForWindowExposed(&aide));
    VerifierDebut(aide);
  }

  void helpFillsTheWindowAtAnySize() {
    CopierDonnee(NomFichierAide);
    Demarrer();
    OuvrirAide(false);
    FrmAide& aide = *Aides().front();
    QVERIFY(QTest::qWaitForWindowExposed(&aide));
    for (const QSize taille : {QSize(700, 520), QSize(200, 120), QSize(523, 400)}) {
      aide.resize(taille);
      QCoreApplication::processEvents();
      VerifierRemplie(aide);
    }
    // Taken at the last size of the loop, 523 x 400, and compared after minimising and restoring,
    // which must not leave the text with another size.
    const QRect avant = aide.RichTextBox1->geometry();
    aide.showMinimized();
    QCoreApplication::processEvents();
    aide.showNormal();
    QCoreApplication::processEvents();
    QCOMPARE(aide.RichTextBox1->geometry(), avant);
  }

  // "Quitter" and the close box close the help window, not the program; opened again, it
  // reads the file again and comes back at its design size, centred.
  void quitClosesOnlyTheHelp_data() {
    QTest::addColumn<bool>("parQuitter");
    QTest::newRow("AideQuit") << true;
    QTest::newRow("close box") << false;
  }
  void quitClosesOnlyTheHelp() {
    QFETCH(bool, parQuitter);
    CopierDonnee(NomFichierAide);
    FrmMP3& f = Demarrer();
    OuvrirAide(false);
    FrmAide& aide = *Aides().front();
    // A size other than the design one, so that the 523 x 383 text area checked after reopening
    // can only come from a reset.
    aide.resize(640, 480);
    if (parQuitter)
      aide.AideQuit->trigger();
    else
      aide.close();
    QVERIFY(!aide.isVisible());
    QVERIFY(f.isVisible());
    // Replaced while the help is closed, so the new text can appear only if the file is read
    // again. The spaces after \rtf1 and \b end those control words and are not text, which leaves
    // "Nouvelle aide".
    EcrireFichier(dossier->Fichier(NomFichierAide), "{\\rtf1 Nouvelle {\\b aide}}");
    OuvrirAide(true);
    QCOMPARE(Aides().size(), 1);
    QVERIFY(aide.isVisible());
    QCOMPARE(aide.RichTextBox1->toPlainText(), QString("Nouvelle aide"));
    QCOMPARE(aide.RichTextBox1->size(), QSize(523, 383));
    QCOMPARE(aide.frameGeometry().topLeft(), CoinCentre(aide, f));
  }

  void unusableHelpFileShowsTheMessage_data() {
    QTest::addColumn<int>("sorte");  // 0 none, 1 empty, 2 not rich text, 3 a folder
    QTest::newRow("missing") << 0;
    QTest::newRow("empty") << 1;
    QTest::newRow("not rich text") << 2;
    QTest::newRow("a folder") << 3;
  }
  // Prepares one kind of unusable file, or none for 0, before the start. In each case the help
  // window must still open, with the message in place of the text, and the main window must stay
  // usable.
  void unusableHelpFileShowsTheMessage() {
    QFETCH(int, sorte);
    if (sorte == 1) EcrireFichier(dossier->Fichier(NomFichierAide), {});
    if (sorte == 2) EcrireFichier(dossier->Fichier(NomFichierAide), "Aide en texte simple\n");
    if (sorte == 3) dossier->CreerDossier(NomFichierAide);
    FrmMP3& f = Demarrer();
    OuvrirAide(false);
    FrmAide& aide = *Aides().front();
    QVERIFY(aide.isVisible());
    QCOMPARE(aide.RichTextBox1->toPlainText(),
             QString::fromUtf8("Le fichier d'aide Tunevault.rtf est introuvable ou illisible."));
    QVERIFY(f.isVisible());
    QVERIFY(f.isEnabled());
  }

  void aboutBoxShowsAndLinks() {
    CopierDonnee(NomRaccourciSite);
    FrmMP3& f = Demarrer();
    bool modale = false;
    QPoint coin, coinAttendu;
    QSize interieur;
    QStringList textes;
    double points = 0;
    QList<QUrl> ouvertes;
    bool bloquante = false;
    // The values are gathered while the box is open and compared after it has closed; the checks
    // made on the spot need its live widgets.
    DansApropos([&](FrmApropos& a) {
      modale = a.isModal();
      bloquante = QApplication::activeModalWidget() == &a;
      coin = a.frameGeometry().topLeft();
      coinAttendu = CoinCentre(a, f);
      interieur = a.size();
      for (const char* nom : {"LabelApropos(0)", "LabelApropos(1)", "Label1", "LabelUrl", "Label2", "Label3"})
        textes << a.findChild<QLabel*>(nom)->text();
      points = a.LabelApropos[0]->font().pointSizeF();
      QCOMPARE(a.windowTitle(), QString("À propos de..."));
      QCOMPARE(a.Picture1->geometry(), QRect(16, 16, 110, 110));
      QCOMPARE(a.Picture1->pixmap().size(), QSize(110, 110));
      QCOMPARE(a.CommandApropos->text(), QString("OK"));
      for (QLabel* lien : {a.LabelUrl, a.Label3}) {
        QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(lien->font().bold() && lien->font().underline());
        QCOMPARE(lien->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(a.rect().contains(lien->geometry()));
      }
      QVERIFY(!a.CommandApropos->geometry().intersects(a.Label3->geometry()));
      QTest::mouseClick(a.LabelUrl, Qt::LeftButton);
      QTest::mouseClick(a.Label3, Qt::LeftButton);
      // A right click opens nothing.
      QTest::mouseClick(a.LabelUrl, Qt::RightButton);
      ouvertes = systeme.ouvertes;
      QVERIFY(a.isVisible());
    });
    // Returns only once the box is closed, so what the work stored can be read from the next line
    // on.
    f.findChild<QAction*>("menuapropos")->trigger();
    QVERIFY(aproposOuvert);
    QVERIFY(modale);
    QVERIFY(bloquante);
    QCOMPARE(coin, coinAttendu);
    QCOMPARE(interieur, QSize(381, 152));
    QCOMPARE(textes, (QStringList{"Tunevault Audio v1.2d", QString::fromUtf8("Une réalisation Pelicorn, 2001-2026"),
                                  "Site internet : ", AdresseSite, "Adresse mail :", AdresseMail}));
    QCOMPARE(points, 13.5);
    // In the order of the clicks: LabelUrl, then Label3. The exact list also proves that the right
    // click added no third address.
    QCOMPARE(ouvertes, (QList<QUrl>{Site, QUrl("mailto:tunevault@pelicorn.example")}));
    QVERIFY(!QApplication::activeModalWidget());
  }

  void aboutBoxClosesByOkEscapeOrCloseBox_data() {
    QTest::addColumn<int>("sortie");  // 0 OK, 1 Escape, 2 close box
    QTest::newRow("OK") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void aboutBoxClosesByOkEscapeOrCloseBox() {
    QFETCH(int, sortie);
    FrmMP3& f = Demarrer();
    bool ferme = false;
    // Leaves the box in the way under test and notes at once whether it closed. If it did not,
    // DansApropos() presses "OK", and ferme stays false for the check below.
    DansApropos([&](FrmApropos& a) {
      if (sortie == 0) a.CommandApropos->click();
      if (sortie == 1) QTest::keyClick(&a, Qt::Key_Escape);
      if (sortie == 2) a.close();
      ferme = !a.isVisible();
    });
    f.findChild<QAction*>("menuapropos")->trigger();
    QVERIFY(aproposOuvert);
    QVERIFY(ferme);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.isVisible());
    QVERIFY(systeme.ouvertes.isEmpty());
  }

  // menupelicorn opens the shortcut's address only when it is a web one.
  void menuPelicornOpensOnlyWebAddresses_data() {
    QTest::addColumn<QByteArray>("raccourci");  // empty: no shortcut file
    QTest::addColumn<QString>("ouverte");       // empty: nothing opened
    // "shipped" is a marker, not file content: the test then copies the shipped shortcut, whose
    // address must be Site. Other non-empty values are written to the file as they stand.
    QTest::newRow("shipped") << QByteArray("shipped") << Site.toString();
    QTest::newRow("http") << QByteArray("[InternetShortcut]\r\nURL=http://pelicorn.example/\r\n")
                          << "http://pelicorn.example/";
    QTest::newRow("a local file") << QByteArray("[InternetShortcut]\r\nURL=file:///etc/passwd\r\n") << "";
    QTest::newRow("javascript") << QByteArray("[InternetShortcut]\r\nURL=javascript:alert(1)\r\n") << "";
    QTest::newRow("no shortcut") << QByteArray() << "";
  }
  void menuPelicornOpensOnlyWebAddresses() {
    QFETCH(QByteArray, raccourci);
    QFETCH(QString, ouverte);
    if (raccourci == "shipped")
      CopierDonnee(NomRaccourciSite);
    else if (!raccourci.isEmpty())
      EcrireFichier(dossier->Fichier(NomRaccourciSite), raccourci);
    FrmMP3& f = Demarrer();
    f.findChild<QAction*>("menupelicorn")->trigger();
    // The whole list is compared, so a web address must be opened exactly once, and for the
    // refused ones the list must stay empty.
    QCOMPARE(systeme.ouvertes, ouverte.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(ouverte)});
    QVERIFY(!QApplication::activeModalWidget());
  }
};

QTEST_MAIN(TestFrmMP3Aide)
#include "test_frmmp3aide.moc"
