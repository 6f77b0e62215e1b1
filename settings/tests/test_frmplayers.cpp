/*
 * Exercises the players window against a real state and real files, through clicks, keys, the
 * clipboard and the browse dialog. Before each test init() makes a program directory with two
 * runnable files, a state without players and an owner window. Tests that need players write them
 * into the state before opening, because the window reads its list when it is built. Rows are
 * sorted while entries are not, so helpers find the row of an entry before clicking it. A
 * QSignalSpy counts PlayerCourantChange where its presence or absence matters.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/demarrage.h"
#include "settings/frmplayers.h"
#include "settings/players.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lignesliste.h"
#include "testsupport/boiteattendue.h"
#include "testsupport/executable.h"

class TestFrmPlayers : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<QWidget> proprietaire;
  // Paths of the two runnable files made by init(). DeuxNomsPareils() adds a third, whose path is
  // b + "2".
  QString a, b;

  // Players "Vlc" (a), "Mpv" (b) and "vlc" (a second path), "Mpv" current.
  void DeuxNomsPareils() {
    // Written straight into the state: AjouterPlayer modifies the player that already has the
    // name, so it could not produce two called "Vlc".
    etat->NbPlayers = 3;
    etat->Players[1] = {"Vlc", a};
    etat->Players[2] = {"Mpv", b};
    etat->Players[3] = {"Vlc", b + "2"};
    Executable(*dossier, "joueurs/b2");
    // Also sets the current name and path; writing PlayerCourant alone would leave those two
    // behind.
    ChoisirPlayer(*etat, 2);
  }

  // The row of the list that stands for entry k.
  static int Ligne(const FrmPlayers& f, int k) {
    // With the players of DeuxNomsPareils() the rows hold entries 2, 1 and 3, so entry 3 is found
    // on row 2. An entry that is not listed gives -1.
    for (int i = 0; i < f.ListPlayers->count(); ++i)
      if (FrmPlayers::IndexLigne(*f.ListPlayers, i) == k) return i;
    return -1;
  }
  // The click goes to the viewport, in whose coordinates visualItemRect() answers; the row must be
  // in view.
  static void Cliquer(FrmPlayers& f, int ligne) {
    const QRect rangee = f.ListPlayers->visualItemRect(f.ListPlayers->item(ligne));
    QTest::mouseClick(f.ListPlayers->viewport(), Qt::LeftButton, {}, rangee.center());
  }

  // Waits for an active window and not merely a shown one, because hasFocus() is true only inside
  // the active window. The caller owns the result.
  std::unique_ptr<FrmPlayers> Ouvrir() {
    auto f = std::make_unique<FrmPlayers>(*etat, *proprietaire);
    f->show();
    if (!QTest::qWaitForWindowActive(f.get())) qFatal("window not active");
    return f;
  }

 private slots:
  // The directory comes first: the state takes its path and the two executables are created inside
  // it. The list stays empty unless a test adds players.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Players[0][0] = "Aucun";
    a = Executable(*dossier, "joueurs/a");
    b = Executable(*dossier, "joueurs/b");
    proprietaire = std::make_unique<QWidget>();
    proprietaire->setGeometry(100, 80, 700, 500);
    proprietaire->show();
  }
  // The windows are local to the tests and already gone here. They are children of proprietaire,
  // so one still alive would be deleted with it and then again by its own pointer. The directory
  // stays until the next init() replaces it.
  void cleanup() {
    proprietaire.reset();
    etat.reset();
  }

  void controlsHaveTheirCaptionsAndTooltips_data() {
    // The object name by which the test finds the control; the other columns are its caption,
    // tooltip and enabled state at opening.
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QString>("bulle");
    QTest::addColumn<bool>("actif");
    QTest::newRow("Label3") << "Label3"
                            << "Tunevault Audio utilise des logiciels externes pour lire les fichiers musicaux. "
                               "Choisissez ceux que vous utilisez  (Winamp, Sonique, Windows Media player...)."
                            << "" << true;
    QTest::newRow("Label4") << "Label4" << "Lecteurs Audio" << "" << true;
    QTest::newRow("ListPlayers") << "ListPlayers" << "" << "Cliquez pour sélectionner un lecteur audio" << true;
    QTest::newRow("Label1") << "Label1" << "Nom" << "" << true;
    QTest::newRow("TextNom") << "TextNom"
                             << ""
                             << "Entrez ici le nom du lecteur audio affiché par Tunevault Audio" << true;
    QTest::newRow("Label2") << "Label2" << "Chemin" << "" << true;
    QTest::newRow("TextChemin") << "TextChemin" << "" << "Entrez ici le chemin du lecteur audio" << true;
    QTest::newRow("Picture1") << "Picture1" << "" << "Parcourir" << true;
    QTest::newRow("CommandAjouter") << "CommandAjouter" << "Ajouter" << "Ajoute/modifie le lecteur audio" << false;
    QTest::newRow("CommandSupprimer") << "CommandSupprimer" << "Supprimer" << "Supprime le lecteur audio sélectionné"
                                      << false;
    QTest::newRow("CommandOK") << "CommandOK" << "Fermer" << "Revient à l'écran principal" << true;
  }
  void controlsHaveTheirCaptionsAndTooltips() {
    QFETCH(QString, nom);
    QFETCH(QString, legende);
    QFETCH(QString, bulle);
    QFETCH(bool, actif);
    // Built without being shown, since the constructor alone sets what is checked here.
    FrmPlayers f(*etat, *proprietaire);
    auto* controle = f.findChild<QWidget*>(nom);
    QVERIFY2(controle, qPrintable(nom));
    // Stays empty for the list, which has no caption, and so matches its empty legende.
    // QAbstractButton covers Picture1 as well as the push buttons.
    QString texte;
    if (auto* label = qobject_cast<QLabel*>(controle)) texte = label->text();
    else if (auto* bouton = qobject_cast<QAbstractButton*>(controle)) texte = bouton->text();
    else if (auto* boite = qobject_cast<QLineEdit*>(controle)) texte = boite->text();
    QCOMPARE(texte, legende);
    QCOMPARE(controle->toolTip(), bulle);
    QCOMPARE(controle->isEnabled(), actif);
  }

  void modalFixedWindowCentredOnItsOwner() {
    auto f = Ouvrir();
    QCOMPARE(f->objectName(), QString("FrmPlayers"));
    QCOMPARE(f->windowTitle(), QString("Players Audio"));
    QVERIFY(f->isModal());
    QVERIFY(f->CommandAjouter->isDefault());
    QVERIFY(!(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    // Frames are compared, so title bars and borders count. An owner frame at x 100 and 700 wide
    // with a window frame 500 wide gives 100 + (700 - 500) / 2 = 200.
    const QRect autour = proprietaire->frameGeometry();
    QCOMPARE(f->frameGeometry().topLeft(), QPoint(autour.left() + (autour.width() - f->frameGeometry().width()) / 2,
                                                  autour.top() + (autour.height() - f->frameGeometry().height()) / 2));
  }

  void listShowsThePlayersSortedEachRowItsEntry() {
    DeuxNomsPareils();
    FrmPlayers f(*etat, *proprietaire);
    QCOMPARE(Lignes(f.ListPlayers), (QStringList{"Mpv", "Vlc", "Vlc"}));
    QCOMPARE(f.ListPlayers->currentRow(), -1);
    QList<int> index;
    for (int i = 0; i < 3; ++i) index << FrmPlayers::IndexLigne(*f.ListPlayers, i);
    // "Mpv", entry 2, sorts first. The two "Vlc" are equal by name, so the order they were added
    // in decides and 1 comes before 3.
    QCOMPARE(index, (QList<int>{2, 1, 3}));
  }

  void addButtonFollowsBothBoxes_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("actif");
    // The path "vlc" need not name a file: the button looks only for text that is more than
    // blanks, and the file is checked when the button is clicked.
    QTest::newRow("both") << "Vlc" << "vlc" << true;
    QTest::newRow("name only") << "Vlc" << "" << false;
    QTest::newRow("path only") << "" << "vlc" << false;
    QTest::newRow("blank name") << "   " << "vlc" << false;
    QTest::newRow("blank path") << "Vlc" << "  " << false;
  }
  void addButtonFollowsBothBoxes() {
    QFETCH(QString, nom);
    QFETCH(QString, chemin);
    QFETCH(bool, actif);
    auto f = Ouvrir();
    QTest::keyClicks(f->TextNom, nom);
    QTest::keyClicks(f->TextChemin, chemin);
    QCOMPARE(f->CommandAjouter->isEnabled(), actif);
    // Emptying one box is enough to turn the button off, whatever the other holds.
    f->TextNom->clear();
    QVERIFY(!f->CommandAjouter->isEnabled());
  }

  // A native path of this system holds every character but the control ones: typed or
  // pasted, the path box loses those alone.
  void pathBoxLosesOnlyControlCharacters_data() {
    QTest::addColumn<bool>("colle");
    QTest::addColumn<QString>("entre");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("typed path") << false << "/usr/bin/mpv" << "/usr/bin/mpv";
    QTest::newRow("typed odd names") << false << "/opt/a\\b:c*d?e<f>g|h\"i j/k" << "/opt/a\\b:c*d?e<f>g|h\"i j/k";
    QTest::newRow("pasted path") << true << "/opt/mon lecteur/bin/joue:r?" << "/opt/mon lecteur/bin/joue:r?";
    // The explicit length of 13 bytes keeps the NUL inside the text; without it the conversion
    // would stop there and the case would paste only "/usr/bin/m".
    QTest::newRow("pasted NUL") << true << QString::fromUtf8("/usr/bin/m\0pv", 13) << "/usr/bin/mpv";
    // The literal is cut after \x1b because a hexadecimal escape takes in the hexadecimal digits
    // that follow, here the "c" and "a" of "cal".
    QTest::newRow("pasted controls") << true << "\t/usr/lo\x1b" "cal/bin/vlc\r\n" << "/usr/local/bin/vlc";
  }
  void pathBoxLosesOnlyControlCharacters() {
    QFETCH(bool, colle);
    QFETCH(QString, entre);
    QFETCH(QString, attendu);
    auto f = Ouvrir();
    if (colle) {
      QApplication::clipboard()->setText(entre);
      QTest::keyClick(f->TextChemin, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(f->TextChemin, entre);
    }
    QCOMPARE(f->TextChemin->text(), attendu);
    // Dropping characters shortens the text, so the cursor has to end after the last one kept for
    // further typing to continue the path.
    QCOMPARE(f->TextChemin->cursorPosition(), attendu.size());
  }

  void nameBoxLosesOnlyControlCharacters() {
    auto f = Ouvrir();
    QApplication::clipboard()->setText("Mon: \"lecteur\"\n");
    QTest::keyClick(f->TextNom, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f->TextNom->text(), QString("Mon: \"lecteur\""));
  }

  void clickedRowFillsTheBoxesWithItsOwnPlayer() {
    DeuxNomsPareils();
    auto f = Ouvrir();
    // Entries 1 and 3 share a name and only the path tells them apart. A lookup by name would find
    // entry 1 and give a instead of b + "2".
    Cliquer(*f, Ligne(*f, 3));
    QCOMPARE(f->TextNom->text(), QString("Vlc"));
    QCOMPARE(f->TextChemin->text(), b + "2");
    QVERIFY(f->CommandSupprimer->isEnabled());
    // Entry 1 is on row 1, so the Down key below moves to row 2, which holds entry 3.
    Cliquer(*f, Ligne(*f, 1));
    QCOMPARE(f->TextChemin->text(), a);
    // The arrow keys choose as clicks do.
    QTest::keyClick(f->ListPlayers, Qt::Key_Down);
    QCOMPARE(FrmPlayers::IndexLigne(*f->ListPlayers, f->ListPlayers->currentRow()), 3);
    QCOMPARE(f->TextChemin->text(), b + "2");
  }

  // A list given the focus makes its first row current without selecting it.
  void theFocusOnTheListChoosesNothing() {
    DeuxNomsPareils();
    // Entry 3 is current while the first row holds entry 2, so choosing the row that merely has
    // the focus would show as a change of player.
    ChoisirPlayer(*etat, 3);
    auto f = Ouvrir();
    QVERIFY(f->TextNom->hasFocus());
    f->ListPlayers->setFocus(Qt::TabFocusReason);
    QVERIFY(f->ListPlayers->hasFocus());
    QVERIFY(f->TextNom->text().isEmpty());
    QVERIFY(!f->CommandSupprimer->isEnabled());
    f->CommandOK->click();
    QCOMPARE(etat->PlayerCourant, int16_t(3));
    QCOMPARE(etat->CheminPlayerCourant, b + "2");
  }

  void addingEmptiesTheBoxesAndRefillsTheList() {
    auto f = Ouvrir();
    QSignalSpy change(f.get(), &FrmPlayers::PlayerCourantChange);
    // The blanks and the small letter are there on purpose: the name must be stored as "Mpv",
    // trimmed and with a capital.
    QTest::keyClicks(f->TextNom, "  mpv ");
    f->TextChemin->setText(b);
    f->TextChemin->setFocus();
    // Enter presses the default button.
    QTest::keyClick(f->TextChemin, Qt::Key_Return);
    QCOMPARE(Lignes(f->ListPlayers), QStringList{"Mpv"});
    QCOMPARE(etat->NbPlayers, int16_t(1));
    // The player just added is current at once, and the name and path of the current player follow
    // it.
    QCOMPARE(etat->PlayerCourant, int16_t(1));
    QCOMPARE(etat->NomPlayerCourant, QString("Mpv"));
    QCOMPARE(etat->CheminPlayerCourant, b);
    QVERIFY(f->TextNom->text().isEmpty());
    QVERIFY(f->TextChemin->text().isEmpty());
    QVERIFY(f->TextNom->hasFocus());
    QVERIFY(!f->CommandAjouter->isEnabled());
    // A single signal covers the whole add, although it changes the number, the name and the path.
    QCOMPARE(change.count(), 1);
  }

  void refusedAddsShowTheirBox_data() {
    QTest::addColumn<int>("nombre");
    // "b" stands for the runnable file b; another value is a name inside the program directory. An
    // empty focus column means that the focus is not checked.
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("boite");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("focus");
    QTest::newRow("missing file") << 2 << "absent"
                                  << "Fichier incorrect | Le nom de fichier du lecteur n'est pas valide !"
                                  << int(QMessageBox::NoIcon) << "TextChemin";
    // The file is a valid one here, so that the limit is what refuses the add.
    QTest::newRow("a 201st player") << 200 << "b"
                                    << "Players Audio | Vous ne pouvez pas gérer plus de 200 lecteurs audio."
                                    << int(QMessageBox::Information) << "";
  }
  void refusedAddsShowTheirBox() {
    QFETCH(int, nombre);
    QFETCH(QString, chemin);
    QFETCH(QString, boite);
    QFETCH(int, icone);
    QFETCH(QString, focus);
    etat->NbPlayers = int16_t(nombre);
    // These paths need not exist, because the list shows names without checking the files.
    for (int i = 1; i <= nombre; ++i) etat->Players[i] = {QString("P%1").arg(i), QString("/p%1").arg(i)};
    auto f = Ouvrir();
    QSignalSpy change(f.get(), &FrmPlayers::PlayerCourantChange);
    f->TextNom->setText("Nouveau");
    f->TextChemin->setText(chemin == "b" ? b : dossier->Chemin() + chemin);
    // Read back from the box, so that the comparison after the refusal is with what the box really
    // held.
    const QString saisi = f->TextChemin->text();
    // Has to exist before the click, during which the message box appears.
    BoiteAttendue vue;
    f->CommandAjouter->click();
    QCOMPARE(vue.Texte, boite);
    QCOMPARE(int(vue.Icone), icone);
    QCOMPARE(etat->NbPlayers, int16_t(nombre));
    QCOMPARE(f->ListPlayers->count(), nombre);
    QCOMPARE(f->TextNom->text(), QString("Nouveau"));
    QCOMPARE(f->TextChemin->text(), saisi);
    // focusWidget() tells which child of the window has its focus even if the window is not
    // active, as may happen just after a message box.
    if (!focus.isEmpty()) QCOMPARE(f->focusWidget()->objectName(), focus);
    QCOMPARE(change.count(), 0);
  }

  void removingTheSelectedPlayer() {
    DeuxNomsPareils();
    auto f = Ouvrir();
    QSignalSpy change(f.get(), &FrmPlayers::PlayerCourantChange);
    // Removing entry 1 moves the others down: "Mpv" goes from 2 to 1 and the remaining "Vlc" from
    // 3 to 2, where its path is then looked for.
    Cliquer(*f, Ligne(*f, 1));
    f->CommandSupprimer->click();
    QCOMPARE(Lignes(f->ListPlayers), (QStringList{"Mpv", "Vlc"}));
    QCOMPARE(etat->Players[2][1], b + "2");
    // The current player keeps being "Mpv", one place lower.
    QCOMPARE(etat->PlayerCourant, int16_t(1));
    QCOMPARE(etat->CheminPlayerCourant, b);
    QVERIFY(f->TextNom->text().isEmpty());
    QVERIFY(f->TextChemin->text().isEmpty());
    QVERIFY(f->TextNom->hasFocus());
    QCOMPARE(change.count(), 1);
    // Boxes naming no player: they are emptied and nothing else happens.
    f->TextNom->setText("Autre");
    f->TextChemin->setText(a);
    f->CommandSupprimer->click();
    QCOMPARE(etat->NbPlayers, int16_t(2));
    QVERIFY(f->TextNom->text().isEmpty());
    // Still the one signal of the first removal, since the second click removed nothing.
    QCOMPARE(change.count(), 1);
  }

  // Fermer and Escape choose the selected player; the close box chooses nothing.
  void leavingTheWindow_data() {
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<bool>("selection");
    // The entry expected to be current afterwards. DeuxNomsPareils() starts with 2 and the row
    // clicked is that of entry 3, so 2 means that nothing was chosen.
    QTest::addColumn<int>("courant");
    QTest::newRow("Fermer with a row") << "Fermer" << true << 3;
    QTest::newRow("Fermer without a row") << "Fermer" << false << 2;
    QTest::newRow("Escape with a row") << "Echap" << true << 3;
    QTest::newRow("close box with a row") << "fermeture" << true << 2;
  }
  void leavingTheWindow() {
    QFETCH(QString, sortie);
    QFETCH(bool, selection);
    QFETCH(int, courant);
    DeuxNomsPareils();
    auto f = Ouvrir();
    if (selection) Cliquer(*f, Ligne(*f, 3));
    // Escape is sent to the list, which leaves it to the dialog; reject() then clicks CommandOK.
    if (sortie == "Fermer") f->CommandOK->click();
    else if (sortie == "Echap") QTest::keyClick(f->ListPlayers, Qt::Key_Escape);
    else QVERIFY(f->close());
    QVERIFY(!f->isVisible());
    QCOMPARE(etat->PlayerCourant, int16_t(courant));
    // The path and the name must follow the index, as the main window shows and starts the player
    // from them.
    QCOMPARE(etat->CheminPlayerCourant, courant == 3 ? b + "2" : b);
    QCOMPARE(etat->NomPlayerCourant, courant == 3 ? QString("Vlc") : QString("Mpv"));
  }

  void browseButtonOpensTheFileDialog_data() {
    QTest::addColumn<bool>("choisi");
    QTest::newRow("a file chosen") << true;
    QTest::newRow("cancelled") << false;
  }
  void browseButtonOpensTheFileDialog() {
    QFETCH(bool, choisi);
    // With the folder "joueurs" made by init(), the directory holds one item of each kind to tell
    // apart: a folder, a runnable file and a plain one.
    const QString texte = dossier->CreerFichier("notes.txt", "x");
    Executable(*dossier, "lecteur");
    auto f = Ouvrir();
    f->TextChemin->setText("avant");
    QString titre, repertoire;
    QStringList filtres, executables, tous;
    // Starts as true so that the check below fails if the queued function never ran.
    bool natif = true;
    // The click on Picture1 returns only once the dialog is closed, so this function is queued
    // beforehand and runs inside the dialog's event loop. It records values and leaves the
    // comparisons for later: a failed check here would return from this function alone and leave
    // the dialog open.
    QTimer::singleShot(0, [&] {
      auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialogue) qFatal("no file dialog open");
      titre = dialogue->windowTitle();
      // absolutePath() has no final slash, while CheminAppli is compared with one.
      repertoire = dialogue->directory().absolutePath() + "/";
      filtres = dialogue->nameFilters();
      natif = !dialogue->testOption(QFileDialog::DontUseNativeDialog);
      // The executable filter: the folder shows its sub-folder and its runnable files only;
      // every file once the other filter is chosen.
      auto* modele = dialogue->findChild<QFileSystemModel*>();
      QAbstractProxyModel* filtre = dialogue->proxyModel();
      const QModelIndex source = modele->index(dialogue->directory().absolutePath());
      // Lists the names the user sees, which are the rows of the proxy and not those of the model,
      // so the folder's index is mapped first. Sorting frees the comparison from the dialog's own
      // order.
      auto noms = [&] {
        QStringList vus;
        const QModelIndex dossierVu = filtre->mapFromSource(source);
        for (int i = 0; i < filtre->rowCount(dossierVu); ++i) vus << filtre->index(i, 0, dossierVu).data().toString();
        vus.sort();
        return vus;
      };
      // The file system model reads a folder in the background, so its rows come later. If three
      // have not arrived after 5 seconds both lists stay empty and the comparisons fail, but the
      // dialog is still closed.
      if (QTest::qWaitFor([&] { return modele->rowCount(source) >= 3; }, 5000)) {
        executables = noms();
        // Moves to the second filter as a user would, which emits filterSelected and turns the
        // proxy off.
        QTest::keyClick(dialogue->findChild<QComboBox*>("fileTypeCombo"), Qt::Key_Down);
        tous = noms();
      }
      if (choisi) {
        // The name typed in the dialog, as the user would.
        dialogue->findChild<QLineEdit*>("fileNameEdit")->setText(a);
        // accept() is protected in QFileDialog and public in QDialog. It is virtual, so the file
        // dialog's own version still runs through the cast.
        static_cast<QDialog*>(dialogue)->accept();
      } else {
        dialogue->reject();
      }
    });
    QTest::mouseClick(f->Picture1, Qt::LeftButton);
    QCOMPARE(titre, QString("Nom du fichier à utiliser pour la lecture des morceaux"));
    QCOMPARE(repertoire, etat->CheminAppli);
    QCOMPARE(filtres, (QStringList{"Exécutable", "Tous les fichiers (*)"}));
    QVERIFY(!natif);
    // The folder stays beside the runnable file under the first filter, and notes.txt appears only
    // under the second.
    QCOMPARE(executables, (QStringList{"joueurs", "lecteur"}));
    QCOMPARE(tous, (QStringList{"joueurs", "lecteur", QFileInfo(texte).fileName()}));
    // Cancelling must leave the earlier text in place instead of emptying the box.
    QCOMPARE(f->TextChemin->text(), choisi ? a : QString("avant"));
  }
};

QTEST_MAIN(TestFrmPlayers)
#include "test_frmplayers.moc"
