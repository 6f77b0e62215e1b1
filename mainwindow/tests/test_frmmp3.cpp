/*
 * Drives the main window of a music catalogue program through Qt Test and checks what the user
 * sees, what the shared state holds and what reaches the SQLite catalogue. Each test gets a fresh
 * temporary program folder with simulated drives, fills the catalogue if it needs rows, starts the
 * program, then clicks, types or drags. Modal windows block the click that opens them, so the code
 * that answers them is queued on a timer beforehand and runs inside their event loop. The order is
 * drives and catalogue first, program start next, timers after that, and the blocking action last.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/barrereglage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "mainwindow/listemorceaux.h"
#include "platform/formes/formes.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "scan/frmnouveaucd.h"
#include "scan/frmtroplong.h"
#include "scan/lecteurslist.h"
#include "settings/reglages.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/legendes.h"
#include "testsupport/lignesliste.h"
#include "testsupport/programmefenetre.h"

namespace {

// Gives the window an outer size in pixels and waits until the layout has followed.
void TailleExterieure(FrmMP3& fenetre, int largeur, int hauteur) {
  // The helper takes twips, so the pixel sizes are converted first. The frame may only change once
  // the window system has answered, hence the retrying comparison instead of a plain one.
  DonnerTailleExterieure(fenetre, largeur * TwipsParPixel, hauteur * TwipsParPixel);
  QTRY_COMPARE(fenetre.frameGeometry().size(), QSize(largeur, hauteur));
  QCoreApplication::processEvents();
}

// Returns the display text of each track row in view order. It waits for the load of Data1 to
// finish before counting rows, so callers can compare right after a click without a wait of their
// own.
QStringList Morceaux(FrmMP3& fenetre) {
  fenetre.Data1->AttendreChargement();
  QStringList textes;
  for (int i = 0; i < fenetre.Data1->rowCount(); ++i) textes << fenetre.Data1->index(i).data().toString();
  return textes;
}

// An MP3 file holding only an ID3v1 tag after a few bytes of audio.
QByteArray Mp3(const QByteArray& titre, const QByteArray& artiste = {}) {
  // ID3v1 fields have a fixed width: a short text is padded with NUL bytes and, because of the
  // last argument, a long one is cut, so the fields after it keep their offsets.
  auto champ = [](const QByteArray& texte, int taille) { return texte.leftJustified(taille, '\0', true); };
  // The tag adds up to the 128 bytes ID3v1 requires at the end of a file: 3 + 30 + 30 + 30 + 4 +
  // 30 + 1. With the 64 bytes before it the file is 192 bytes long.
  return QByteArray(64, '\0') + "TAG" + champ(titre, 30) + champ(artiste, 30) + champ({}, 30) + "2024" +
         champ({}, 30) + '\xff';
}

// The new-CD window while it is open.
FrmNouveauCD* FenetreNouveauCD() {
  // The visibility test matters: a window object that still exists but has been closed must not
  // count, since tests also use this function to check that the window has gone.
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->objectName() == "FrmNouveauCD" && fenetre->isVisible()) return static_cast<FrmNouveauCD*>(fenetre);
  return nullptr;
}

// Presses a button of the next message box once it is open, and keeps its text.
void RepondreBoite(QString& texte, QMessageBox::StandardButton bouton) {
  // Call this before the action that opens the box. The timer fires on the next turn of an event
  // loop, which is the box's own loop while the opening call is still blocked. The text is
  // captured by reference, so the caller's string must outlive the box.
  QTimer::singleShot(0, [&texte, bouton] {
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Aborting is deliberate: with no box to answer, the test's later checks would have nothing to
    // rest on.
    if (!boite) qFatal("no message box open");
    texte = boite->windowTitle() + " | " + boite->text();
    // The click ends the box's event loop, so the text has to be copied before it.
    boite->button(bouton)->click();
  });
}

// Every message box that opens meanwhile, as "title | text", answered with OK or Cancel.
struct BoitesVues {
  // Filled in the order the boxes open; tests compare the whole list, so an unexpected extra box
  // also fails them.
  QStringList Textes;
  QTimer veille;
  // Unlike RepondreBoite, which answers one box, this keeps polling for as long as the object
  // lives. The handler holds a pointer to this object, and its timer is a member, so polling ends
  // with the object.
  BoitesVues() {
    QObject::connect(&veille, &QTimer::timeout, [this] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) return;
      Textes << boite->windowTitle() + " | " + boite->text();
      (boite->button(QMessageBox::Ok) ? boite->button(QMessageBox::Ok) : boite->button(QMessageBox::Cancel))->click();
    });
    // The timer also fires inside the nested loop of a modal box, which is what lets a box be
    // answered while the code that opened it is blocked.
    veille.start(10);
  }
};

}  // namespace

// Holds the fixture shared by the tests: the temporary folder, the program state and the main
// window. The private slots are the tests; a slot whose name ends in _data supplies the rows for
// the slot of the same name, and init and cleanup run around each of those rows.
class TestFrmMP3 : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Declared after the folder and before the window, so that destruction runs window, state,
  // folder, the same order cleanup follows for the first two.
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  // Read when the test object is built, before init first changes the current directory, so
  // cleanup has a place to return to.
  QString dossierInitial = QDir::currentPath();

  // Writes the given number of tracks for each CD; call it before Demarrer. With {"Alpha"} and 2
  // it makes "Alpha titre 0", path [CD]\0.mp3, size 1000, type MP3, and "Alpha titre 1", path
  // [CD]\1.mp3, size 1001, type OGG. The type alternates although both paths end in .mp3, so
  // format tests depend on the type column.
  void Cataloguer(const QStringList& cds, int morceaux = 1) {
    QList<Morceau> lignes;
    for (const QString& cd : cds)
      for (int i = 0; i < morceaux; ++i)
        lignes << NouveauMorceau(QString("%1 titre %2").arg(cd).arg(i), QString("[CD]\\%1.mp3").arg(i), 1000 + i, cd,
                                 i % 2 ? "OGG" : "MP3");
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), lignes);
  }

  // Starts the program in the temporary directory, as main does.
  FrmMP3& Demarrer() {
    // Fills both pointers and returns the window by reference. That reference dies with the next
    // fenetre.reset(), so a test that restarts must use the new return value or the pointer.
    return DemarrerProgramme(etat, fenetre);
  }

  void Fermer() { FermerProgramme(etat, fenetre); }

  // Three audio files and a text file on a drive folder, as LireTitre reads them:
  // "Artiste inconnu - Premier", "Groupe - Second" and "C".
  QString Source(const QString& nom) {
    dossier->CreerFichier(nom + "/Musique/a.mp3", Mp3("Premier"));
    dossier->CreerFichier(nom + "/Musique/b.mp3", Mp3("Second", "Groupe"));
    // The explicit length of 12 is needed because the literal contains NUL bytes; without it the
    // array would stop after "RIFF" and the size byte. It gives 4 bytes of RIFF, 4 of size and 4
    // of WAVE.
    dossier->CreerFichier(nom + "/c.wav", QByteArray("RIFF\x04\0\0\0WAVE", 12));
    // A file that must not be catalogued: tests that scan this folder expect three rows from it,
    // not four.
    dossier->CreerFichier(nom + "/notes.txt", "x");
    return dossier->Chemin() + nom;
  }

  // Reads the catalogue itself rather than the window, giving each track of the CD as "Fichier |
  // FichierCompil | Type". The CD name is passed as a bound value, not pasted into the SQL.
  QStringList Rangees(const QString& cd) {
    QStringList rangees;
    for (Requete r(*etat->BaseCatalogue, "SELECT Fichier, FichierCompil, Type FROM Listdonnees WHERE Compilation = ?",
                   {cd});
         !r.Fin(); r.Suivant())
      rangees << r.Texte(0) + " | " + r.Texte(1) + " | " + r.Texte(2);
    // The query asks for no order, so sorting here makes the result comparable with a fixed list.
    rangees.sort();
    return rangees;
  }

  // Ticks the formats directly in the state and then redraws the boxes, since a change to the
  // table alone would not show in them. Tests that read tracks call it before they select a CD
  // row.
  void SelectionnerTout() {
    // DernierFormat is the index of the last format, not a count, hence the inclusive bound.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 1;
    fenetre->Formats->AfficherFormats();
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "fixe"), dossier->LecteurDansDossier('E', "cdrom")});
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() {
    // The window goes before the state it was started with, and the current directory leaves the
    // temporary folder before the next init replaces that folder.
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  void controlsHaveTheirCaptionsAndTooltips_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QString>("bulle");
    // The enabled state expected straight after a start with no catalogued tracks and no CD
    // selected. Controls that act on a selected CD are therefore listed as disabled.
    QTest::addColumn<bool>("actif");
    QTest::newRow("Label4") << "Label4" << "Noms des CD" << "" << true;
    QTest::newRow("Label5") << "Label5" << "Noms des morceaux" << "" << true;
    QTest::newRow("List1") << "List1" << "" << "Cliquez pour sélectionner les morceaux de ce CD" << true;
    QTest::newRow("DBList2") << "DBList2" << ""
                             << "Clic gauche : écouter titre / Double-clic gauche : écouter tous / Clic droit : infos"
                             << true;
    QTest::newRow("Check1") << "Check1" << "Afficher le Chemin"
                            << "Décochée : Affiche le nom des morceaux / cochée : affiche le chemin des fichiers" << false;
    QTest::newRow("Check3") << "Check3" << "Afficher Nom du CD" << "Affiche le nom du CD derrière le nom des morceaux" << false;
    QTest::newRow("Option1") << "Option1" << "Tri = Nom" << "Trier les morceaux par nom" << false;
    QTest::newRow("Option2") << "Option2" << "Tri = Chemin" << "Trier les morceaux par chemin" << false;
    QTest::newRow("Option3") << "Option3" << "Tri = Taille" << "Trier les morceaux par taille" << false;
    QTest::newRow("Label1") << "Label1" << "Aucun morceau." << "" << true;
    QTest::newRow("Image1") << "Image1" << "" << "Lecteur CD ROM courant / cliquez pour changer" << true;
    // Follows from the drives written by init, where E: is the only CD-ROM.
    QTest::newRow("Label2") << "Label2" << "E:\\" << "Lecteur CD ROM courant / cliquez pour changer" << true;
    QTest::newRow("LabelLecteur") << "LabelLecteur" << " Aucun " << "Lecteur courant / cliquez pour modifier" << true;
    QTest::newRow("CommandLecteurMoins") << "CommandLecteurMoins" << "<" << "Lecteur audio précédent" << true;
    QTest::newRow("CommandLecteurPlus") << "CommandLecteurPlus" << ">" << "Lecteur audio suivant" << true;
    QTest::newRow("Label3") << "Label3" << "Rechercher" << "" << false;
    QTest::newRow("ComboRech") << "ComboRech" << ""
                               << "Texte à rechercher (sur le nom du morceau ou le chemin du fichier)" << false;
    // At the start the format row shows the head of the table, so the back arrow is disabled and
    // the forward arrow enabled.
    QTest::newRow("CommandExtMoins") << "CommandExtMoins" << "<"
                                     << "Clic gauche : format précédent / Clic droit : premier format" << false;
    QTest::newRow("CommandExtPlus") << "CommandExtPlus" << ">"
                                    << "Clic gauche : format suivant / Clic droit : dernier format" << true;
    QTest::newRow("CheckFormat(0)") << "CheckFormat(0)" << "669"
                                    << "(Dé)sélectionne ce format audio / clic gauche : ajoute-supprime / Clic droit : un seul-tous"
                                    << true;
    QTest::newRow("CheckFormat(9)") << "CheckFormat(9)" << "MOD"
                                    << "(Dé)sélectionne ce format audio / clic gauche : ajoute-supprime / Clic droit : un seul-tous"
                                    << true;
    QTest::newRow("Command1") << "Command1" << "" << "Actualiser" << false;
    QTest::newRow("ComNouveau") << "ComNouveau" << "" << "Nouveau CD" << true;
    QTest::newRow("comcopier") << "comcopier" << "" << "Copier vers le presse-papiers" << false;
    QTest::newRow("comsave") << "comsave" << "" << "Enregistrer liste des morceaux" << false;
    QTest::newRow("Comaide") << "Comaide" << "" << "Aide" << true;
  }
  void controlsHaveTheirCaptionsAndTooltips() {
    QFETCH(QString, nom);
    QFETCH(QString, legende);
    QFETCH(QString, bulle);
    QFETCH(bool, actif);
    FrmMP3& f = Demarrer();
    QCOMPARE(f.windowTitle(), QString("Tunevault Audio v1.2d"));
    // Controls are found by object name, so the names in the data rows, including indexed ones
    // such as CheckFormat(0), have to match those set by the window.
    QWidget* controle = f.findChild<QWidget*>(nom);
    QVERIFY2(controle, qPrintable(nom));
    QString texte;
    // Only labels and buttons have a caption to read. For lists and the search box the text stays
    // empty, which is what their rows expect.
    if (auto* label = qobject_cast<QLabel*>(controle)) texte = label->text();
    else if (auto* bouton = qobject_cast<QAbstractButton*>(controle)) texte = bouton->text();
    QCOMPARE(texte, legende);
    QCOMPARE(controle->toolTip(), bulle);
    QCOMPARE(controle->isEnabled(), actif);
  }

  void menusInOrder() {
    FrmMP3& f = Demarrer();
    // An empty caption stands for a separator; it still has an object name and counts as enabled.
    struct Entree { const char* nom; const char* legende; bool actif; };
    const QList<QPair<QString, QList<Entree>>> menus = {
        {"&Fichier", {{"menunouveau", "&Nouveau CD Musical", true}, {"menusupprimer", "&Supprimer CD Musical", false},
                      {"menuscan", "&Re-scanner CD Musical", false}, {"menurenomme", "Ren&ommer CD Musical", false},
                      {"menurenrigtre", "&Enregistrer la liste des morceaux", false}, {"menurien", "", true},
                      {"menuquitter", "&Quitter", true}}},
        {"&Outils", {{"menuactualiser", "&Actualiser l'affichage", false},
                     {"menucopier", "&Copier vers le presse-papiers", false}, {"menurien2", "", true},
                     {"menuRechCD", "&Rechercher sur un nouveau CD les titres déjà mémorisés", true},
                     {"menucopierCD", "Copier les fichiers &musicaux d'un nouveau CD sur le disque dur", true},
                     {"menupelicorn", "Se connecter au site &internet Pelicorn", true}, {"menurien3", "", true},
                     {"menuCDROM", "Sélectionner le &lecteur de CD ROM", true},
                     {"menuChemin", "Choisir les &Players Audio à utiliser pour la lecture des morceaux", true},
                     {"MenExt", "Ajouter/&Supprimer formats Audio à gérer", true},
                     {"menufontes", "Définir la taille et le type de &fonte de caractères des listes", true},
                     {"menucouleurfontes", "Définir la couleur de la f&onte de caractères des listes", true},
                     {"menucouleurfond", "Définir la couleur du fon&d des listes", true}}},
        {"&Aide", {{"menuaide", "&Aide", true}, {"menuapropos", "À &propos de", true}}}};
    const QList<QAction*> titres = f.menuBar()->actions();
    // Sizes are compared before the loops index both lists, as a failed comparison leaves the test
    // before an index can run past the end.
    QCOMPARE(titres.size(), menus.size());
    for (int m = 0; m < menus.size(); ++m) {
      QCOMPARE(titres[m]->text(), menus[m].first);
      const QList<QAction*> entrees = titres[m]->menu()->actions();
      QCOMPARE(entrees.size(), menus[m].second.size());
      for (int e = 0; e < entrees.size(); ++e) {
        const Entree& attendue = menus[m].second[e];
        QCOMPARE(entrees[e]->objectName(), QString(attendue.nom));
        QCOMPARE(entrees[e]->text(), QString::fromUtf8(attendue.legende));
        QCOMPARE(entrees[e]->isSeparator(), QString(attendue.legende).isEmpty());
        QCOMPARE(entrees[e]->isEnabled(), attendue.actif);
      }
    }
    QCOMPARE(f.menucopier->shortcut(), QKeySequence("Ctrl+C"));
    // The object name and the title differ: the menu shown as "&Outils" is the one named
    // menuedition.
    QCOMPARE(f.menuBar()->findChild<QMenu*>("menuedition")->title(), QString("&Outils"));
  }

  void startShowsTheCdNamesOfTheCatalogue() {
    Cataloguer({"rock", "Jazz", "blues", "Zouk", "Électro"});
    FrmMP3& f = Demarrer();
    // The expected order ignores case and accents. A comparison by character code would put "Jazz"
    // and "Zouk" before "blues" and "Électro" last. The row for all titles stays on top whatever
    // the names.
    QCOMPARE(Lignes(f.List1), QStringList({"*** TOUS LES TITRES ***", "blues", "Électro", "Jazz", "rock", "Zouk"}));
    // Nothing is selected at the start, so no tracks are loaded and the counter shows its empty
    // text.
    QCOMPARE(f.List1->currentRow(), -1);
    QCOMPARE(f.Data1->rowCount(), 0);
    QCOMPARE(f.Label1->text(), QString("Aucun morceau."));
  }

  // The design width; the height a little more than designed, since this platform draws
  // no title bar and the design height would fall below the smallest outer size.
  void layoutAtTheDesignWidth() {
    FrmMP3& f = Demarrer();
    // The window's inner size includes the menu bar, so its height is added to leave exactly 450
    // pixels for the central widget.
    f.resize(642, 450 + f.menuBar()->height());
    QTRY_COMPARE(f.centralWidget()->size(), QSize(642, 450));
    // The lists share what the button column leaves, 16 pixels apart (their proportion is
    // what earlier sizes made it).
    QTRY_COMPARE(f.List1->height(), 320);
    QCOMPARE(f.List1->pos(), QPoint(129, 32));
    // The 161 pixels taken off are the 129 to the left of the CD list, the 16 of the splitter and
    // the 16 of the right margin, which leaves 481 for both lists together.
    QCOMPARE(f.List1->width() + f.DBList2->width(), 642 - 64 - 97);
    QCOMPARE(f.DBList2->geometry(), QRect(642 - 16 - f.DBList2->width(), 32, f.DBList2->width(), 320));
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the first
    // pixel after the CD list, where the splitter begins.
    QCOMPARE(f.LabelReglage->geometry(), QRect(f.List1->geometry().right() + 1, 32, 16, 320));
    QCOMPARE(f.Label4->geometry().left(), 129);
    QCOMPARE(f.Label5->width(), f.DBList2->width());
    // The lists start at 32 and are 320 high, so 352 is their lower edge; the rows below are
    // measured from there.
    QCOMPARE(f.Label1->y(), 352 + 14);
    QCOMPARE(f.ComboRech->y(), 352 + 40);
    QCOMPARE(f.ComboRech->geometry().right(), f.DBList2->geometry().right());
    QCOMPARE(f.Formats->CheckFormat[0]->y(), 352 + 72);
    QCOMPARE(f.Command1->pos(), QPoint(16, 32));
    QVERIFY(std::abs(f.Comaide->geometry().bottom() - f.List1->geometry().bottom()) <= 1);
  }

  void tooSmallSnapsBackToTheMinimum() {
    FrmMP3& f = Demarrer();
    // Calls the resizing helper directly: TailleExterieure would wait for 450 x 300, a size the
    // window refuses to keep.
    DonnerTailleExterieure(f, 450 * 15, 300 * 15);
    QTRY_COMPARE(f.frameGeometry().size(), QSize(600, 460));
  }

  // Icons alone up to 8000 twips of outer height, captions under the icons above; the tag
  // is the tooltip either way.
  void pictureButtonsFollowTheHeight_data() {
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<bool>("legendes");
    // The two heights straddle the limit by a single pixel: 533 x 15 = 7995 twips stays under
    // 8000, while 534 x 15 = 8010 goes over it.
    QTest::newRow("7995 twips") << 533 << false;
    QTest::newRow("8010 twips") << 534 << true;
    QTest::newRow("tall") << 760 << true;
  }
  void pictureButtonsFollowTheHeight() {
    QFETCH(int, hauteur);
    QFETCH(bool, legendes);
    FrmMP3& f = Demarrer();
    TailleExterieure(f, 700, hauteur);
    for (QToolButton* b : {f.Command1, f.ComNouveau, f.comcopier, f.comsave, f.Comaide}) {
      // The full wording is kept in a property, because the caption may be empty or broken over
      // lines and so can't serve as the reference.
      const QString tag = b->property("Tag").toString();
      QCOMPARE(b->toolTip(), tag);
      // These two carry the longer tags, so with captions they get 75 pixels of height and may use
      // two lines; the others get 60 and one line.
      const bool large = b == f.comcopier || b == f.comsave;
      QCOMPARE(b->height(), !legendes ? 45 : large ? 75 : 60);
      if (!legendes) {
        QVERIFY(b->text().isEmpty());
        continue;
      }
      // The whole tag, on lines that fit the button inside its frame, under the icon.
      QCOMPARE(QString(b->text()).replace('\n', ' '), tag);
      const QStringList lignes = b->text().split('\n');
      QVERIFY(lignes.size() <= (large ? 2 : 1));
      for (const QString& ligne : lignes)
        QVERIFY2(b->fontMetrics().horizontalAdvance(ligne) <= b->width() - 4, qPrintable(ligne));
      // Icon, a gap of 4 pixels and the caption lines must together fit the height less 4 pixels
      // for the frame.
      QVERIFY(b->iconSize().height() + 4 + lignes.size() * b->fontMetrics().lineSpacing() <= b->height() - 4);
    }
  }

  // The first row fits the window with every text whole: at the smallest size its gaps,
  // then its texts shrink; a wide window keeps the window's font.
  void firstRowFitsTheWindow_data() {
    // An empty text keeps the counter the program wrote itself; otherwise the given text replaces
    // it.
    QTest::addColumn<QString>("compteur");
    QTest::addColumn<QSize>("exterieure");
    QTest::newRow("2079 tracks, smallest size") << "" << QSize(600, 460);
    QTest::newRow("a million tracks, smallest size") << " 1000000 morceaux." << QSize(600, 460);
    QTest::newRow("2079 tracks, wide") << "" << QSize(900, 600);
  }
  void firstRowFitsTheWindow() {
    QFETCH(QString, compteur);
    QFETCH(QSize, exterieure);
    Cataloguer({"Alpha"}, 2079);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    TailleExterieure(f, exterieure.width(), exterieure.height());
    f.List1->setCurrentRow(1);
    QCOMPARE(f.Label1->text(), QString(" 2079 morceaux."));
    // The large counter is written straight into the label, which avoids cataloguing a million
    // rows. The label is then sized to its text and Form_Resize lays the row out again, since
    // setting a text that way doesn't go through the window's own code.
    if (!compteur.isEmpty()) {
      f.Label1->setText(compteur);
      f.Label1->adjustSize();
      f.Form_Resize();
    }
    // Listed from left to right; the loop below relies on this order.
    const QList<QWidget*> rangee = {f.Check1, f.Check3, f.Option1, f.Option2, f.Option3, f.Label1};
    int droite = 0;
    for (QWidget* controle : rangee) {
      // The right edge is the last pixel of the previous control, so neighbours may touch but not
      // overlap.
      QVERIFY2(controle->x() > droite, qPrintable(controle->objectName()));
      QVERIFY2(controle->width() >= controle->sizeHint().width(), qPrintable(controle->objectName()));
      droite = controle->geometry().right();
    }
    QVERIFY(droite < f.centralWidget()->width());
    const bool large = exterieure.width() > 600;
    // Checks both directions: at 900 pixels the controls must keep the window's font, and at 600
    // they must not have it.
    for (QWidget* controle : rangee) QCOMPARE(controle->font() == f.font(), large);
  }

  // At the smallest window, with either list at its narrowest, the headings and the format
  // captions fit their controls, or are cut within them and named whole in their tooltips.
  // The format boxes take the widths their captions want while the row holds them, also for
  // the captions the arrows bring, and never reach over their neighbours.
  void captionsFitOrAreCutAtTheNarrowestLists_data() {
    QTest::addColumn<QStringList>("extensions");  // the first ones of the table
    QTest::addColumn<bool>("fleche");             // ">" clicked once
    // The number of format boxes whose caption is expected to be cut once the lists have been
    // dragged.
    QTest::addColumn<int>("coupees");
    QTest::newRow("default formats") << QStringList{} << false << 0;
    QTest::newRow("widest captions") << QStringList(10, "WWWW") << false << 10;
    // The others keep the widths they want; the wide one gives way.
    QTest::newRow("one wide caption") << QStringList{"669", "AAC", "WWWW"} << false << 1;
    // The table starts with ten "IT" and then "WWW". One click on the arrow moves the view from
    // entries 0 to 9 to entries 1 to 10, so the last box must widen for a caption it didn't hold
    // at layout time.
    QTest::newRow("a wider caption shown by the arrow") << (QStringList(10, "IT") << "WWW") << true << 0;
  }
  void captionsFitOrAreCutAtTheNarrowestLists() {
    QFETCH(QStringList, extensions);
    QFETCH(bool, fleche);
    QFETCH(int, coupees);
    FrmMP3& f = Demarrer();
    TailleExterieure(f, 600, 460);
    // Overwrites only the first entries of the table and leaves the rest. The boxes are then
    // refilled and the row laid out again, in that order, because the widths depend on the
    // captions.
    for (int i = 0; i < extensions.size(); ++i) etat->Formats.ExtFormat[i] = extensions[i];
    f.Formats->AfficherFormats();
    f.Form_Resize();
    if (fleche) QTest::mouseClick(f.Formats->CommandExtPlus, Qt::LeftButton);
    // Drags the splitter by d pixels, to the right when d is positive, with a full press, move and
    // release.
    auto glisser = [&](int d) {
      QTest::mousePress(f.LabelReglage, Qt::LeftButton, {}, QPoint(8, 50));
      // The move is built by hand so that it can state the held button: a move has no button of
      // its own, but the set of pressed buttons must include the left one for it to be a drag.
      QMouseEvent mouvement(QEvent::MouseMove, QPointF(8 + d, 50), f.LabelReglage->mapToGlobal(QPointF(0, 0)),
                            Qt::NoButton, Qt::LeftButton, {});
      QCoreApplication::sendEvent(f.LabelReglage, &mouvement);
      QTest::mouseRelease(f.LabelReglage, Qt::LeftButton, {}, QPoint(8 + d, 50));
    };
    // Moving right by the surplus over 120 brings the track list to its narrowest width. The
    // longer heading above it must then be cut, while the CD heading fits.
    glisser(f.DBList2->width() - 120);
    QCOMPARE(f.DBList2->width(), 120);
    QVERIFY(VerifierLegende(*dynamic_cast<EtiquetteElidee*>(f.Label5), QString()));
    QVERIFY(!VerifierLegende(*dynamic_cast<EtiquetteElidee*>(f.Label4), QString()));
    // The distance is negative here, so the splitter goes left until the CD list is 80 pixels
    // wide, which gives the track heading its room back.
    glisser(80 - f.List1->width());
    QCOMPARE(f.List1->width(), 80);
    QVERIFY(!VerifierLegende(*dynamic_cast<EtiquetteElidee*>(f.Label5), QString()));
    // "Noms des CD" is about 80 pixels wide: whole or cut, it keeps to the list.
    VerifierLegende(*dynamic_cast<EtiquetteElidee*>(f.Label4), QString());
    const QString bulle = QString::fromUtf8(
        "(Dé)sélectionne ce format audio / clic gauche : ajoute-supprime / Clic droit : un seul-tous");
    // The left arrow is put first so the spacing check covers it too. It also makes size() - 1 the
    // position of the box being examined: with only the arrow in the list, the first box reads the
    // entry at DecalageFormats + 0.
    QList<QWidget*> rangee{f.Formats->CommandExtMoins};
    int vues = 0;
    for (QCheckBox* boite : f.Formats->CheckFormat) {
      auto& legende = *dynamic_cast<CaseElidee*>(boite);
      QCOMPARE(legende.text(), etat->Formats.ExtFormat[etat->DecalageFormats + rangee.size() - 1]);
      const bool coupee = VerifierLegende(legende, bulle);
      vues += coupee;
      // A caption that isn't cut gets the width it asks for, but never less than 49 pixels.
      if (!coupee) QCOMPARE(legende.width(), std::max(49, legende.sizeHint().width()));
      rangee << boite;
    }
    QCOMPARE(vues, coupees);
    rangee << f.Formats->CommandExtPlus;
    // Asks for at least one empty pixel between neighbours: a control that ends at pixel 99 needs
    // the next one to start at 101 or later.
    for (int i = 1; i < rangee.size(); ++i)
      QVERIFY2(rangee[i]->x() > rangee[i - 1]->geometry().right() + 1, qPrintable(rangee[i]->objectName()));
    QVERIFY(rangee.last()->geometry().right() < f.centralWidget()->width());
  }

  void formatRowFollowsTheTable_data() {
    QTest::addColumn<int>("formats");
    QTest::addColumn<int>("visibles");
    QTest::addColumn<bool>("fleches");
    // There are ten boxes. Up to ten formats they suffice and spare ones are hidden; from the
    // eleventh on, all ten show and the arrows appear.
    QTest::newRow("4") << 4 << 4 << false;
    QTest::newRow("10") << 10 << 10 << false;
    QTest::newRow("11") << 11 << 10 << true;
    QTest::newRow("27") << 27 << 10 << true;
  }
  void formatRowFollowsTheTable() {
    QFETCH(int, formats);
    QFETCH(int, visibles);
    QFETCH(bool, fleches);
    FrmMP3& f = Demarrer();
    // DernierFormat is an index, so 4 formats give 3. The row only adapts when Form_Resize runs.
    etat->Formats.DernierFormat = formats - 1;
    f.Form_Resize();
    int montrees = 0;
    for (QCheckBox* boite : f.Formats->CheckFormat) montrees += boite->isVisible();
    QCOMPARE(montrees, visibles);
    QCOMPARE(f.Formats->CommandExtPlus->isVisible(), fleches);
    QCOMPARE(f.Formats->CommandExtMoins->isVisible(), fleches);
    const int W = f.centralWidget()->width();
    // The outermost visible controls are the arrows when shown, otherwise the first and last
    // visible boxes.
    const QWidget* dernier = fleches ? static_cast<QWidget*>(f.Formats->CommandExtPlus) : f.Formats->CheckFormat[visibles - 1];
    const QWidget* premier = fleches ? static_cast<QWidget*>(f.Formats->CommandExtMoins) : f.Formats->CheckFormat[0];
    // The row is centred: the free pixels on its left and right may differ by one, as an odd
    // remainder can't be split evenly.
    QVERIFY(std::abs(premier->x() - (W - dernier->geometry().right() - 1)) <= 1);
  }

  void splitterMovesWithEitherButton_data() {
    QTest::addColumn<Qt::MouseButton>("bouton");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
  }
  void splitterMovesWithEitherButton() {
    QFETCH(Qt::MouseButton, bouton);
    FrmMP3& f = Demarrer();
    const int largeur = f.DBList2->width();
    const int cd = f.List1->width();
    // Dragging right by (width - 119) would leave the track list 119 pixels wide: refused.
    QTest::mousePress(f.LabelReglage, bouton, {}, QPoint(8, 50));
    // A move past the limit is refused outright, not shortened to the limit. With a track list 300
    // pixels wide, 181 pixels to the right changes nothing, while the 180 of the next move is
    // accepted and leaves 120.
    QMouseEvent trop(QEvent::MouseMove, QPointF(8 + largeur - 119, 50), f.LabelReglage->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, bouton, {});
    QCoreApplication::sendEvent(f.LabelReglage, &trop);
    QCOMPARE(f.DBList2->width(), largeur);
    QMouseEvent juste(QEvent::MouseMove, QPointF(8 + largeur - 120, 50), f.LabelReglage->mapToGlobal(QPointF(0, 0)),
                      Qt::NoButton, bouton, {});
    QCoreApplication::sendEvent(f.LabelReglage, &juste);
    QCOMPARE(f.DBList2->width(), 120);
    // What the track list loses the CD list gains, so their total stays the same.
    QCOMPARE(f.List1->width(), cd + largeur - 120);
    QCOMPARE(f.LabelReglage->x(), f.List1->geometry().right() + 1);
    QCOMPARE(f.Label5->x(), f.DBList2->x());
    QTest::mouseRelease(f.LabelReglage, bouton, {}, QPoint(8, 50));
    // Releasing the button must end the drag in the shared state, whichever button began it.
    QCOMPARE(etat->GlisseReglage, 0);
  }

  void cdRowEnablesBrowsingAndShowsItsTracks() {
    Cataloguer({"Alpha", "Beta"}, 3);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    // Row 0 stands for all titles, so the first CD is at row 1.
    f.List1->setCurrentRow(1);
    QVERIFY(f.Command1->isEnabled() && f.ComboRech->isEnabled() && f.Check1->isEnabled() && f.Label3->isEnabled());
    QVERIFY(f.menuscan->isEnabled() && f.menurenomme->isEnabled() && f.menusupprimer->isEnabled());
    QVERIFY(f.comsave->isEnabled() && f.menucopier->isEnabled());
    QCOMPARE(f.Label1->text(), QString(" 3 morceaux."));
    QCOMPARE(Morceaux(f), QStringList({"Alpha titre 0", "Alpha titre 1", "Alpha titre 2"}));
    f.List1->setCurrentRow(0);
    // Re-scanning and renaming need one particular CD, so the row for all titles disables them
    // again while it counts both CDs: 2 x 3 tracks.
    QVERIFY(!f.menuscan->isEnabled() && !f.menurenomme->isEnabled());
    QCOMPARE(f.Label1->text(), QString(" 6 morceaux."));
  }

  // A row too long for the track list is reached by its horizontal scroll bar: the column is
  // as wide as the widest row shown so far, and a row never shown is never measured.
  void trackListScrollsToItsLongestShownRow() {
    const QString cd = "Un nom de CD assez long pour sortir de la liste";
    QList<Morceau> lignes;
    // The numbers are padded to three digits so that sorting by name keeps them in numeric order,
    // with "Zz" after them at index 200, far below the visible rows.
    for (int i = 0; i < 200; ++i)
      lignes << NouveauMorceau(QString("Titre %1 en public").arg(i, 3, 10, QChar('0')), QString("[CD]\\%1.mp3").arg(i), 1000, cd, "MP3");
    lignes << NouveauMorceau("Zz " + QString(80, 'z'), "[CD]\\z.mp3", 1000, cd, "MP3");
    lignes << NouveauMorceau("Court", "[CD]\\c.mp3", 1000, "Autre", "MP3");
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), lignes);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    // "Autre" sorts before the long CD name, which therefore stands at row 2.
    f.List1->setCurrentRow(2);
    QTest::mouseClick(f.Check3, Qt::LeftButton);
    // The option to show the CD name only takes effect on a refresh, hence the second click.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(Morceaux(f).first(), "Titre 000 en public [" + cd + "]");
    QCoreApplication::processEvents();

    ListeMorceaux* liste = f.DBList2;
    QScrollBar* barre = liste->horizontalScrollBar();
    const QModelIndex premiere = f.Data1->index(0), derniere = f.Data1->index(200);
    const int largeurPremiere = liste->sizeHintForIndex(premiere).width();
    // Makes sure the case is a real one: if the row fitted the list, the scroll bar checks below
    // would prove nothing.
    QVERIFY(largeurPremiere > liste->viewport()->width());
    QCOMPARE(liste->columnWidth(0), largeurPremiere);
    QVERIFY(barre->isVisible());
    // At the end of the bar, the end of the row is in the list.
    barre->setValue(barre->maximum());
    QCOMPARE(liste->visualRect(premiere).right(), liste->viewport()->width() - 1);
    // The longest row hasn't been on screen yet, so the column must still be narrower than it.
    // Scrolling to it is what triggers the widening.
    QVERIFY(liste->columnWidth(0) < liste->sizeHintForIndex(derniere).width());
    liste->scrollToBottom();
    QTRY_COMPARE(liste->columnWidth(0), liste->sizeHintForIndex(derniere).width());

    // Other rows: the widths seen before are forgotten.
    f.List1->setCurrentRow(1);
    QCOMPARE(Morceaux(f), QStringList{"Court [Autre]"});
    QCoreApplication::processEvents();
    // With only a short row to show, the column falls back to the width of the list and the scroll
    // bar has nowhere to go.
    QCOMPARE(liste->columnWidth(0), liste->viewport()->width());
    QCOMPARE(barre->maximum(), 0);
  }

  void optionsWaitForTheSearchUnlessAutoRefresh() {
    Cataloguer({"Alpha"}, 2);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    f.List1->setCurrentRow(1);
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    // Ticking the box alone leaves the old titles in place; the paths appear after the refresh
    // button is pressed.
    QCOMPARE(Morceaux(f).first(), QString("Alpha titre 0"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(Morceaux(f).first(), QString("[CD]\\0.mp3"));
    // From here on an option applies at once, so the next click needs no refresh. The path option
    // is still ticked, which gives the path followed by the CD name.
    QTest::mouseClick(f.CheckAutoRefresh, Qt::LeftButton);
    QTest::mouseClick(f.Check3, Qt::LeftButton);
    QCOMPARE(Morceaux(f).first(), QString("[CD]\\0.mp3 [Alpha]"));
  }

  void searchBoxTurnsQuotesAndEnterSearches() {
    Cataloguer({"Alpha"}, 3);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    f.List1->setCurrentRow(1);
    f.ComboRech->setFocus();
    QTest::keyClicks(f.ComboRech, "l\"a");
    QCOMPARE(f.ComboRech->currentText(), QString("l'a"));
    f.ComboRech->lineEdit()->clear();
    // Inserting the text in one go, unlike typing it, can bring in line breaks. These are removed
    // and the double quote becomes a single one, while the spaces stay.
    f.ComboRech->lineEdit()->insert(" titre\r\n 1\"");
    QCOMPARE(f.ComboRech->currentText(), QString(" titre 1'"));
    f.ComboRech->lineEdit()->setText(" titre 2 ");
    QTest::keyClick(f.ComboRech, Qt::Key_Return);
    QCOMPARE(Morceaux(f), QStringList{"Alpha titre 2"});
    QCOMPARE(f.ComboRech->count(), 1);
    // The history keeps the text exactly as entered, outer spaces included, though the search
    // found a title that has no space at its end.
    QCOMPARE(f.ComboRech->itemText(0), QString(" titre 2 "));
    QCOMPARE(f.Label1->text(), QString(" 1 morceau."));
  }

  void formatBoxesSelectAndRefresh() {
    Cataloguer({"Alpha"}, 4);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    f.List1->setCurrentRow(1);
    QTest::mouseClick(f.CheckAutoRefresh, Qt::LeftButton);
    // The arrows move the view: a right press on ">" shows the last ten, "<" steps back.
    QCheckBox* ogg = f.Formats->CheckFormat[0];
    // The table holds 27 formats, so the last ten start at index 17. One step back puts index 16,
    // OGG, in the first box, and only then does the pointer taken above stand for the OGG box.
    QTest::mouseClick(f.Formats->CommandExtPlus, Qt::RightButton);
    QCOMPARE(etat->DecalageFormats, 17);
    QVERIFY(!f.Formats->CommandExtPlus->isEnabled() && f.Formats->CommandExtMoins->isEnabled());
    QCOMPARE(f.Formats->CheckFormat[0]->text(), QString("PAC"));
    QTest::mouseClick(f.Formats->CommandExtMoins, Qt::LeftButton);
    QCOMPARE(f.Formats->CheckFormat[0]->text(), QString("OGG"));
    // A right press on the ticked OGG box while everything is selected keeps OGG alone,
    // and the automatic refresh shows its tracks.
    QTest::mousePress(ogg, Qt::RightButton);
    QTest::mouseRelease(ogg, Qt::RightButton);
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) QCOMPARE(etat->Formats.SelFormat[i][0], uint8_t(i == 16));
    // Of the four tracks the odd ones were catalogued as OGG, so tracks 1 and 3 remain.
    QCOMPARE(Morceaux(f), QStringList({"Alpha titre 1", "Alpha titre 3"}));
    QCOMPARE(f.Label1->text(), QString(" 2 morceaux."));
    QTest::mouseClick(f.Formats->CommandExtMoins, Qt::RightButton);
    QCOMPARE(etat->DecalageFormats, 0);
    QVERIFY(!f.Formats->CommandExtMoins->isEnabled());
  }

  void closingRecordsSavesAndCleansUp() {
    FrmMP3& f = Demarrer();
    // The path is worked out while the program is still running. Both files are created so that
    // their removal on closing can be observed.
    const QString fichierListe = CheminFichierListe(*etat);
    dossier->CreerFichier(QFileInfo(fichierListe).fileName(), "x");
    dossier->CreerFichier("Tunevault.m3u", "x");
    TailleExterieure(f, 700, 520);
    f.Option2->setEnabled(true);
    f.Option2->setChecked(true);
    f.Check3->setCheckState(Qt::Checked);
    // The leading spaces check that the settings keep a history entry unchanged through saving and
    // reading back.
    f.ComboRech->addItems({"  blancs", "rock"});
    const int largeurListe = f.List1->width();
    f.menuquitter->trigger();

    QVERIFY(!f.isVisible());
    QVERIFY(!etat->BaseCatalogue);
    QVERIFY(!QFile::exists(fichierListe));
    QVERIFY(!QFile::exists(dossier->Fichier("Tunevault.m3u")));
    // Sizes are saved in twips at 15 to the pixel, so 700 x 520 becomes 10500 x 7800.
    QCOMPARE(etat->LargeurPrincipale, 700 * 15);
    QCOMPARE(etat->HauteurPrincipale, 520 * 15);
    QCOMPARE(etat->LargeurListeCD, largeurListe * 15);
    QCOMPARE(etat->EtatPrincipale, 0);
    // The first window must be gone before the second start, and its reference can't be used after
    // this.
    fenetre.reset();

    FrmMP3& g = Demarrer();
    QCOMPARE(g.frameGeometry().size(), QSize(700, 520));
    QCOMPARE(g.List1->width(), largeurListe);
    QVERIFY(g.Option2->isChecked() && !g.Option1->isChecked());
    QCOMPARE(g.Check3->checkState(), Qt::Checked);
    QCOMPARE(g.ComboRech->count(), 2);
    QCOMPARE(g.ComboRech->itemText(0), QString("  blancs"));
    // The history comes back, but the box itself starts empty instead of showing the first entry.
    QVERIFY(g.ComboRech->currentText().isEmpty());
    QCOMPARE(g.Label2->text(), QString("E:\\"));
  }

  void newCdIsCataloguedThroughTheWindow_data() {
    QTest::addColumn<QString>("lecteur");
    QTest::addColumn<QString>("debut");
    // Paths from a CD-ROM drive are stored with the marker [CD] instead of a letter; those from a
    // fixed drive keep their letter.
    QTest::newRow("CD-ROM drive") << "D:" << "[CD]";
    QTest::newRow("fixed drive") << "C:" << "C:";
  }
  void newCdIsCataloguedThroughTheWindow() {
    QFETCH(QString, lecteur);
    QFETCH(QString, debut);
    dossier->EcrireLecteurs({"C: fixe " + Source("disque"), "D: cdrom " + Source("cd")});
    Cataloguer({"Ancien"});
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    QCOMPARE(etat->LecteurCD, QString("D:"));
    QString avant, pendant, apres;
    // Queued before the click that opens the window, and run inside that window's event loop. The
    // click returns only once the window has closed, so the strings captured by reference are
    // filled by the time they are compared.
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* fenetre = FenetreNouveauCD();
      if (!fenetre) qFatal("new-CD window not shown");
      // Records the drive shown, whether the main window is enabled, the open flag and whether OK
      // is enabled. The expected "d: 0 1 0" shows OK disabled while no name has been typed.
      avant = QString("%1 %2 %3 %4")
                  .arg(fenetre->DriveNouveau->currentText())
                  .arg(f.isEnabled())
                  .arg(etat->NouveauCDOuvert)
                  .arg(fenetre->CommandNouveauOK->isEnabled());
      fenetre->DriveNouveau->ChoisirLecteur(lecteur);
      // The name is cleaned when it is taken over: the outer spaces and the slash go, which leaves
      // "Mon album".
      QTest::keyClicks(fenetre->TextNouveau, "  Mon/ album ");
      // Seen while the cataloguing runs: the progress lets this timer fire.
      QTimer::singleShot(0, [&] {
        pendant = QString("%1 %2 %3")
                      .arg(f.isEnabled())
                      .arg(fenetre->CommandNouveauOK->isVisible())
                      .arg(fenetre->isVisible());
      });
      // This click returns after the cataloguing has ended, so the label and progress bar read
      // next hold their final values.
      QTest::mouseClick(fenetre->CommandNouveauOK, Qt::LeftButton);
      apres = fenetre->LabelPatientez->text() +
              QString(" %1 %2").arg(fenetre->BarreProgression->value()).arg(fenetre->isVisible());
    });
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);

    QCOMPARE(avant, QString("d: 0 1 0"));
    QCOMPARE(pendant, QString("0 0 1"));
    QCOMPARE(apres, QString("Analyse des morceaux en cours... 100% 100 0"));
    QVERIFY(!FenetreNouveauCD());
    QVERIFY(f.isEnabled());
    QCOMPARE(etat->NouveauCDOuvert, 0);
    QCOMPARE(etat->NomCD, QString("Mon album"));
    // The current CD drive stays D: even when the tracks were read from C:.
    QCOMPARE(etat->LecteurCD, QString("D:"));
    QCOMPARE(f.Label2->text(), QString("D:\\"));
    QCOMPARE(Lignes(f.List1), QStringList({"*** TOUS LES TITRES ***", "Ancien", "Mon album"}));
    // The new CD is selected after the window closes, and its tracks are already listed.
    QCOMPARE(f.List1->currentRow(), 2);
    QCOMPARE(Morceaux(f), QStringList({"Artiste inconnu - Premier", "C", "Groupe - Second"}));
    QCOMPARE(f.Label1->text(), QString(" 3 morceaux."));
    QStringList attendues;
    // Each entry is split at its separator and rebuilt as a full catalogue row. On the fixed drive
    // the first becomes C:\Musique\a.mp3 | C:\Musique\a.mp3 [Mon album] | MP3.
    for (const QString& fichier : {"\\Musique\\a.mp3 | MP3", "\\Musique\\b.mp3 | MP3", "\\c.wav | WAV"}) {
      const QString chemin = debut + fichier.section(" | ", 0, 0);
      attendues << chemin + " | " + chemin + " [Mon album] | " + fichier.section(" | ", 1);
    }
    QCOMPARE(Rangees("Mon album"), attendues);
    QCOMPARE(Rangees("Ancien").size(), 1);
  }

  // A CD path of 256 characters or more is decided in the long-name window, the main and the
  // new-CD windows hidden meanwhile.
  void longPathIsDecidedInItsWindow() {
    const QString source = Source("cd");
    const QString dossiers = QString(90, 'a') + "/" + QString(90, 'b') + "/" + QString(90, 'c');
    dossier->CreerFichier("cd/" + dossiers + "/long.mp3", Mp3("Long"));
    dossier->EcrireLecteurs({"D: cdrom " + source});
    FrmMP3& f = Demarrer();
    QString vu;
    QTimer guet;
    // With no interval the timer fires on each turn of the event loop, so it catches the long-name
    // window soon after it opens.
    guet.setInterval(0);
    connect(&guet, &QTimer::timeout, [&] {
      FrmTropLong* fenetre = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmTropLong" && w->isVisible()) fenetre = static_cast<FrmTropLong*>(w);
      if (!fenetre) return;
      // Stopped before the window is used, so the handler can't run a second time while the click
      // is being dealt with.
      guet.stop();
      vu = QString("%1 %2 %3 | %4").arg(f.isVisible()).arg(FenetreNouveauCD() != nullptr)
               .arg(fenetre->LabelPath->text(), fenetre->LabelLongNom->text());
      fenetre->TextNouveauNom->setText("Court\\long.mp3");
      fenetre->Command1->click();
    });
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* fenetre = FenetreNouveauCD();
      if (!fenetre) qFatal("new-CD window not shown");
      QTest::keyClicks(fenetre->TextNouveau, "Long");
      // Started just before OK, because that click blocks until the cataloguing, and with it the
      // long-name window, is finished.
      guet.start();
      QTest::mouseClick(fenetre->CommandNouveauOK, Qt::LeftButton);
    });
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    QCOMPARE(vu, "0 0 [CD]\\ | [CD]\\" + QString(dossiers).replace('/', '\\') + "\\long.mp3");
    QVERIFY(f.isVisible() && f.isEnabled());
    QVERIFY(Rangees("Long").contains("[CD]\\Court\\long.mp3 | [CD]\\Court\\long.mp3 [Long] | MP3"));
    // The three audio files of the source folder plus the one whose path was shortened.
    QCOMPARE(Rangees("Long").size(), 4);
  }

  void cancelledNewCdChangesNothing() {
    dossier->EcrireLecteurs({"D: cdrom " + Source("cd")});
    Cataloguer({"Ancien"});
    FrmMP3& f = Demarrer();
    // The last CD name is offered in the text field. The cursor is expected at 6, the end of
    // "Ancien", so typing appends to it.
    etat->NomCD = "Ancien";
    QString nom;
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* fenetre = FenetreNouveauCD();
      if (!fenetre) qFatal("new-CD window not shown");
      nom = fenetre->TextNouveau->text() + QString(" %1").arg(fenetre->TextNouveau->cursorPosition());
      QTest::keyClicks(fenetre->TextNouveau, " 2");
      QTest::mouseClick(fenetre->CommandNouveauAnnuler, Qt::LeftButton);
    });
    f.menunouveau->trigger();
    QCOMPARE(nom, QString("Ancien 6"));
    QVERIFY(!FenetreNouveauCD());
    QVERIFY(f.isEnabled());
    QCOMPARE(etat->NouveauCDOuvert, 0);
    QCOMPARE(Lignes(f.List1), QStringList({"*** TOUS LES TITRES ***", "Ancien"}));
    QCOMPARE(Rangees("Ancien").size(), 1);
    // The typed " 2" must not reach the state when the window is cancelled.
    QCOMPARE(etat->NomCD, QString("Ancien"));
  }

  void selectedCdIsRescanned_data() {
    QTest::addColumn<bool>("clicDroit");
    QTest::newRow("menu") << false;
    QTest::newRow("right press") << true;
  }
  void selectedCdIsRescanned() {
    QFETCH(bool, clicDroit);
    dossier->EcrireLecteurs({"D: cdrom " + Source("cd")});
    Cataloguer({"Ancien", "Autre"}, 2);
    FrmMP3& f = Demarrer();
    SelectionnerTout();
    f.List1->setCurrentRow(1);
    // Deliberately not the selected CD, so the test can tell that the re-scan works on the
    // selection and leaves the remembered name alone.
    etat->NomCD = "Autre";
    QString question, pendant;
    // Both the answer to the question and the watching timer must be armed before the re-scan
    // begins, as the triggering call blocks until it is over.
    RepondreBoite(question, QMessageBox::Yes);
    // Watches until the re-scan window shows, while the re-scan lets events run.
    QTimer guet;
    guet.setInterval(0);
    connect(&guet, &QTimer::timeout, [&] {
      FrmNouveauCD* fenetre = FenetreNouveauCD();
      if (!fenetre) return;
      // The window serves as a progress display here: the expected zeros mean that name and drive
      // can't be edited, OK is hidden and the main window is disabled.
      pendant = QString("%1 | %2 | %3 %4 %5 %6 %7")
                    .arg(fenetre->windowTitle(), fenetre->TextNouveau->text())
                    .arg(fenetre->DriveNouveau->currentText())
                    .arg(fenetre->TextNouveau->isEnabled())
                    .arg(fenetre->DriveNouveau->isEnabled())
                    .arg(fenetre->CommandNouveauOK->isVisible())
                    .arg(f.isEnabled());
      guet.stop();
    });
    guet.start();
    if (clicDroit) {
      // Pressed on the last row: the row already selected is the one re-scanned.
      const QRect derniere = f.List1->visualItemRect(f.List1->item(2));
      QTest::mousePress(f.List1->viewport(), Qt::RightButton, {}, derniere.center());
      QTest::mouseRelease(f.List1->viewport(), Qt::RightButton, {}, derniere.center());
    } else {
      f.menuscan->trigger();
    }
    QCOMPARE(question, QString("Mise à jour des données | Re-scanner ce CD ?"));
    QCOMPARE(pendant, QString("Re-scanner CD musical | Ancien | d: 0 0 0 0"));
    QVERIFY(!FenetreNouveauCD());
    QVERIFY(f.isEnabled());
    QCOMPARE(f.List1->currentRow(), 1);
    // The two old rows, 0.mp3 and 1.mp3, are replaced by what the drive holds now rather than kept
    // beside it.
    QCOMPARE(Rangees("Ancien"), QStringList({"[CD]\\Musique\\a.mp3 | [CD]\\Musique\\a.mp3 [Ancien] | MP3",
                                             "[CD]\\Musique\\b.mp3 | [CD]\\Musique\\b.mp3 [Ancien] | MP3",
                                             "[CD]\\c.wav | [CD]\\c.wav [Ancien] | WAV"}));
    QCOMPARE(Rangees("Autre").size(), 2);
    QCOMPARE(Morceaux(f), QStringList({"Artiste inconnu - Premier", "C", "Groupe - Second"}));
    QCOMPARE(etat->NomCD, QString("Autre"));
    QCOMPARE(etat->LecteurCD, QString("D:"));
  }

  void rescanAnsweredNoChangesNothing() {
    dossier->EcrireLecteurs({"D: cdrom " + Source("cd")});
    Cataloguer({"Ancien"}, 2);
    FrmMP3& f = Demarrer();
    f.List1->setCurrentRow(1);
    QString question;
    RepondreBoite(question, QMessageBox::No);
    f.menuscan->trigger();
    QCOMPARE(question, QString("Mise à jour des données | Re-scanner ce CD ?"));
    QVERIFY(!FenetreNouveauCD());
    QVERIFY(f.isEnabled());
    // The rows are those Cataloguer wrote, so the files on the drive were not taken in.
    QCOMPARE(Rangees("Ancien"), QStringList({"[CD]\\0.mp3 | [CD]\\0.mp3 [Ancien] | MP3",
                                             "[CD]\\1.mp3 | [CD]\\1.mp3 [Ancien] | OGG"}));
  }

  // The outer size saved is the one given back, whatever the frame and whenever the window
  // manager makes it known; a maximised window saves its normal size and list widths.
  void sizeComesBackAfterRestarts_data() {
    QTest::addColumn<bool>("maximisee");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
  }
  void sizeComesBackAfterRestarts() {
    QFETCH(bool, maximisee);
    FrmMP3& f = Demarrer();
    TailleExterieure(f, 650, 492);
    // The splitter 30 pixels to the right: the proportion is the user's own.
    QTest::mousePress(f.LabelReglage, Qt::LeftButton, {}, QPoint(8, 50));
    QMouseEvent glisse(QEvent::MouseMove, QPointF(38, 50), f.LabelReglage->mapToGlobal(QPointF(0, 0)), Qt::NoButton,
                       Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.LabelReglage, &glisse);
    QTest::mouseRelease(f.LabelReglage, Qt::LeftButton, {}, QPoint(38, 50));
    // A QSize merely used as a pair here: the width of the CD list and that of the track list.
    const QSize listes(f.List1->width(), f.DBList2->width());
    if (maximisee) {
      f.showMaximized();
      QTRY_VERIFY(f.isMaximized());
      // Waits until the lists have really followed the larger window. Otherwise the saved widths
      // could match the normal ones without showing that the normal ones were chosen.
      QTRY_VERIFY(f.List1->width() != listes.width());
    }
    // Three rounds reveal a drift: a pixel gained or lost per restart would add up.
    for (int demarrage = 1; demarrage <= 3; ++demarrage) {
      // Goes through the pointer, as the first reference is no longer valid after the reset in the
      // first round.
      fenetre->close();
      // The saved state is 2 for a maximised window and 0 for a normal one.
      QCOMPARE(etat->EtatPrincipale, maximisee ? 2 : 0);
      QCOMPARE(QSize(etat->LargeurPrincipale, etat->HauteurPrincipale), QSize(650, 492) * 15);
      QCOMPARE(QSize(etat->LargeurListeCD, etat->LargeurListeMorceaux), listes * 15);
      fenetre.reset();
      Demarrer();
      QCOMPARE(fenetre->isMaximized(), maximisee);
      if (maximisee) continue;
      QCOMPARE(fenetre->frameGeometry().size(), QSize(650, 492));
      QCOMPARE(QSize(fenetre->List1->width(), fenetre->DBList2->width()), listes);
    }
    if (!maximisee) return;
    // Restored, the window takes the size and the lists it had before it was maximised.
    fenetre->showNormal();
    QTRY_COMPARE(fenetre->frameGeometry().size(), QSize(650, 492));
    QTRY_COMPARE(QSize(fenetre->List1->width(), fenetre->DBList2->width()), listes);
  }

  // What the cataloguing from the window tells beside the cataloguing itself.
  void unreadableNamesAreToldAfterTheCataloguing() {
    const QString cd = dossier->CreerDossier("cd");
    dossier->CreerFichier("cd/bon.mp3", Mp3("Bon"));
    // The names below contain the byte E9, which is not valid UTF-8 in that position. They are
    // therefore built as bytes and passed to the system calls, without going through QString.
    const QByteArray racine = QFile::encodeName(cd);
    for (const char* nom : {"/caf\xe9.mp3", "/ann\xe9.ogg"})
      QVERIFY(::close(::open(racine + nom, O_CREAT | O_WRONLY, 0644)) == 0);
    Cataloguer({"ANCIEN"});
    dossier->EcrireLecteurs({"D: cdrom " + cd});
    FrmMP3& f = Demarrer();
    BoitesVues boites;
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* nouveau = FenetreNouveauCD();
      if (!nouveau) qFatal("new-CD window not shown");
      nouveau->DriveNouveau->ChoisirLecteur("D:");
      QTest::keyClicks(nouveau->TextNouveau, "Latin");
      QTest::mouseClick(nouveau->CommandNouveauOK, Qt::LeftButton);
    });
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    // Removed by the same bytes that created them, and before the comparisons, since a failed one
    // would leave the test early.
    for (const char* nom : {"/caf\xe9.mp3", "/ann\xe9.ogg"}) ::unlink(racine + nom);
    QCOMPARE(boites.Textes, QStringList{"Tunevault Audio | 2 fichier(s) au nom illisible (codage autre que UTF-8) "
                                        "n'ont pas été catalogués."});
    // Only bon.mp3 is catalogued; the two unreadable names are counted in the message and skipped
    // without stopping the rest.
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Latin").size(), 1);
  }

  // Another program holds the catalogue when the rows would replace the CD: the new-CD window
  // says so and shows its cancel button, which gives the wait up; Cancel then leaves the
  // catalogue as it was.
  void waitForAnotherProgramCanBeGivenUp() {
    Cataloguer({"ANCIEN"});
    dossier->EcrireLecteurs({"D: cdrom " + dossier->CreerDossier("cd")});
    dossier->CreerFichier("cd/a.mp3", Mp3("A"));
    FrmMP3& f = Demarrer();
    BaseSqlite autre(dossier->Fichier("Tunevault.mdb"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once. The program can still read the catalogue
    // to start its work but can't write until this connection lets go.
    autre.Executer("BEGIN IMMEDIATE");
    QString pendant;
    // Declared outside the queued function so that it keeps running for the whole blocked click.
    QTimer veilleAttente;
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* nouveau = FenetreNouveauCD();
      if (!nouveau) qFatal("new-CD window not shown");
      connect(&veilleAttente, &QTimer::timeout, [&, nouveau] {
        // Does nothing until the cancel button shows, which marks the start of the wait, and
        // nothing again once the text has been recorded, so the button is clicked once.
        if (!pendant.isEmpty() || nouveau->CommandNouveauAnnuler->isHidden()) return;
        pendant = nouveau->LabelPatientez->text() + QString(" %1").arg(nouveau->CommandNouveauOK->isVisible());
        QTest::mouseClick(nouveau->CommandNouveauAnnuler, Qt::LeftButton);
      });
      veilleAttente.start(20);
      nouveau->DriveNouveau->ChoisirLecteur("D:");
      QTest::keyClicks(nouveau->TextNouveau, "Attendu");
      QTest::mouseClick(nouveau->CommandNouveauOK, Qt::LeftButton);
    });
    BoitesVues boites;
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    // Releases the lock only after the wait has been given up, so the write can't succeed in the
    // meantime.
    autre.Executer("ROLLBACK");
    QCOMPARE(pendant, "Catalogue occupé par un autre programme, attente... 0");
    QCOMPARE(boites.Textes, QStringList{"Erreur ! | " + TexteCatalogueOccupe});
    QVERIFY(!FenetreNouveauCD());
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Attendu").size(), 0);
    // Only the row of "ANCIEN" is left: giving up the wait neither added nor removed rows.
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue).size(), 1);
  }

  void readOnlyCatalogueRefusesEveryChange() {
    Cataloguer({"ANCIEN"});
    dossier->EcrireLecteurs({"D: cdrom " + dossier->CreerDossier("cd")});
    FrmMP3& f = Demarrer();
    // The connection is swapped after the start, so the start itself runs on a writable catalogue
    // and only the later actions meet the read-only one.
    etat->BaseCatalogue =
        std::make_unique<BaseSqlite>(dossier->Fichier("Tunevault.mdb"), BaseSqlite::Ouverture::LectureSeule);
    f.List1->setCurrentRow(1);
    BoitesVues boites;
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    f.menuscan->trigger();
    QTRY_COMPARE(boites.Textes.size(), 2);
    // One box for the new CD and one for the re-scan. The refusal comes before the re-scan
    // question, which would otherwise appear in the list.
    QCOMPARE(boites.Textes, QStringList(2, "Erreur ! | " + TexteLectureSeule));
    QVERIFY(!FenetreNouveauCD());
    QVERIFY(f.isEnabled());
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue).size(), 1);
  }
};

// Supplies a main that creates the application object and runs the private slots. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestFrmMP3)
#include "test_frmmp3.moc"
