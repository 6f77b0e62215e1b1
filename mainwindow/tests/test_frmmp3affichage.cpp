/*
 * Qt tests that drive the real main window from outside: export to a file, copy to the clipboard,
 * font and colour choosers, and the choice of CD-ROM drive. Before a test function or data row
 * runs, init builds a fresh program directory with its drives and a five-track catalogue; the test
 * then starts the program on it. Modal dialogs block the code that opens them, so a test first
 * queues its answer with Repondre and only then clicks or triggers. Results are checked in the
 * widgets, in the written files, against the command-line program's output, or after a restart
 * that has only the saved files to go by.
 */
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "compare/frmrechcd.h"
#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "mainwindow/listemorceaux.h"
#include "platform/formes/formes.h"
#include "scan/lecteurslist.h"
#include "settings/reglages.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/programmefenetre.h"
#include "testsupport/lancercli.h"
#include "testsupport/playerenregistreur.h"

namespace {

// Runs `action` on the next modal dialog of this kind once it is open.
template <typename Dialogue>
void Repondre(std::function<void(Dialogue*)> action) {
  // The zero timer fires once an event loop runs, here the dialog's own, so this must be called
  // before the click that opens the dialog. The action is captured by copy because this function
  // has returned by then; whatever the action itself holds by reference must outlive the dialog.
  QTimer::singleShot(0, [action] {
    auto* dialogue = qobject_cast<Dialogue*>(QApplication::activeModalWidget());
    // Aborts the whole run: a dialog of another kind would otherwise wait for an answer that
    // nobody gives, and the test would hang.
    if (!dialogue) qFatal("the expected dialog is not open");
    action(dialogue);
  });
}

// What a save dialog showed before it was answered.
struct DialogueVu {
  QString Titre, Dossier, Nom, Suffixe;
  QStringList Filtres;
  // The starting values are the ones a test does not expect, so an answer that never ran shows up:
  // Natif must be turned false by the dialog, and Remplacer true by the replace question.
  bool Natif = true, Remplacer = false;
};

// The colour of a role in every group of a list's palette, or an invalid one when they differ.
QColor Couleur(const QWidget* liste, QPalette::ColorRole role) {
  // The active group is the reference for the two others. A mismatch gives an invalid colour,
  // which differs from any real colour a test expects, so a choice applied to the active group
  // alone is caught.
  const QColor actif = liste->palette().color(QPalette::Active, role);
  for (auto groupe : {QPalette::Inactive, QPalette::Disabled})
    if (liste->palette().color(groupe, role) != actif) return {};
  return actif;
}

}  // namespace

class TestFrmMP3Affichage : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Members are destroyed in reverse order of declaration: the window goes first, then the state
  // it works on, then the directory. Keep this order when adding members.
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  // Read when the test object is built, before init moves the process into a test directory;
  // cleanup goes back to it.
  QString dossierInitial = QDir::currentPath();

  FrmMP3& Demarrer() { return DemarrerProgramme(etat, fenetre); }

  // The directory is not rebuilt, so the second run reads the settings that the first one saved.
  // References obtained from an earlier start must not be used afterwards; take the one returned
  // here.
  FrmMP3& Redemarrer() {
    FermerProgramme(etat, fenetre);
    return Demarrer();
  }

  // Saves through the save dialog, answered with this file name; returns what it showed.
  DialogueVu Enregistrer(QAbstractButton* ou, const QString& nom, bool remplacer = false) {
    // Filled by reference from inside the dialog's event loop. That is sound because the click or
    // trigger below returns only after the dialog has closed.
    DialogueVu vu;
    Repondre<QFileDialog>([&vu, nom, remplacer](QFileDialog* dialogue) {
      vu.Titre = dialogue->windowTitle();
      // absolutePath gives no trailing slash, while CheminAppli, with which this is compared, ends
      // in one.
      vu.Dossier = dialogue->directory().absolutePath() + "/";
      vu.Filtres = dialogue->nameFilters();
      vu.Suffixe = dialogue->defaultSuffix();
      vu.Natif = !dialogue->testOption(QFileDialog::DontUseNativeDialog);
      // The name field is a child widget of Qt's own file dialog. It is read before selectFile
      // overwrites the name that the program proposed.
      if (auto* saisie = dialogue->findChild<QLineEdit*>("fileNameEdit")) vu.Nom = saisie->text();
      // An empty name stands for the user cancelling; what the dialog showed has already been
      // recorded.
      if (nom.isEmpty()) {
        dialogue->reject();
        return;
      }
      // Queued before accept, because accept opens the question in a nested event loop and comes
      // back only once it is answered.
      if (remplacer)
        Repondre<QMessageBox>([&vu](QMessageBox* question) {
          vu.Remplacer = true;
          question->button(QMessageBox::Yes)->click();
        });
      dialogue->selectFile(nom);
      // QFileDialog declares accept as protected, while it is public in QDialog. The call is
      // virtual, so the file dialog's own version still runs, with its default suffix and its
      // replace question.
      static_cast<QDialog*>(dialogue)->accept();
    });
    // A null button means the menu entry, the other way to the same dialog.
    if (ou) ou->click();
    else fenetre->menurenrigtre->trigger();
    return vu;
  }

 private slots:
  void initTestCase() {
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    // As the program does: the chooser's styles and buttons are then named in French.
    ChargerTraductionFrancaise(*qApp);
  }
  // Runs before each test function and each data row, so no settings or exports carry over. C: is
  // a hard disk, D: and E: are CD-ROM drives; the drive tests rely on that mix.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('C', "fixe"), dossier->LecteurDansDossier('D', "cdrom"),
                             dossier->LecteurDansDossier('E', "cdrom")});
    // The rows are in neither title nor size order, so a list left unsorted is noticed. Album A
    // holds three tracks and Disque B two. A leading [CD] in a path gives way to the chosen drive
    // when shown: with E: chosen, [CD]\live.wav becomes E:\live.wav.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Morceaux({
        {"Été indien", "[CD]\\Été\\indien.mp3", 3000, "Album A", "MP3"},
        {"abba - Rock me", "[CD]\\abba.mp3", 1000, "Album A", "MP3"},
        {"ZZ Top - ROCK", "C:\\Musique\\zz.ogg", 5000, "Disque B", "OGG"},
        {"[Live] x", "[CD]\\live.wav", 4000, "Album A", "WAV"},
        {"Beatles - Help", "[CD]\\Rock\\help.flac", 2000, "Disque B", "FLAC"},
    }));
    QDir::setCurrent(dossier->Chemin());
  }
  // Also runs after a failed test, which returns early. The window is released before the state it
  // uses. The directory object stays until the next init replaces it, by which time the process
  // has already left that directory.
  void cleanup() {
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  // The tri column is 1 for title, 2 for path and 3 for size, matching Option1 to Option3. The
  // title rows pass no --tri because that is the command's default order. Rows alternate between
  // button and menu so that both ways are covered.
  void exportIsWhatTheCommandListsAndTheClipboardTheFile_data() {
    QTest::addColumn<bool>("chemin");
    QTest::addColumn<bool>("nomCD");
    QTest::addColumn<int>("tri");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("titles by title, button") << false << false << 1 << false << QStringList{};
    QTest::newRow("paths by path, menu") << true << false << 2 << true << QStringList{"--chemin", "--tri", "chemin"};
    QTest::newRow("titles and CD names by size, button")
        << false << true << 3 << false << QStringList{"--nomcd", "--tri", "taille"};
    QTest::newRow("paths and CD names by title, menu")
        << true << true << 1 << true << QStringList{"--chemin", "--nomcd"};
  }
  void exportIsWhatTheCommandListsAndTheClipboardTheFile() {
    QFETCH(bool, chemin);
    QFETCH(bool, nomCD);
    QFETCH(int, tri);
    QFETCH(bool, menu);
    QFETCH(QStringList, arguments);
    FrmMP3& f = Demarrer();
    f.Check1->setChecked(chemin);
    f.Check3->setChecked(nomCD);
    (tri == 1 ? f.Option1 : tri == 2 ? f.Option2 : f.Option3)->setChecked(true);
    // Row 0 lists the whole catalogue, which is also what the command prints; an album row would
    // give fewer lines.
    f.List1->setCurrentRow(0);
    QVERIFY(f.comsave->isEnabled() && f.comcopier->isEnabled());
    const ExecutionCli commande =
        LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), QStringList{"lister"} + arguments);
    QCOMPARE(commande.Code, 0);

    // The name is given without an extension: the dialog's default suffix turns export into
    // export.txt, the file read below.
    const DialogueVu vu = Enregistrer(menu ? nullptr : f.comsave, "export");
    QCOMPARE(vu.Titre, QString("Enregistrer liste des morceaux"));
    QCOMPARE(vu.Dossier, etat->CheminAppli);
    QCOMPARE(vu.Filtres, QStringList{"Texte (*.txt)"});
    QCOMPARE(vu.Nom, QString("Liste"));
    QCOMPARE(vu.Suffixe, QString("txt"));
    QVERIFY(!vu.Natif);
    const QByteArray ecrit = Contenu(dossier->Fichier("export.txt"));
    // Compared as raw bytes, so encoding, line ends and order must all agree with the command's
    // output.
    QCOMPARE(ecrit, commande.Sortie);
    QCOMPARE(etat->ListeArmee, 1);

    // A known text goes in first, so the comparison cannot succeed on something left in the
    // clipboard earlier.
    QGuiApplication::clipboard()->setText("avant");
    if (menu) f.menucopier->trigger();
    else f.comcopier->click();
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), ecrit);
  }

  void aTitleBeginningWithABracketIsExportedUnchanged() {
    FrmMP3& f = Demarrer();
    f.List1->setCurrentRow(1);
    QCOMPARE(f.List1->currentItem()->text(), QString("Album A"));
    Enregistrer(f.comsave, "a");
    // Only [CD] at the head of a path is a placeholder; a title such as [Live] x must come through
    // whole. The order ignores accents, and the last line ends in CR LF too.
    QCOMPARE(Contenu(dossier->Fichier("a.txt")), QByteArray("[Live] x\r\nabba - Rock me\r\nÉté indien\r\n"));
  }

  // Each time the dialog opens in the program directory, and Qt asks before replacing a file.
  void savingAgainAsksBeforeReplacing() {
    FrmMP3& f = Demarrer();
    f.List1->setCurrentRow(0);
    const QString ailleurs = dossier->CreerDossier("ailleurs");
    // An absolute name takes the dialog out of the program directory. The second save then shows
    // that this folder is not remembered as the next starting point.
    Enregistrer(f.comsave, ailleurs + "/liste.txt");
    QCOMPARE(Contenu(ailleurs + "/liste.txt").count("\r\n"), 5);
    // The old content has no line end, so counting five of them after the second save proves that
    // the file was really rewritten.
    EcrireFichier(ailleurs + "/liste.txt", "ancien");
    const DialogueVu vu = Enregistrer(f.comsave, ailleurs + "/liste.txt", true);
    QCOMPARE(vu.Dossier, etat->CheminAppli);
    QVERIFY(vu.Remplacer);
    QCOMPARE(Contenu(ailleurs + "/liste.txt").count("\r\n"), 5);
  }

  // Playing the whole list walks its rows to the end; the export walks them all again.
  void anExportRightAfterPlayingAllHoldsEveryRow() {
    FrmMP3& f = Demarrer();
    PlayerEnregistreur player(dossier->Chemin());
    // The table of players is used from index 1, so one player means entry 1, a count of 1 and a
    // current index of 1.
    etat->Players[1] = {"Enregistreur", player.Chemin()};
    etat->NbPlayers = 1;
    etat->PlayerCourant = 1;
    etat->CheminPlayerCourant = player.Chemin();
    f.List1->setCurrentRow(0);
    // The rows must be loaded before the third one is asked for its rectangle; otherwise the click
    // position could be empty.
    f.Data1->AttendreChargement();
    QWidget* liste = f.DBList2->viewport();
    const QPoint place = f.DBList2->visualRect(f.Data1->index(2)).center();
    // The events of a double-click are sent one by one, with the plain click that precedes it,
    // because the list sees the presses and releases as well as the double-click.
    QTest::mousePress(liste, Qt::LeftButton, {}, place);
    QTest::mouseRelease(liste, Qt::LeftButton, {}, place);
    QTest::mousePress(liste, Qt::LeftButton, {}, place);
    QTest::mouseDClick(liste, Qt::LeftButton, {}, place);
    QTest::mouseRelease(liste, Qt::LeftButton, {}, place);
    // Polls instead of checking once, since the player is a separate program and its calls can be
    // recorded after the mouse events return.
    QTRY_COMPARE(player.NombreAppels(), 2);
    QCOMPARE(Contenu(dossier->Fichier("Tunevault.m3u")).count("\r\n"), 5);
    const ExecutionCli commande = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), {"lister"});
    Enregistrer(f.comsave, "apres");
    QCOMPARE(Contenu(dossier->Fichier("apres.txt")), commande.Sortie);
    // Guards the comparison above: two equally short outputs would also be equal, so the number of
    // rows is checked on its own.
    QCOMPARE(commande.Sortie.count("\r\n"), 5);
  }

  void cancellingTheDialogWritesNothingButArmsTheList() {
    FrmMP3& f = Demarrer();
    f.List1->setCurrentRow(0);
    QCOMPARE(etat->ListeArmee, 0);
    const QStringList avant = QDir(dossier->Chemin()).entryList(QDir::Files);
    // The empty name makes the helper cancel. Opening the dialog is enough to move ListeArmee from
    // 0 to 1, even though no file appears.
    Enregistrer(f.comsave, QString());
    QCOMPARE(QDir(dossier->Chemin()).entryList(QDir::Files), avant);
    QCOMPARE(etat->ListeArmee, 1);
  }

  void ctrlCInTheTrackListExportsInTheSearchBoxCopiesItsText() {
    FrmMP3& f = Demarrer();
    f.List1->setCurrentRow(0);
    f.activateWindow();
    // Keyboard focus and shortcuts work only in an active window, and activation is asynchronous
    // on some platforms.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.DBList2->setFocus();
    QGuiApplication::clipboard()->setText("avant");
    QTest::keySequence(f.DBList2, QKeySequence(Qt::CTRL | Qt::Key_C));
    // Title order ignores case and accents: abba comes before Beatles, and Été falls between
    // Beatles and ZZ Top.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("[Live] x\r\nabba - Rock me\r\nBeatles - Help\r\nÉté indien\r\nZZ Top - ROCK\r\n"));

    QLineEdit* saisie = f.ComboRech->lineEdit();
    saisie->setFocus();
    QTest::keyClicks(saisie, "rock");
    saisie->selectAll();
    // The same keys now go to a focused text field, which must keep its usual copy: the clipboard
    // gets the selected word, not the track list.
    QTest::keySequence(saisie, QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("rock"));
  }

  void anEmptyListCopiesNothing() {
    FrmMP3& f = Demarrer();
    // No title contains this word, so the selected row shows no tracks, and the buttons and menu
    // entry that act on the list are disabled.
    f.ComboRech->setEditText("introuvable");
    f.List1->setCurrentRow(0);
    QCOMPARE(f.Label1->text(), AucunMorceau);
    QVERIFY(!f.comcopier->isEnabled() && !f.menucopier->isEnabled() && !f.comsave->isEnabled());
    QGuiApplication::clipboard()->setText("avant");
    f.DBList2->setFocus();
    // The shortcut must respect the empty list as well as the disabled button does; the clipboard
    // keeps its earlier text.
    QTest::keySequence(f.DBList2, QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("avant"));
  }

  void cancelledChoosersChangeNothing_data() {
    QTest::addColumn<QString>("menu");
    QTest::newRow("font") << "menufontes";
    QTest::newRow("text colour") << "menucouleurfontes";
    QTest::newRow("background colour") << "menucouleurfond";
  }
  void cancelledChoosersChangeNothing() {
    QFETCH(QString, menu);
    FrmMP3& f = Demarrer();
    const QFont polices[] = {f.List1->font(), f.DBList2->font()};
    const QPalette palettes[] = {f.List1->palette(), f.DBList2->palette()};
    QString vu;
    if (menu == "menufontes") {
      Repondre<QFontDialog>([&vu](QFontDialog* d) {
        vu = d->objectName();
        // The chooser is really changed before being rejected, so a program that applied the
        // current choice without looking at the result would fail here.
        d->setCurrentFont(QFont("Serif", 20, QFont::Bold, true));
        d->reject();
      });
    } else {
      Repondre<QColorDialog>([&vu](QColorDialog* d) {
        vu = d->objectName();
        d->setCurrentColor(Qt::red);
        d->reject();
      });
    }
    f.findChild<QAction*>(menu)->trigger();
    QCOMPARE(vu, QString("CommonDialog2"));
    QCOMPARE(f.List1->font(), polices[0]);
    QCOMPARE(f.DBList2->font(), polices[1]);
    QCOMPARE(f.List1->palette(), palettes[0]);
    QCOMPARE(f.DBList2->palette(), palettes[1]);
    // Closing the window writes the settings file, so it can be read only after this.
    fenetre->close();
    const QList<QByteArray> lignes = Contenu(dossier->Fichier("Tunevault.ini")).split('\n');
    // Splitting on the line feed leaves a carriage return at the end of each line, hence the one
    // in the searched name. The size is three lines after the name, the text colour four and the
    // background colour five.
    const qsizetype police = lignes.indexOf(QByteArray("MS Sans Serif\r"));
    QVERIFY(police > 0);
    QCOMPARE(lignes.value(police + 3), QByteArray(" 8 \r"));
    QCOMPARE(lignes.value(police + 4), QByteArray::number(CouleurSystemeTexte) + " \r");
    QCOMPARE(lignes.value(police + 5), QByteArray::number(CouleurSystemeFond) + " \r");
  }

  void theChosenFontReachesBothListsAndSurvivesARestart() {
    FrmMP3& f = Demarrer();
    // The loops do not stop at the first match, so the last suitable family and style are the ones
    // kept. The lists' present family is excluded, since choosing it again would not show a
    // change.
    QString famille, grasItalique;
    // A family the chooser can show in bold italic, other than the lists' own.
    for (const QString& nom : QFontDatabase::families()) {
      if (nom == f.List1->font().family() || !QFontDatabase::isSmoothlyScalable(nom)) continue;
      for (const QString& style : QFontDatabase::styles(nom))
        if (QFontDatabase::bold(nom, style) && QFontDatabase::italic(nom, style)) {
          famille = nom;
          grasItalique = style;
        }
    }
    if (famille.isEmpty()) QSKIP("no other family in bold italic");
    QFont depart;
    Repondre<QFontDialog>([&](QFontDialog* d) {
      depart = d->currentFont();
      QVERIFY(d->testOption(QFontDialog::DontUseNativeDialog));
      // As the chooser's lists give it: the family, one of its styles, a size.
      QFont choisie = QFontDatabase::font(famille, grasItalique, 14);
      // A fractional size and an underline test two limits: the lists must not take the underline,
      // and the size survives a restart only as a whole number.
      choisie.setPointSizeF(13.6);
      choisie.setUnderline(true);
      d->setCurrentFont(choisie);
      d->accept();
    });
    const QFont initiale = f.List1->font();
    f.menufontes->trigger();
    QCOMPARE(depart.bold(), initiale.bold());
    QCOMPARE(depart.italic(), initiale.italic());
    QVERIFY(!depart.underline() && !depart.strikeOut());
    for (QWidget* liste : std::initializer_list<QWidget*>{f.List1, f.DBList2}) {
      QCOMPARE(liste->font().family(), famille);
      QVERIFY(liste->font().bold() && liste->font().italic());
      QVERIFY(!liste->font().underline());
      // The tolerance accepts both 13.6 as chosen and 14 as rounded, because the exact size in the
      // running window is not fixed.
      QVERIFY(qAbs(liste->font().pointSizeF() - 13.6) < 0.6);
    }
    FrmMP3& g = Redemarrer();
    for (QWidget* liste : std::initializer_list<QWidget*>{g.List1, g.DBList2}) {
      QCOMPARE(liste->font().family(), famille);
      QVERIFY(liste->font().bold() && liste->font().italic());
      // Exact this time: 13.6 was saved as 14, and that is what the new run reads.
      QCOMPARE(liste->font().pointSizeF(), 14.0);
    }
  }

  // The chooser opens on the lists' own style: an OK without a change keeps the font, in the
  // run and after a restart that read it back from the settings file.
  void anUnchangedChooserKeepsTheFont_data() {
    QTest::addColumn<QString>("famille");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<bool>("italique");
    QTest::newRow("bold") << "DejaVu Sans" << "Bold" << true << false;
    QTest::newRow("bold oblique") << "DejaVu Sans" << "Bold Oblique" << true << true;
    QTest::newRow("oblique") << "DejaVu Sans" << "Oblique" << false << true;
    QTest::newRow("plain face beside condensed and light ones") << "DejaVu Sans" << "Book" << false << false;
    QTest::newRow("bold italic") << "DejaVu Serif" << "Bold Italic" << true << true;
  }
  void anUnchangedChooserKeepsTheFont() {
    QFETCH(QString, famille);
    QFETCH(QString, style);
    QFETCH(bool, gras);
    QFETCH(bool, italique);
    // The rows name precise faces, and a substituted font would make the style comparisons
    // meaningless, so the row is skipped where the face is missing.
    if (!QFontDatabase::styles(famille).contains(style)) QSKIP("font not installed");
    const auto verifierListes = [&](FrmMP3& f) {
      for (QWidget* liste : std::initializer_list<QWidget*>{f.List1, f.DBList2}) {
        QCOMPARE(liste->font().family(), famille);
        QCOMPARE(liste->font().bold(), gras);
        QCOMPARE(liste->font().italic(), italique);
        QCOMPARE(liste->font().pointSize(), 10);
      }
    };
    // A pointer rather than a reference, because the loop below points it to the new window after
    // the restart.
    FrmMP3* f = &Demarrer();
    QString nom;
    Repondre<QFontDialog>([&](QFontDialog* d) {
      nom = d->objectName();
      d->setCurrentFont(QFontDatabase::font(famille, style, 10));
      d->accept();
    });
    f->menufontes->trigger();
    QCOMPARE(nom, QString("CommonDialog2"));
    verifierListes(*f);

    // The first pass reopens the chooser in the same run; the second first closes the program,
    // checks the saved lines and starts again. Both accept without touching anything.
    for (const bool redemarre : {false, true}) {
      if (redemarre) {
        FermerProgramme(etat, fenetre);
        const QList<QByteArray> lignes = Contenu(dossier->Fichier("Tunevault.ini")).split('\n');
        const qsizetype police = lignes.indexOf(famille.toUtf8() + "\r");
        QVERIFY(police > 0);
        // Bold and italic are saved as 255 or 0, with a blank on both sides. Bold Oblique
        // therefore gives 255 on both lines, and Oblique gives 0 and then 255.
        QCOMPARE(lignes.value(police + 1), QByteArray(gras ? " 255 \r" : " 0 \r"));
        QCOMPARE(lignes.value(police + 2), QByteArray(italique ? " 255 \r" : " 0 \r"));
        f = &Demarrer();
        verifierListes(*f);
      }
      QString montre;
      Repondre<QFontDialog>([&](QFontDialog* d) {
        // The style name is stricter than the bold and italic flags: a light or condensed face has
        // the same flags as Book and would pass without this check.
        montre = d->currentFont().styleName();
        d->accept();
      });
      f->menufontes->trigger();
      QCOMPARE(montre, style);
      verifierListes(*f);
    }
  }

  void theChosenColoursReachBothListsAndSurviveARestart_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("role");
    QTest::newRow("text") << "menucouleurfontes" << int(QPalette::Text);
    QTest::newRow("background") << "menucouleurfond" << int(QPalette::Base);
  }
  void theChosenColoursReachBothListsAndSurviveARestart() {
    QFETCH(QString, menu);
    QFETCH(int, role);
    const auto cle = QPalette::ColorRole(role);
    // The role that the menu must leave alone; its colour is compared before and after, and in the
    // settings file.
    const auto autre = cle == QPalette::Text ? QPalette::Base : QPalette::Text;
    FrmMP3& f = Demarrer();
    const QColor autreAvant = Couleur(f.DBList2, autre);
    // Only the track list gets this colour, an unlikely one, so finding it in the chooser shows
    // that the chooser starts from that list's present colour.
    f.DBList2->setPalette([&] {
      QPalette p = f.DBList2->palette();
      p.setColor(cle, QColor(1, 2, 3));
      return p;
    }());
    QColor depart;
    const QColor choisie(200, 30, 140);
    Repondre<QColorDialog>([&](QColorDialog* d) {
      depart = d->currentColor();
      QVERIFY(d->testOption(QColorDialog::DontUseNativeDialog));
      d->setCurrentColor(choisie);
      d->accept();
    });
    f.findChild<QAction*>(menu)->trigger();
    QCOMPARE(depart, QColor(1, 2, 3));
    QCOMPARE(Couleur(f.List1, cle), choisie);
    QCOMPARE(Couleur(f.DBList2, cle), choisie);
    QCOMPARE(Couleur(f.DBList2, autre), autreAvant);

    fenetre->close();
    // The text and background colours follow the font's name, bold, italic and size.
    const QList<QByteArray> lignes = Contenu(dossier->Fichier("Tunevault.ini")).split('\n');
    const qsizetype police = lignes.indexOf(QByteArray("MS Sans Serif\r"));
    QVERIFY(police > 0);
    // A number is written with a blank before it unless negative, and one after it.
    const auto ligne = [](int32_t valeur) { return (valeur < 0 ? "" : " ") + QByteArray::number(valeur) + " \r"; };
    // Red is the lowest byte, then green, then blue: 200 + 7680 + 9175040 gives 9182920, written
    // with a blank before and after.
    QCOMPARE(lignes.value(police + (cle == QPalette::Text ? 4 : 5)), ligne(200 + 256 * 30 + 65536 * 140));
    // The colour never chosen stays the system's.
    QCOMPARE(lignes.value(police + (cle == QPalette::Text ? 5 : 4)),
             ligne(cle == QPalette::Text ? CouleurSystemeFond : CouleurSystemeTexte));
    // The window was closed above to save the settings. It is now released before its state, and
    // the next start reads the file back.
    fenetre.reset();
    etat.reset();
    FrmMP3& g = Demarrer();
    QCOMPARE(Couleur(g.List1, cle), choisie);
    QCOMPARE(Couleur(g.DBList2, cle), choisie);
  }

  // The drive choice from its three places: the window's own captions, then only a CD-ROM
  // drive is kept, as its letter and colon, across a restart.
  void theDriveChoice_data() {
    // The rows expect D: to remain after choosing a hard disk, after cancelling and after choosing
    // D: again; only the other CD-ROM drive, E:, changes it.
    QTest::addColumn<QString>("depuis");
    QTest::addColumn<QString>("choix");  // empty: cancelled
    QTest::addColumn<QString>("attendu");
    QTest::newRow("menu, a hard disk keeps the drive") << "menuCDROM" << "c:" << "D:";
    QTest::newRow("picture, a second CD-ROM drive") << "Image1" << "e:" << "E:";
    QTest::newRow("label, cancelled") << "Label2" << "" << "D:";
    QTest::newRow("menu, the same drive") << "menuCDROM" << "d:" << "D:";
  }
  void theDriveChoice() {
    QFETCH(QString, depuis);
    QFETCH(QString, choix);
    QFETCH(QString, attendu);
    FrmMP3& f = Demarrer();
    QCOMPARE(etat->LecteurCD, QString("D:"));
    // The leading blank is put there on purpose: the later check for the exact text shows that the
    // label is rewritten even when the drive stays the same or the choice is cancelled.
    f.Label2->setText(" D:\\");
    int hautCadre;
    {
      // A dialog that is never shown gives the frame's normal height. It is destroyed at the end
      // of this block, before the program opens its own.
      FrmRechCD neuve(*etat, f);
      hautCadre = neuve.FrameRech->y();
    }
    QString titre, texte, selection;
    bool explicationVisible = true;
    int cadre = 0;
    Repondre<FrmRechCD>([&](FrmRechCD* d) {
      titre = d->windowTitle();
      texte = d->LabelRech->text();
      explicationVisible = d->LabelRechtitre->isVisible();
      cadre = d->FrameRech->y();
      selection = d->DriveRech->currentText();
      if (choix.isEmpty()) {
        d->close();
        return;
      }
      d->DriveRech->ChoisirLecteur(choix);
      d->CommandOK->click();
    });
    // A menu entry is triggered, while the picture and the label are plain widgets that need a
    // mouse click.
    if (depuis == "menuCDROM") f.menuCDROM->trigger();
    else QTest::mouseClick(f.findChild<QWidget*>(depuis), Qt::LeftButton);
    QCOMPARE(titre, QString("Choix du lecteur de CD ROM"));
    QCOMPARE(texte, QString("Sélectionnez le lecteur de CD ROM de votre choix"));
    QVERIFY(!explicationVisible);
    // With the explanation hidden, the frame sits 17 pixels higher than in a freshly built dialog.
    QCOMPARE(cadre, hautCadre - 17);
    // The drive box shows d: in lower case, while the state keeps D: in upper case.
    QCOMPARE(selection, QString("d:"));
    QCOMPARE(etat->LecteurCD, attendu);
    QCOMPARE(f.Label2->text(), attendu + "\\");

    FrmMP3& g = Redemarrer();
    QCOMPARE(etat->LecteurCD, attendu);
    QCOMPARE(g.Label2->text(), attendu + "\\");
  }

  void aPathShownAfterChoosingE_UsesE() {
    FrmMP3& f = Demarrer();
    Repondre<FrmRechCD>([](FrmRechCD* d) {
      d->DriveRech->ChoisirLecteur("e:");
      d->CommandOK->click();
    });
    f.menuCDROM->trigger();
    f.Check1->setChecked(true);
    f.List1->setCurrentRow(1);
    f.comcopier->click();
    // The tracks of Album A stay in title order although their paths are shown, and the three [CD]
    // prefixes now read E:.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("E:\\live.wav\r\nE:\\abba.mp3\r\nE:\\Été\\indien.mp3\r\n"));
  }
};

// Provides a main that creates the QApplication and runs the private slots. The moc file is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestFrmMP3Affichage)
#include "test_frmmp3affichage.moc"
