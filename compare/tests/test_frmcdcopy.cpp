/*
 * Drives the CD copy dialog as a user would, against temporary folders that stand for drives, and
 * checks what it shows and what it writes to the shared state. init() rebuilds the folders, the
 * state and a main window before each case; a test then adjusts the state, opens the dialog, acts
 * on its controls and compares the state with what is expected. The dialog reads the state when it
 * is filled, so values have to be set before that. Error boxes get their answers from a scripted
 * user, whose leftovers cleanup() rejects.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "compare/arbredossiers.h"
#include "compare/frmcdcopy.h"
#include "core/demarrage.h"
#include "lecture/selecteurformatsfenetre.h"
#include "scan/lecteurslist.h"
#include "testsupport/controles.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/etattest.h"
#include "testsupport/utilisateuragissant.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// Names of the direct children only, in the order the tree holds them, so comparing the list also
// checks the sorting.
QStringList Enfants(const QTreeWidgetItem* element) {
  QStringList noms;
  for (int i = 0; i < element->childCount(); ++i) noms << element->child(i)->text(0);
  return noms;
}

// The match is exact, case included, and the first one wins. Null means no such child, or a parent
// whose sub-folders have not been read yet; callers use the result directly, so open the parent
// first.
QTreeWidgetItem* Enfant(QTreeWidgetItem* element, const QString& nom) {
  for (int i = 0; i < element->childCount(); ++i)
    if (element->child(i)->text(0) == nom) return element->child(i);
  return nullptr;
}

// A click on a box or an option, on its indicator: the middle of a wide one is not the button.
void Cliquer(QAbstractButton* bouton) {
  // Six pixels from the left edge falls on the indicator, half the height centres the click on it.
  QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(6, bouton->height() / 2));
}

}  // namespace

// The dialog under test gets references to the state and the main window and a pointer to the
// scripted user. Each test holds its dialog in a local variable, so it is gone before cleanup()
// frees what it refers to.
class TestFrmCDcopy : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<QWidget> principale;
  // Erreurs holds the answers to come (true retries, false cancels), Demandes the text of the
  // boxes shown, and AvantErreur runs while a box is up.
  UtilisateurAgissant utilisateur;
  QString dossierE, dossierF;

  // Shows the dialog without Demander(), which would block until it is closed: the test can then
  // act on the controls line by line. Remplir() copies the state into the controls, so a change
  // made to the state afterwards is not seen.
  std::unique_ptr<FrmCDcopy> Fenetre() {
    auto fenetre = std::make_unique<FrmCDcopy>(*etat, *principale, &utilisateur);
    fenetre->Remplir();
    fenetre->show();
    return fenetre;
  }

 private slots:
  // Qt Test calls this before each test function and again for each of its data rows, so no row
  // inherits the choices of the one before.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // C: holds the program directory; E: a music disk; F: a CD-ROM drive without a disc.
    QString programme = dossier->Chemin();
    // Chemin() ends with a separator, as the path of lecteur_F below relies on; the drive list
    // gets the directory without it.
    programme.chop(1);
    dossierE = dossier->CreerDossier("lecteur_E");
    for (const char* relatif : {"lecteur_E/Musique/Rock/Live", "lecteur_E/Musique/Jazz", "lecteur_E/Autre"})
      dossier->CreerDossier(relatif);
    // A file beside the folders: the tree must list Jazz and Rock without it.
    dossier->CreerFichier("lecteur_E/Musique/piste.mp3", "x");
    // The path is named but the folder is not created, which is what makes F: not ready.
    // retryReadsTheDriveAgain creates it later to stand for a disc being inserted.
    dossierF = dossier->Chemin() + "lecteur_F";
    dossier->EcrireLecteurs({"C: fixe " + programme, dossier->LecteurDansDossier('D', "cdrom"), "E: fixe " + dossierE,
                             "F: cdrom " + dossierF});
    etat = EtatDansDossier(dossier->Chemin());
    FormatsParDefaut(etat->Formats);
    // The first value is the main window's selection, the second the copy's. Format 0 gets {1, 0}
    // and format 1 gets {1, 1}: they differ on even formats, so a dialog reading the wrong one is
    // caught.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i] = {1, uint8_t(i % 2)};
    etat->LecteurCD = "D:";
    etat->LecteurDestination = "E:";
    // Starts as abandoned, so that the 0 expected after OK can only come from the dialog.
    etat->Abandon = 1;
    // A fresh user drops the answers, recorded texts and callback left by the previous case.
    utilisateur = UtilisateurAgissant();
    principale = std::make_unique<QWidget>();
    // A known place and size, away from the screen's corner, for the centring check.
    principale->setGeometry(100, 80, 900, 700);
    principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(principale.get()));
  }
  void cleanup() {
    // An answer still waiting means that fewer error boxes appeared than the test had scripted.
    QVERIFY2(utilisateur.Erreurs.isEmpty(), "an expected error box was not shown");
    principale.reset();
    // The state was made on the program directory, so it goes before the directory does.
    etat.reset();
    dossier.reset();
  }

  void controlsHaveTheirCaptionsAndTooltips_data() {
    // Declares the columns that ControleDuCas reads back: the control's name, its caption, its
    // tooltip. An indexed name such as OptionCopier(3) means one element of an array.
    ColonnesControles();
    QTest::newRow("FrameSource") << "FrameSource" << "Source" << "";
    QTest::newRow("LabelSource") << "LabelSource"
                                 << "Sélectionnez le lecteur de votre choix (et insérez-y un CD si le lecteur est "
                                    "de type CD ROM)"
                                 << "";
    QTest::newRow("DriveSource") << "DriveSource" << "" << "Lecteur source contenant les fichiers à copier";
    QTest::newRow("FrameDestin") << "FrameDestin" << "Destination" << "";
    QTest::newRow("LabelDestin") << "LabelDestin"
                                 << "Sélectionnez le chemin de destination où seront copiés les fichiers musicaux "
                                    "du lecteur source"
                                 << "";
    QTest::newRow("Drivedestin") << "Drivedestin" << ""
                                 << "Lecteur destination où doivent être copiés les fichiers";
    QTest::newRow("DirDestin") << "DirDestin" << "" << "Chemin où doivent être copiés les fichiers";
    QTest::newRow("Frame1") << "Frame1" << "Fichiers à copier" << "";
    QTest::newRow("OptionCopier(0)") << "OptionCopier(0)" << "Copier tous les fichiers musicaux"
                                     << "Ne tient pas compte des fichiers déjà catalogués par Tunevault Audio";
    QTest::newRow("OptionCopier(1)") << "OptionCopier(1)" << "Ignorer les fichiers dont le titre est déjà mémorisé"
                                     << "Les morceaux déjà catalogués par Tunevault Audio sont ignorés";
    QTest::newRow("OptionCopier(2)") << "OptionCopier(2)"
                                     << "Ignorer les fichiers dont le titre et sa taille sont déjà mémorisés"
                                     << "Les morceaux déjà catalogués par Tunevault Audio sont ignorés seulement si "
                                        "leurs tailles sont similaires";
    QTest::newRow("Frame2") << "Frame2" << "Titres en double sur Source" << "";
    QTest::newRow("OptionCopier(3)") << "OptionCopier(3)" << "Copier tous les fichiers"
                                     << "Ne tient pas compte des fichiers présents plusieurs fois sur le CD source";
    QTest::newRow("OptionCopier(4)") << "OptionCopier(4)"
                                     << "Copier une seule fois les fichiers dont le titre est le même"
                                     << "Si plusieurs morceaux portent le même nom sur le CD source, un seul est copié";
    QTest::newRow("OptionCopier(5)") << "OptionCopier(5)"
                                     << "Copier une seule fois les fichiers dont le titre et sa taille sont les mêmes"
                                     << "Si plusieurs morceaux portent le même nom sur le CD source et que leurs "
                                        "tailles sont similaires, un seul est copié";
    QTest::newRow("FrameType") << "FrameType" << "Type de fichiers à copier" << "";
    // A format box's caption is its extension, checked below.
    QTest::newRow("CheckFormat(0)") << "CheckFormat(0)" << ""
                                    << "(Dé)sélectionne ce format audio / clic gauche : ajoute-supprime / Clic droit : "
                                       "un seul-tous";
    QTest::newRow("CheckFormat(9)") << "CheckFormat(9)" << ""
                                    << "(Dé)sélectionne ce format audio / clic gauche : ajoute-supprime / Clic droit : "
                                       "un seul-tous";
    QTest::newRow("CommandExtMoins") << "CommandExtMoins" << "<"
                                     << "Clic gauche : format précédent / Clic droit : premier format";
    QTest::newRow("CommandExtPlus") << "CommandExtPlus" << ">"
                                    << "Clic gauche : format suivant / Clic droit : dernier format";
    QTest::newRow("CheckRepert") << "CheckRepert" << "Ne pas créer les répertoires lors de la copie"
                                 << "Décochée : recréer l'arborescence d'origine lors de la copie / cochée : copier "
                                    "juste les fichiers";
    QTest::newRow("Label1") << "Label1" << "Rechercher" << "";
    QTest::newRow("TextCopy") << "TextCopy" << ""
                              << "Texte à trouver (sur le nom du morceau ou le chemin du fichier) pour que le fichier "
                                 "soit copié";
    QTest::newRow("ComCopierOK") << "ComCopierOK" << "OK" << "Passe à l'étape suivante";
    QTest::newRow("CommandAnnuler") << "CommandAnnuler" << "Annuler" << "Revient à l'écran principal";
  }
  void controlsHaveTheirCaptionsAndTooltips() {
    auto fenetre = Fenetre();
    auto [nom, controle, legende, bulle] = ControleDuCas(*fenetre);
    QVERIFY(controle);
    // "CheckFormat(" is 12 characters long, so position 12 is the index: "CheckFormat(9)" gives 9.
    // A single digit is read, which suits indexes 0 to 9 only.
    if (nom.startsWith("CheckFormat(")) legende = etat->Formats.ExtFormat[nom.mid(12, 1).toInt()];
    QCOMPARE(Legende(controle), legende);
    QCOMPARE(controle->toolTip(), bulle);
    QVERIFY(controle->isVisible());
    // Controls sit inside frames, so their position is converted to the window's coordinates
    // first; the whole rectangle must then fit, not just its corner.
    QVERIFY2(fenetre->rect().contains(QRect(controle->mapTo(fenetre.get(), QPoint()), controle->size())),
             qPrintable(nom));
  }

  void opensModallyAsAFixedDialogCentredOnTheMainWindow() {
    FrmCDcopy fenetre(*etat, *principale, &utilisateur);
    QCOMPARE(fenetre.objectName(), QString("FrmCDcopy"));
    QCOMPARE(fenetre.windowTitle(), QString("Copie de CD musical vers le disque dur"));
    QVERIFY(!(fenetre.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(fenetre.windowFlags() & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    QCOMPARE(fenetre.minimumSize(), fenetre.maximumSize());
    QVERIFY(fenetre.ComCopierOK->isDefault());
    // Stands for a main window scrolled to its eighth format: the dialog shares this offset, must
    // start from 0 and must put 7 back when it closes.
    etat->DecalageFormats = 7;
    // The opposite of what opening must set, so that the 1 seen inside the dialog is its own
    // doing.
    etat->Abandon = 0;
    bool vu = false;
    // Demander() does not return until the dialog closes, so the checks and the closing click are
    // queued beforehand and run inside its event loop.
    QTimer::singleShot(0, &fenetre, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
      QVERIFY(fenetre.isModal());
      // Abandoned is the state from the moment the dialog opens; only OK turns it to 0, so closing
      // it another way needs no extra step.
      QCOMPARE(etat->Abandon.load(), 1);
      // The copy's view of the formats starts at the first.
      QCOMPARE(etat->DecalageFormats, 0);
      QCOMPARE(fenetre.Formats->CheckFormat[0]->text(), etat->Formats.ExtFormat[0]);
      QVERIFY(!fenetre.Formats->CommandExtMoins->isEnabled());
      QVERIFY(fenetre.Formats->CommandExtPlus->isEnabled());
      const QRect autour = principale->frameGeometry();
      const QRect place = fenetre.frameGeometry();
      // One pixel is for rounding, the rest is what the window manager's frame adds. With a frame
      // 4 pixels wider than the content, the centres may differ by 5.
      QVERIFY(qAbs(place.center().x() - autour.center().x()) <= 1 + (place.width() - fenetre.width()));
      QVERIFY(qAbs(place.center().y() - autour.center().y()) <= 1 + (place.height() - fenetre.height()));
      // Reached only if the checks above passed, since a failed one leaves the lambda early. The
      // test verifies it after Demander() returns.
      vu = true;
      QTest::mouseClick(fenetre.CommandAnnuler, Qt::LeftButton);
    });
    QVERIFY(!fenetre.Demander());
    QVERIFY(vu);
    QCOMPARE(etat->DecalageFormats, 7);
    QCOMPARE(etat->Abandon.load(), 1);

    // The same dialog is opened a second time: the 1 left by the cancel must become 0 and the
    // offset must be restored on this way out too.
    QTimer::singleShot(0, &fenetre, [&] { QTest::mouseClick(fenetre.ComCopierOK, Qt::LeftButton); });
    QVERIFY(fenetre.Demander());
    QCOMPARE(etat->DecalageFormats, 7);
    QCOMPARE(etat->Abandon.load(), 0);
  }

  // The six buttons share one array but form two groups: 0 to 2 stand for OptionIgnorer 0 to 2,
  // and 3 to 5 for OptionDoublons 0 to 2.
  void theTwoOptionFramesAreIndependentGroups() {
    etat->OptionIgnorer = 2;
    etat->OptionDoublons = 1;
    auto fenetre = Fenetre();
    const auto coches = [&] {
      QList<bool> etats;
      for (QRadioButton* bouton : fenetre->OptionCopier) etats << bouton->isChecked();
      return etats;
    };
    // OptionIgnorer 2 ticks button 2; OptionDoublons 1 ticks button 3 + 1 = 4.
    QCOMPARE(coches(), QList<bool>({false, false, true, false, true, false}));
    Cliquer(fenetre->OptionCopier[0]);
    QCOMPARE(coches(), QList<bool>({true, false, false, false, true, false}));
    // Button 5 releases 4, its neighbour in the second group, and leaves 0 ticked in the first.
    Cliquer(fenetre->OptionCopier[5]);
    QCOMPARE(coches(), QList<bool>({true, false, false, false, false, true}));
    Cliquer(fenetre->OptionCopier[1]);
    QCOMPARE(coches(), QList<bool>({false, true, false, false, false, true}));
  }

  void formatBoxesFollowTheTable_data() {
    QTest::addColumn<int>("nombre");
    // Fewer formats than the ten boxes, exactly as many, and more, which is the case that needs
    // scrolling.
    QTest::newRow("5 formats") << 5;
    QTest::newRow("10 formats") << 10;
    QTest::newRow("27 formats") << 27;
  }
  void formatBoxesFollowTheTable() {
    QFETCH(int, nombre);
    // DernierFormat is the last index, not a count: 5 formats give 4.
    etat->Formats.DernierFormat = nombre - 1;
    auto fenetre = Fenetre();
    SelecteurFormats& formats = *fenetre->Formats;
    for (int i = 0; i < NombreBoitesFormats; ++i) {
      QCOMPARE(formats.CheckFormat[i]->isVisible(), i < nombre);
      if (i >= nombre) continue;
      QCOMPARE(formats.CheckFormat[i]->text(), etat->Formats.ExtFormat[i]);
      // The copy selection (row 1), not the main window's.
      QCOMPARE(formats.CheckFormat[i]->isChecked(), i % 2 == 1);
    }
    // The arrows are shown only when the formats do not all fit in the boxes.
    QCOMPARE(formats.CommandExtMoins->isVisible(), nombre > 10);
    QCOMPARE(formats.CommandExtPlus->isVisible(), nombre > 10);
    if (nombre <= 10) return;
    QVERIFY(!formats.CommandExtMoins->isEnabled());
    QTest::mouseClick(formats.CommandExtPlus, Qt::LeftButton);
    QCOMPARE(etat->DecalageFormats, 1);
    // One step right moves the table under fixed boxes: box 0 now shows format 1, which init()
    // ticked for the copy.
    QCOMPARE(formats.CheckFormat[0]->text(), etat->Formats.ExtFormat[1]);
    QCOMPARE(formats.CheckFormat[0]->isChecked(), true);
    // A press alone is sent because the right button acts without waiting for a release. It jumps
    // to the last full page: with 27 formats the offset is 17, and box 9 shows format 17 + 9 = 26.
    QTest::mousePress(formats.CommandExtPlus, Qt::RightButton);
    QCOMPARE(etat->DecalageFormats, nombre - 10);
    QCOMPARE(formats.CheckFormat[9]->text(), etat->Formats.ExtFormat[nombre - 1]);
    QVERIFY(!formats.CommandExtPlus->isEnabled());
    // A tick changes row 1 only.
    const bool avant = formats.CheckFormat[9]->isChecked();
    Cliquer(formats.CheckFormat[9]);
    // The tick must land on the format shown, not on the box's own number: with 27 formats, box 9
    // changes entry 26 from 0 to 1.
    QCOMPARE(etat->Formats.SelFormat[nombre - 1][1], uint8_t(avant ? 0 : 1));
    QCOMPARE(etat->Formats.SelFormat[nombre - 1][0], uint8_t(1));
  }

  void aRightPressOnAFormatActsOnTheCopySelectionOnly() {
    auto fenetre = Fenetre();
    // Box 1 is ticked and not everything is: every extension becomes selected.
    QTest::mousePress(fenetre->Formats->CheckFormat[1], Qt::RightButton);
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) {
      // Even formats start at 0 here, so they prove the change; the main window's selection, all
      // ones from the start, must stay so.
      QCOMPARE(etat->Formats.SelFormat[i][1], uint8_t(1));
      QCOMPARE(etat->Formats.SelFormat[i][0], uint8_t(1));
    }
  }

  void cancelLeavesEveryOptionButTheFormatTicks_data() {
    QTest::addColumn<int>("maniere");
    QTest::newRow("Annuler") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void cancelLeavesEveryOptionButTheFormatTicks() {
    QFETCH(int, maniere);
    const bool boiteFermeture = maniere == 2;
    // Each saved value differs from what the clicks below choose, so an option written before OK
    // would show up.
    etat->OptionIgnorer = 1;
    etat->OptionDoublons = 2;
    etat->SansRepertoires = 0;
    etat->DossierDestination = "E:\\Musique";
    etat->FiltreTexte = "AVANT";
    auto fenetre = Fenetre();
    fenetre->DriveSource->ChoisirLecteur("E:");
    fenetre->Drivedestin->ChoisirLecteur("C:");
    Cliquer(fenetre->OptionCopier[0]);
    Cliquer(fenetre->OptionCopier[3]);
    Cliquer(fenetre->CheckRepert);
    QTest::keyClicks(fenetre->TextCopy, "rock");
    // Format ticks go straight to the state, unlike the other options, which wait for OK.
    Cliquer(fenetre->Formats->CheckFormat[0]);
    if (maniere == 0) QTest::mouseClick(fenetre->CommandAnnuler, Qt::LeftButton);
    else if (maniere == 1) QTest::keyClick(fenetre->TextCopy, Qt::Key_Escape);
    else fenetre->close();
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(etat->Abandon.load(), 1);
    QCOMPARE(etat->LecteurCD, QString("D:"));
    QCOMPARE(etat->LecteurDestination, QString("E:"));
    QCOMPARE(etat->DossierDestination, QString("E:\\Musique"));
    QCOMPARE(etat->OptionIgnorer, uint8_t(1));
    QCOMPARE(etat->OptionDoublons, uint8_t(2));
    QCOMPARE(etat->SansRepertoires, uint8_t(0));
    QCOMPARE(etat->FiltreTexte, QString("AVANT"));
    // Format 0 was unticked by init(); its tick survives the cancel.
    QCOMPARE(etat->Formats.SelFormat[0][1], uint8_t(1));
    // "Annuler" and Escape hide the window, which keeps its filter; the close box loses it.
    QCOMPARE(fenetre->TextCopy->text(), boiteFermeture ? QString() : QString("rock"));
  }

  void okSetsEveryOption() {
    etat->DossierDestination = "E:\\";
    auto fenetre = Fenetre();
    // Given in lower case, yet the source drive is stored as "E:" below.
    fenetre->DriveSource->ChoisirLecteur("e:");
    Cliquer(fenetre->OptionCopier[2]);
    Cliquer(fenetre->OptionCopier[4]);
    Cliquer(fenetre->CheckRepert);
    QTest::keyClicks(fenetre->TextCopy, "  Pink Floyd ");
    // The choice of folder is made within the destination drive already shown, E:.
    fenetre->DirDestin->ChoisirDossier("E:\\Musique\\Jazz");
    QTest::mouseClick(fenetre->ComCopierOK, Qt::LeftButton);
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(etat->Abandon.load(), 0);
    QCOMPARE(etat->LecteurCD, QString("E:"));
    // The destination drive is stored in lower case, unlike the source, even though it was not
    // touched here and began as "E:". Comparisons between the two have to ignore case.
    QCOMPARE(etat->LecteurDestination, QString("e:"));
    QCOMPARE(etat->DossierDestination, QString("E:\\Musique\\Jazz"));
    QCOMPARE(etat->OptionIgnorer, uint8_t(2));
    // Button 4 is the second of its group: 4 - 3 = 1.
    QCOMPARE(etat->OptionDoublons, uint8_t(1));
    QCOMPARE(etat->SansRepertoires, uint8_t(1));
    // The stored filter is trimmed and put in upper case, while the field keeps the text as typed;
    // the next opening shows the latter.
    QCOMPARE(etat->FiltreTexte, QString("PINK FLOYD"));
    // Shown again, it offers what was just confirmed, the filter text kept.
    fenetre->Remplir();
    QCOMPARE(fenetre->TextCopy->text(), QString("  Pink Floyd "));
    QVERIFY(fenetre->OptionCopier[2]->isChecked());
    QVERIFY(fenetre->CheckRepert->isChecked());
    QCOMPARE(fenetre->DirDestin->Chemin(), QString("E:\\Musique\\Jazz"));
  }

  void aDoubleQuoteBecomesAnApostropheAndControlsAreDropped_data() {
    QTest::addColumn<bool>("colle");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
  }
  void aDoubleQuoteBecomesAnApostropheAndControlsAreDropped() {
    QFETCH(bool, colle);
    auto fenetre = Fenetre();
    // The tab and the line end are only in the inserted text: pressed as a key, Tab would move the
    // focus instead of reaching the field. Both rows must end as l'ami'.
    const QString saisie = "l\"\tami\"\n";
    if (colle) fenetre->TextCopy->insert(saisie);
    else QTest::keyClicks(fenetre->TextCopy, "l\"ami\"");
    QCOMPARE(fenetre->TextCopy->text(), QString("l'ami'"));
    QTest::mouseClick(fenetre->ComCopierOK, Qt::LeftButton);
    QCOMPARE(etat->FiltreTexte, QString("L'AMI'"));
  }

  void theFolderTreeReadsFoldersAsTheyAreOpened() {
    auto fenetre = Fenetre();
    ArbreDossiers* arbre = fenetre->DirDestin;
    QCOMPARE(arbre->topLevelItemCount(), 1);
    QTreeWidgetItem* racine = arbre->topLevelItem(0);
    QCOMPARE(racine->text(0), QString("E:\\"));
    QVERIFY(racine->isExpanded());
    // Musique was created before Autre, so this order shows that the tree sorts its folders.
    QCOMPARE(Enfants(racine), QStringList({"Autre", "Musique"}));
    QCOMPARE(arbre->Chemin(), QString("E:\\"));
    QTreeWidgetItem* musique = Enfant(racine, "Musique");
    // Not read yet, though it can be opened.
    QCOMPARE(musique->childCount(), 0);
    QCOMPARE(musique->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // A folder made now is seen when its parent is first opened.
    dossier->CreerDossier("lecteur_E/Musique/Blues");
    // Opening an item is what makes the tree read its folder, one level down: Rock appears, but
    // Live stays unknown until Rock is opened in turn.
    musique->setExpanded(true);
    QCOMPARE(Enfants(musique), QStringList({"Blues", "Jazz", "Rock"}));
    QTreeWidgetItem* rock = Enfant(musique, "Rock");
    QCOMPARE(rock->childCount(), 0);
    rock->setExpanded(true);
    QCOMPARE(Enfants(rock), QStringList({"Live"}));
    // A folder without sub-folders says so once opened.
    QTreeWidgetItem* jazz = Enfant(musique, "Jazz");
    jazz->setExpanded(true);
    QCOMPARE(jazz->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    // The highlighted folder is the one OK stores, whether or not other folders are open.
    arbre->setCurrentItem(rock);
    QTest::mouseClick(fenetre->ComCopierOK, Qt::LeftButton);
    QCOMPARE(etat->DossierDestination, QString("E:\\Musique\\Rock"));
  }

  void theSavedFolderIsOpenedAndHighlighted() {
    // The case differs from the folders on disk on purpose: the path is matched regardless of
    // case, and the tree gives it back with the names as the disk spells them.
    etat->DossierDestination = "e:\\musique\\ROCK\\Live";
    auto fenetre = Fenetre();
    QCOMPARE(fenetre->DirDestin->Chemin(), QString("E:\\Musique\\Rock\\Live"));
    // Live can be highlighted only because the folders leading to it were opened one by one.
    QVERIFY(fenetre->DirDestin->currentItem()->parent()->isExpanded());
    // The other folders stay unread.
    QTreeWidgetItem* racine = fenetre->DirDestin->topLevelItem(0);
    QCOMPARE(Enfant(racine, "Autre")->childCount(), 0);
    QCOMPARE(Enfant(Enfant(racine, "Musique"), "Jazz")->childCount(), 0);
  }

  void aSavedDriveOrFolderThatIsGoneIsPassedOver_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("lecteurOffert");
    QTest::addColumn<QString>("cheminOffert");
    // The drive is still there, so only the folder falls back, to that drive's root.
    QTest::newRow("folder gone") << "E:" << "E:\\Absent\\Rock" << "E:" << "E:\\";
    // This folder does exist on C:, but the saved drive decides: the tree shows the root of E:.
    QTest::newRow("folder of another drive") << "E:" << "C:\\lecteur_E" << "E:" << "E:\\";
    // Q: is not in the drive list and F: below has no folder behind it; both end on C:, as does an
    // unset drive.
    QTest::newRow("drive gone") << "Q:" << "Q:\\Musique" << "C:" << "C:\\";
    QTest::newRow("drive not ready") << "F:" << "F:\\" << "C:" << "C:\\";
    QTest::newRow("none saved") << "" << "" << "C:" << "C:\\";
  }
  void aSavedDriveOrFolderThatIsGoneIsPassedOver() {
    QFETCH(QString, lecteur);
    QFETCH(QString, chemin);
    QFETCH(QString, lecteurOffert);
    QFETCH(QString, cheminOffert);
    etat->LecteurDestination = lecteur;
    etat->DossierDestination = chemin;
    auto fenetre = Fenetre();
    QCOMPARE(fenetre->Drivedestin->LecteurChoisi(), lecteurOffert);
    QCOMPARE(fenetre->DirDestin->Chemin(), cheminOffert);
    // Filling the dialog must pass over a missing drive silently; the error box is for a drive the
    // user picks.
    QVERIFY(utilisateur.Demandes.isEmpty());
    QTest::mouseClick(fenetre->ComCopierOK, Qt::LeftButton);
    // OK then replaces the stale folder in the state with the one offered.
    QCOMPARE(etat->DossierDestination, cheminOffert);
  }

  void changingTheDestinationDriveShowsItsRoot() {
    auto fenetre = Fenetre();
    fenetre->Drivedestin->ChoisirLecteur("C:");
    QCOMPARE(fenetre->DirDestin->Chemin(), QString("C:\\"));
    // C: is the program directory, where lecteur_E is an ordinary folder.
    QVERIFY(Enfants(fenetre->DirDestin->topLevelItem(0)).contains("lecteur_E"));
    QTest::mouseClick(fenetre->ComCopierOK, Qt::LeftButton);
    QCOMPARE(etat->LecteurDestination, QString("c:"));
    QCOMPARE(etat->DossierDestination, QString("C:\\"));
  }

  void aDestinationDriveNotReadyAsksAndCancelPutsADriveBack_data() {
    // In order: the drive saved in the state, the one shown just before F: is picked, and the one
    // expected after Cancel.
    QTest::addColumn<QString>("sauve");
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("remis");
    QTest::newRow("the saved drive") << "E:" << "E:" << "E:";
    // The saved drive has priority over the one just left: from D:, Cancel goes to E:.
    QTest::newRow("the saved drive, after another") << "E:" << "D:" << "E:";
    QTest::newRow("none saved: the previous one") << "" << "D:" << "D:";
    // Q: cannot be shown, so Cancel returns to the previous drive, E:.
    QTest::newRow("saved one gone: the previous one") << "Q:" << "E:" << "E:";
  }
  void aDestinationDriveNotReadyAsksAndCancelPutsADriveBack() {
    QFETCH(QString, sauve);
    QFETCH(QString, avant);
    QFETCH(QString, remis);
    etat->LecteurDestination = sauve;
    auto fenetre = Fenetre();
    fenetre->Drivedestin->ChoisirLecteur(avant);
    QCOMPARE(fenetre->DirDestin->Lecteur(), avant);
    // Only the boxes caused by picking F: are to be counted.
    utilisateur.Demandes.clear();
    // Retry once, then Cancel.
    utilisateur.Erreurs = {true, false};
    fenetre->Drivedestin->ChoisirLecteur("F:");
    // The retry finds F: still without its folder, so the same box comes back, and the second
    // answer cancels.
    QCOMPARE(utilisateur.Demandes.size(), 2);
    QVERIFY(utilisateur.Demandes[0].startsWith("Erreur ! | "));
    QCOMPARE(utilisateur.Demandes[1], utilisateur.Demandes[0]);
    // Only the letter and colon are compared, as the list's text may go on after them.
    QCOMPARE(fenetre->Drivedestin->LecteurChoisi().left(2), remis);
    QCOMPARE(fenetre->DirDestin->Chemin(), remis + "\\");
  }

  void retryReadsTheDriveAgain() {
    auto fenetre = Fenetre();
    utilisateur.Demandes.clear();
    utilisateur.Erreurs = {true};
    // The disc is put in while the box is up.
    utilisateur.AvantErreur = [this] { dossier->CreerDossier("lecteur_F/Album"); };
    fenetre->Drivedestin->ChoisirLecteur("F:");
    // A single box: the retry reads the drive afresh and finds the folder made by the callback, so
    // F: stays chosen and its contents are listed.
    QCOMPARE(utilisateur.Demandes.size(), 1);
    QCOMPARE(fenetre->Drivedestin->LecteurChoisi(), QString("F:"));
    QCOMPARE(fenetre->DirDestin->Chemin(), QString("F:\\"));
    QCOMPARE(Enfants(fenetre->DirDestin->topLevelItem(0)), QStringList({"Album"}));
  }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFrmCDcopy)
#include "test_frmcdcopy.moc"
