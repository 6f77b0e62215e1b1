/*
 * Drives the new-CD scan dialog and the message boxes and progress display of UtilisateurFenetre
 * through real Qt events. Before a test function or data row runs, init() builds a program folder
 * with four drives, the shared Etat and a visible main window. The test then loads the dialog with
 * Charger() and checks captions, name filtering, drive choice, closing rules or progress. Modal
 * boxes block their caller, so the answer is queued on a timer before the question is asked.
 * cleanup() takes everything down in reverse order, so no state passes from one row to the next.
 */
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/demarrage.h"
#include "platform/formes/utilisateurfenetre.h"
#include "scan/frmnouveaucd.h"
#include "scan/lecteurslist.h"
#include "scan/listerfichiers.h"
#include "testsupport/dossierprogramme.h"

namespace {

// Tries the caption-bearing classes in turn and gives an empty string for the rest, which is why
// the rows for the drive list and the progress bar expect an empty caption.
QString Legende(const QWidget* controle) {
  if (auto* cadre = qobject_cast<const QGroupBox*>(controle)) return cadre->title();
  if (auto* label = qobject_cast<const QLabel*>(controle)) return label->text();
  if (auto* bouton = qobject_cast<const QPushButton*>(controle)) return bouton->text();
  if (auto* texte = qobject_cast<const QLineEdit*>(controle)) return texte->text();
  return {};
}

// Types each character as a key carrying its text (QTest's key clicks know ASCII only).
void Taper(QWidget* controle, const QString& texte) {
  // Goes straight to the control with sendEvent, which returns once the key is handled, so the
  // event can live on the stack. The key code is 0: the control has only the text to go by.
  for (QChar c : texte) {
    QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(controle, &appui);
  }
}

// Reads the item texts in list order, so that a whole drive list can be compared in one QCOMPARE.
QStringList Lignes(const QComboBox* liste) {
  QStringList lignes;
  for (int i = 0; i < liste->count(); ++i) lignes << liste->itemText(i);
  return lignes;
}

// What a message box showed, and the button pressed to answer it.
struct BoiteVue {
  QMessageBox::Icon Icone = QMessageBox::NoIcon;
  QString Titre, Texte;
  QMessageBox::StandardButtons Boutons;
  QMessageBox::StandardButton Defaut = QMessageBox::NoButton;
};

// Answers the next message box with `bouton` once it is open.
void RepondreBoite(BoiteVue& vue, QMessageBox::StandardButton bouton) {
  // Must be called before the code that opens the box: the timer fires inside the box's own event
  // loop, while the caller is still blocked. `vue` is captured by reference and has to outlive
  // that moment.
  QTimer::singleShot(0, [&vue, bouton] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Aborts the run, because a box opening after this timer is spent would wait for ever with
    // nobody to press its buttons.
    if (!boite) qFatal("no message box open");
    vue.Icone = boite->icon();
    vue.Titre = boite->windowTitle();
    vue.Texte = boite->text();
    vue.Boutons = boite->standardButtons();
    // Turns the default button back into its enum value, which the data rows can state as a
    // number.
    vue.Defaut = boite->standardButton(boite->defaultButton());
    // The click ends the box, so the fields are copied first. `bouton` must be one of the box's
    // standard buttons, since button() gives null for others.
    boite->button(bouton)->click();
  });
}

}  // namespace

// Qt Test runs the private slots as tests, except init() and cleanup(), which surround each run,
// and those ending in _data, which supply the rows for the slot of the same name.
class TestFrmNouveauCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // The dialog works on this same object: tests set NouveauCDOuvert here and see the dialog put it
  // back to 0.
  std::unique_ptr<Etat> etat;
  std::unique_ptr<QWidget> principale;
  std::unique_ptr<FrmNouveauCD> fenetre;

  // Replaces the loaded dialog. The old one is destroyed by the assignment, so a reference kept
  // from an earlier call is dead afterwards, as `f` is at the end of rescanCaptions().
  FrmNouveauCD& Charger() {
    fenetre = std::make_unique<FrmNouveauCD>(*etat, *principale);
    return *fenetre;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // The letters are out of alphabetical order (C, D, G, E) so that
    // driveListShowsTheDrivesInOrder() can tell the given order from a sorted one.
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('C', "fixe"), dossier->LecteurDansDossier('D', "cdrom"),
                             dossier->LecteurDansDossier('G', "reseau"), dossier->LecteurDansDossier('E', "amovible")});
    etat = std::make_unique<Etat>();
    // The path has to be set before the next line, which builds the drive service from it.
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    principale = std::make_unique<QWidget>();
    // A position away from the screen corner makes centring on this window differ from centring on
    // the screen or staying at 0,0. Showing it also creates the native handle that the transient
    // parent check needs.
    principale->setGeometry(100, 80, 800, 600);
    principale->show();
  }
  void cleanup() {
    // The dialog goes first, as it was built on references to both the main window and Etat.
    fenetre.reset();
    principale.reset();
    etat.reset();
    dossier.reset();
  }

  // An empty `legende` means either a control without text or a class for which Legende() has no
  // case; an empty `bulle` means that no tooltip may be set.
  void controlsHaveTheirCaptionsAndTooltips_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QString>("bulle");
    QTest::newRow("FrameNom") << "FrameNom" << "QGroupBox" << "Nom du CD" << "";
    QTest::newRow("LabelNouveauNom") << "LabelNouveauNom" << "QLabel"
                                     << "Donnez un nom à la liste de morceaux du lecteur source" << "";
    QTest::newRow("TextNouveau") << "TextNouveau" << "QLineEdit" << ""
                                 << "Entrez ici le nom du CD à afficher sous Tunevault Audio";
    QTest::newRow("FrameNouveauDrive") << "FrameNouveauDrive" << "QGroupBox" << "Source" << "";
    QTest::newRow("LabelNouveauDrive")
        << "LabelNouveauDrive" << "QLabel"
        << "Sélectionnez le lecteur de votre choix (et insérez-y un CD si le lecteur est de type CD ROM)" << "";
    QTest::newRow("DriveNouveau") << "DriveNouveau" << "ListeLecteurs" << ""
                                  << "Lecteur source contenant les fichiers à mémoriser";
    QTest::newRow("Label1") << "Label1" << "QLabel"
                            << "Tunevault Audio va scanner votre lecteur source et faire une liste de tous les "
                               "fichiers musicaux s'y trouvant (.MP3, .XM,...)."
                            << "";
    QTest::newRow("LabelPatientez") << "LabelPatientez" << "QLabel"
                                    << "Lecture en cours. Patientez quelques instants..." << "";
    QTest::newRow("BarreProgression") << "BarreProgression" << "QProgressBar" << "" << "";
    QTest::newRow("CommandNouveauOK") << "CommandNouveauOK" << "QPushButton" << "OK" << "Démarrer le scan du CD";
    QTest::newRow("CommandNouveauAnnuler") << "CommandNouveauAnnuler" << "QPushButton" << "Annuler"
                                           << "Revient à l'écran principal";
  }
  void controlsHaveTheirCaptionsAndTooltips() {
    QFETCH(QString, nom);
    QFETCH(QString, classe);
    QFETCH(QString, legende);
    QFETCH(QString, bulle);
    FrmNouveauCD& f = Charger();
    auto* controle = f.findChild<QWidget*>(nom);
    // A failed check returns from the test, so the lines below never use a null control.
    QVERIFY2(controle, qPrintable(nom));
    // Compares by class name through the meta-object, so a derived class passes too.
    QVERIFY(controle->inherits(qPrintable(classe)));
    QCOMPARE(Legende(controle), legende);
    QCOMPARE(controle->toolTip(), bulle);
  }

  void loadsAsAFixedDialogCentredOnTheMainWindow() {
    FrmNouveauCD& f = Charger();
    QCOMPARE(f.windowTitle(), QString("Nouveau CD musical"));
    QVERIFY(!(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    const QRect autour = principale->frameGeometry();
    // Half the spare room goes on each side. Without window borders, a 400 by 300 dialog over the
    // 800 by 600 main window at 100,80 would sit at 100 + 200 = 300 and 80 + 150 = 230.
    QCOMPARE(f.frameGeometry().topLeft(), QPoint(autour.left() + (autour.width() - f.frameGeometry().width()) / 2,
                                                 autour.top() + (autour.height() - f.frameGeometry().height()) / 2));
    // The dialog has not been shown yet, so isVisible() would be false for all its controls;
    // isHidden() tells which ones were hidden on purpose.
    QVERIFY(f.LabelPatientez->isHidden());
    QVERIFY(f.BarreProgression->isHidden());
    QVERIFY(f.CommandNouveauOK->isDefault());
    QVERIFY(!f.CommandNouveauOK->isEnabled());
    // Nothing has called show() on the dialog, so loading alone must already have created its
    // native window and tied it to the main one.
    QCOMPARE(f.windowHandle()->transientParent(), principale->windowHandle());
  }

  void keyFilterDropsRefusedCharacters_data() {
    QTest::addColumn<bool>("colle");
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("typed") << false << "a\\b/c:d*e?f<g>h|i\"j k" << "abcdefghij k";
    QTest::newRow("pasted") << true << "a\\b/c:d*e?f<g>h|i\"j k" << "abcdefghij k";
    // Line breaks and tabs vanish without leaving a space, so the words close up.
    QTest::newRow("pasted line breaks") << true << "Best\r\nof\t2024" << "Bestof2024";
    // The apostrophe is allowed; only the double quote is refused.
    QTest::newRow("typed accents and quote") << false << "Été 'live'" << "Été 'live'";
  }
  void keyFilterDropsRefusedCharacters() {
    QFETCH(bool, colle);
    QFETCH(QString, entree);
    QFETCH(QString, attendu);
    FrmNouveauCD& f = Charger();
    // insert() sends no key events, so this path shows that the filter also covers text arriving
    // in one piece.
    if (colle) f.TextNouveau->insert(entree);
    else Taper(f.TextNouveau, entree);
    QCOMPARE(f.TextNouveau->text(), attendu);
  }

  void nameHoldsAtMost49Characters_data() {
    QTest::addColumn<bool>("colle");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
  }
  void nameHoldsAtMost49Characters() {
    QFETCH(bool, colle);
    FrmNouveauCD& f = Charger();
    const QString long60 = QString(60, QLatin1Char('x'));
    if (colle) f.TextNouveau->insert(long60);
    else Taper(f.TextNouveau, long60);
    // Of 60 characters the first 49 stay and the last 11 are lost; a paste that is too long is
    // cut, not refused whole.
    QCOMPARE(f.TextNouveau->text(), QString(49, QLatin1Char('x')));
  }

  void okIsEnabledOnlyForANonBlankName_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("actif");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("spaces") << "    " << false;
    // All three characters are filtered out, so the field is still empty and OK stays disabled.
    QTest::newRow("refused only") << "/:*" << false;
    QTest::newRow("name with spaces") << "  Rock  " << true;
    QTest::newRow("one letter") << "x" << true;
  }
  void okIsEnabledOnlyForANonBlankName() {
    QFETCH(QString, nom);
    QFETCH(bool, actif);
    FrmNouveauCD& f = Charger();
    Taper(f.TextNouveau, nom);
    QCOMPARE(f.CommandNouveauOK->isEnabled(), actif);
    // And back when the text is emptied again.
    f.TextNouveau->clear();
    // clear() involves no key, so the button has to follow the text itself and not the typing.
    QVERIFY(!f.CommandNouveauOK->isEnabled());
  }

  void driveListShowsTheDrivesInOrder() {
    FrmNouveauCD& f = Charger();
    QCOMPARE(Lignes(f.DriveNouveau), QStringList({"c:", "d:", "g:", "e:"}));
    QCOMPARE(f.DriveNouveau->currentIndex(), 0);
    // The search ignores case: the list shows "d:" and the caller asks for "D:". LecteurChoisi()
    // answers in capitals.
    QVERIFY(f.DriveNouveau->ChoisirLecteur("D:"));
    QCOMPARE(f.DriveNouveau->LecteurChoisi(), QString("D:"));
    // Only the letter counts in the search, so a name remembered with an old volume label still
    // finds its drive.
    QVERIFY(f.DriveNouveau->ChoisirLecteur("e: [ANCIEN]"));
    QCOMPARE(f.DriveNouveau->currentText(), QString("e:"));
    // An unknown drive gives false and leaves the earlier choice, E, in place.
    QVERIFY(!f.DriveNouveau->ChoisirLecteur("Z:"));
    QCOMPARE(f.DriveNouveau->LecteurChoisi(), QString("E:"));
  }

  void driveTextsAreThoseOfAWindowsDriveList_data() {
    QTest::addColumn<QChar>("lettre");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("choisi");
    QTest::newRow("fixed with label") << QChar('C') << int(LecteurFixe) << "Systeme" << "c: [Systeme]" << "C: [SYSTEME]";
    QTest::newRow("fixed without label") << QChar('F') << int(LecteurFixe) << "" << "f:" << "F:";
    // A CD-ROM shows its letter alone even when a disc label is known, unlike fixed and removable
    // drives.
    QTest::newRow("CD-ROM with label") << QChar('D') << int(LecteurCdrom) << "ALBUM_2" << "d:" << "D:";
    // LecteurChoisi() puts the whole text in capitals, label and accents included: "e: [clé]"
    // becomes "E: [CLÉ]".
    QTest::newRow("removable with label") << QChar('E') << int(LecteurAmovible) << "clé" << "e: [clé]" << "E: [CLÉ]";
  }
  void driveTextsAreThoseOfAWindowsDriveList() {
    QFETCH(QChar, lettre);
    QFETCH(int, type);
    QFETCH(QString, volume);
    QFETCH(QString, texte);
    QFETCH(QString, choisi);
    Lecteur lecteur;
    lecteur.Lettre = lettre;
    lecteur.Type = type;
    lecteur.NomVolume = volume;
    QCOMPARE(TexteLecteur(lecteur), texte);
    ListeLecteurs liste;
    // "a:" takes the first place, so the choice has to move to the second item and cannot succeed
    // by staying at index 0.
    liste.addItems({"a:", texte});
    QVERIFY(liste.ChoisirLecteur(QString(lettre) + ":"));
    QCOMPARE(liste.LecteurChoisi(), choisi);
  }

  void cancelAndEscapeUnloadTheWindow_data() {
    QTest::addColumn<bool>("echap");
    QTest::newRow("Annuler") << false;
    QTest::newRow("Escape") << true;
  }
  void cancelAndEscapeUnloadTheWindow() {
    QFETCH(bool, echap);
    FrmNouveauCD& f = Charger();
    // Set by hand, so that the 0 checked below can only come from unloading the dialog.
    etat->NouveauCDOuvert = 1;
    QSignalSpy dechargee(&f, &FrmNouveauCD::Dechargee);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Escape is sent to the name field, where the focus would be, and has to reach the dialog from
    // there.
    if (echap) QTest::keyClick(f.TextNouveau, Qt::Key_Escape);
    else QTest::mouseClick(f.CommandNouveauAnnuler, Qt::LeftButton);
    // Exactly one signal: closing and hiding must not each report an unload.
    QCOMPARE(dechargee.count(), 1);
    QCOMPARE(etat->NouveauCDOuvert, 0);
    QVERIFY(!f.isVisible());
  }

  void busyWindowHidesItsButtonsAndStaysOpen() {
    FrmNouveauCD& f = Charger();
    etat->NouveauCDOuvert = 1;
    QSignalSpy dechargee(&f, &FrmNouveauCD::Dechargee);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.Occuper(true);
    QVERIFY(f.CommandNouveauOK->isHidden() && f.CommandNouveauAnnuler->isHidden());
    // close() returns false when the window refuses the request. Escape, sent next, must be
    // refused as well, with no signal and the open flag still 1.
    QVERIFY(!f.close());
    QTest::keyClick(f.TextNouveau, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    QCOMPARE(dechargee.count(), 0);
    QCOMPARE(etat->NouveauCDOuvert, 1);
    f.Occuper(false);
    QVERIFY(f.CommandNouveauOK->isVisible());
    // Once Occuper(false) has lifted the refusal, the same request goes through and reports its
    // single unload.
    QVERIFY(f.close());
    QCOMPARE(dechargee.count(), 1);
  }

  void rescanCaptions() {
    FrmNouveauCD& f = Charger();
    f.LegendesRescan();
    QCOMPARE(f.windowTitle(), QString("Re-scanner CD musical"));
    QCOMPARE(f.Label1->text(), QString("Tunevault Audio va re-scanner votre lecteur source et mettre à jour la liste "
                                       "de tous les fichiers musicaux s'y trouvant."));
    QCOMPARE(f.LabelNouveauDrive->text(),
             QString("Lecteur à re-scanner. Le CD doit être inséré dans ce lecteur si le support est de type CD"));
    QCOMPARE(f.LabelNouveauNom->text(), QString("Nom du CD à re-scanner. La liste portant ce nom va être mise à jour"));
    // The window grows to its longer captions and stays centred.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // heightForWidth() gives the height the wrapped text needs at the label's present width; a
    // smaller label would cut off its last lines.
    for (QLabel* label : {f.LabelNouveauNom, f.LabelNouveauDrive, f.Label1})
      QVERIFY(label->height() >= label->heightForWidth(label->width()));
    const QRect autour = principale->frameGeometry();
    // The new height enters the sum: a dialog that grew by 40 pixels must have moved up by 20.
    QCOMPARE(f.frameGeometry().top(), autour.top() + (autour.height() - f.frameGeometry().height()) / 2);
    // A window loaded afresh has the new-CD captions again.
    QCOMPARE(Charger().windowTitle(), QString("Nouveau CD musical"));
  }

  void progressShowsTheTextAndTheBarBesideIt() {
    FrmNouveauCD& f = Charger();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    UtilisateurFenetre utilisateur;
    utilisateur.ChoisirProgression(f.LabelPatientez, f.BarreProgression);
    utilisateur.ChoisirFenetresOccupees({&f});
    // A percentage of -1 means that the length of the work is unknown: text only, no bar, and a
    // wait cursor on the busy windows.
    utilisateur.Progression(TexteLecture, -1);
    QVERIFY(f.LabelPatientez->isVisible());
    QCOMPARE(f.LabelPatientez->text(), TexteLecture);
    QVERIFY(f.BarreProgression->isHidden());
    QCOMPARE(f.cursor().shape(), Qt::WaitCursor);
    // With a known percentage the bar appears and the cursor goes back to the arrow.
    utilisateur.Progression("Analyse des morceaux en cours... 42%", 42);
    QCOMPARE(f.LabelPatientez->text(), QString("Analyse des morceaux en cours... 42%"));
    QVERIFY(f.BarreProgression->isVisible());
    QCOMPARE(f.BarreProgression->value(), 42);
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
    // Brings the wait cursor back first, so that the arrow checked at the end is the work of
    // Terminer().
    utilisateur.Progression(TexteLecture, -1);
    utilisateur.Terminer();
    QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
  }

  // Progress lets the pending events run: a timer due meanwhile fires inside the call.
  void progressLetsEventsRun() {
    UtilisateurFenetre utilisateur;
    bool tire = false;
    QTimer::singleShot(0, [&] { tire = true; });
    // No label, bar or window has been chosen here, so the call must also manage without them.
    utilisateur.Progression("x", -1);
    QVERIFY(tire);
  }

  void questionsAndErrorsUseTheirBoxes_data() {
    QTest::addColumn<int>("sorte");  // 0 warning, 1 confirmation, 2 error
    QTest::addColumn<int>("bouton");
    QTest::addColumn<bool>("reponse");
    QTest::addColumn<int>("icone");
    QTest::addColumn<int>("boutons");
    QTest::addColumn<int>("defaut");
    // Flags and enums travel through the table as plain int and are cast back where they are used.
    const int ouiNon = QMessageBox::Yes | QMessageBox::No;
    const int reessayer = QMessageBox::Retry | QMessageBox::Cancel;
    QTest::newRow("warning Yes") << 0 << int(QMessageBox::Yes) << true << int(QMessageBox::Warning) << ouiNon
                                 << int(QMessageBox::Yes);
    QTest::newRow("warning No") << 0 << int(QMessageBox::No) << false << int(QMessageBox::Warning) << ouiNon
                                << int(QMessageBox::Yes);
    // A confirmation starts on No, so a hasty Enter does not confirm, whereas a warning starts on
    // Yes.
    QTest::newRow("confirmation Yes") << 1 << int(QMessageBox::Yes) << true << int(QMessageBox::Question) << ouiNon
                                      << int(QMessageBox::No);
    QTest::newRow("confirmation No") << 1 << int(QMessageBox::No) << false << int(QMessageBox::Question) << ouiNon
                                     << int(QMessageBox::No);
    // The error box carries the Warning icon too; its buttons and its default, Retry, set it
    // apart.
    QTest::newRow("error Retry") << 2 << int(QMessageBox::Retry) << true << int(QMessageBox::Warning) << reessayer
                                 << int(QMessageBox::Retry);
    QTest::newRow("error Cancel") << 2 << int(QMessageBox::Cancel) << false << int(QMessageBox::Warning) << reessayer
                                  << int(QMessageBox::Retry);
  }
  void questionsAndErrorsUseTheirBoxes() {
    QFETCH(int, sorte);
    QFETCH(int, bouton);
    QFETCH(bool, reponse);
    QFETCH(int, icone);
    QFETCH(int, boutons);
    QFETCH(int, defaut);
    UtilisateurFenetre utilisateur;
    BoiteVue vue;
    // Queued before the question, because the call below returns only after the box has been
    // answered.
    RepondreBoite(vue, QMessageBox::StandardButton(bouton));
    const QString texte = "Ce nom de CD existe déjà.\r\nVoulez-vous le remplacer ?";
    // `sorte` 2 goes to ErreurReessayer(), 0 and 1 to Question(). Yes and Retry must come back as
    // true, No and Cancel as false.
    const bool obtenu =
        sorte == 2 ? utilisateur.ErreurReessayer(texte, "Erreur !")
                   : utilisateur.Question(texte, "Attention !",
                                          sorte == 0 ? Utilisateur::SorteQuestion::Avertissement
                                                     : Utilisateur::SorteQuestion::Confirmation);
    QCOMPARE(obtenu, reponse);
    QCOMPARE(int(vue.Icone), icone);
    QCOMPARE(int(vue.Boutons), boutons);
    QCOMPARE(int(vue.Defaut), defaut);
    QCOMPARE(vue.Titre, QString(sorte == 2 ? "Erreur !" : "Attention !"));
    // The text holds a line break written as \r\n, which must reach the box unchanged.
    QCOMPARE(vue.Texte, texte);
  }
};

// Creates the application object the widgets need and runs the slots. The .moc include below is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmNouveauCD)
#include "test_frmnouveaucd.moc"
