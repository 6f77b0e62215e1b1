/*
 * Builds the main window, lays it out and turns what the user does into refreshes of the track
 * list. A click on a CD, the refresh button, Enter or, with CheckAutoRefresh ticked, a changed
 * option leads to ActualiserListe, which reads the controls through LireChoix, fills Data1 and
 * ends in MontrerCompteur. Size changes lead to Form_Resize, which has CalculerDisposition work on
 * the controls' rectangles and applies the result. The settings go in through AppliquerReglages
 * and come out at closing through EnregistrerTailles and LireControles, with etat carrying the
 * sizes between them and the rest of the program.
 */
#include "mainwindow/frmmp3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/actualiserliste.h"
#include "mainwindow/barrereglage.h"
#include "mainwindow/disposition.h"
#include "mainwindow/dureetotale.h"
#include "mainwindow/fermeture.h"
#include "mainwindow/icones.h"
#include "mainwindow/listecd.h"
#include "mainwindow/listemorceaux.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/formes.h"
#include "platform/formes/legendeelidee.h"
#include "platform/formes/nommer.h"
#include "platform/sqlite/erreursqlite.h"
#include "scan/frmnouveaucd.h"
#include "versionprogramme.h"

namespace {

// Names a control and gives it its design place.
template <typename T>
T* Nomme(T* controle, const char* nom, const char* bulle = nullptr) {
  // The design place is looked up by object name, so the naming comes first. A name without a
  // design place, such as a menu's, leaves the geometry alone.
  Nommer(controle, nom, bulle);
  const auto place = PlacesDeConception().constFind(controle->objectName());
  if (place != PlacesDeConception().constEnd()) controle->setGeometry(*place);
  return controle;
}

QAction* Entree(QMenu* menu, const char* nom, const char* legende, bool actif = true) {
  QAction* action = menu->addAction(QString::fromUtf8(legende));
  action->setObjectName(QString::fromLatin1(nom));
  action->setEnabled(actif);
  return action;
}

QAction* Separateur(QMenu* menu, const char* nom) {
  QAction* separateur = menu->addSeparator();
  separateur->setObjectName(QString::fromLatin1(nom));
  return separateur;
}

// A colour value with the top bit set names a system colour: the list keeps its palette.
void AppliquerCouleur(QWidget* liste, QPalette::ColorRole role, int32_t valeur) {
  QPalette palette = liste->palette();
  // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. As a signed number, a
  // value with its top bit set is negative.
  palette.setColor(role, valeur < 0 ? QApplication::palette().color(role)
                                    : QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF));
  liste->setPalette(palette);
}

// Option buttons are set in turn as the settings give them: a selected one clears the
// others, a cleared one may leave none selected.
void ChoisirOption(QRadioButton* option, bool choisie) {
  if (choisie) {
    option->setChecked(true);
    return;
  }
  // Qt doesn't let the checked button of an exclusive group be unchecked, so the exclusivity is
  // lifted for the time of the change.
  option->setAutoExclusive(false);
  option->setChecked(false);
  option->setAutoExclusive(true);
}

bool Cochee(const QCheckBox* boite) { return boite->checkState() == Qt::Checked; }

}  // namespace

FrmMP3::FrmMP3(Etat& etat) : etat(etat) {
  setObjectName(QStringLiteral("FrmMP3"));
  setWindowTitle(QStringLiteral("Tunevault Audio v%1").arg(QLatin1String(VersionProgramme)));
  // The menu's icon, from the installed theme; a build run from its folder keeps the CD.
  setWindowIcon(QIcon::fromTheme(QStringLiteral("tunevault"), DessinerIcone(Icone::LecteurCD)));
  QFont police(QStringLiteral("MS Sans Serif"), 8);
  police.setStyleHint(QFont::SansSerif);
  setFont(police);
  auto* centre = new QWidget(this);
  centre->setObjectName(QStringLiteral("centre"));
  setCentralWidget(centre);
  CreerControles(centre);
  CreerMenus();
  ConnecterPlayers();
  ConnecterMorceaux();
  ConnecterAffichage();
  ConnecterFormats();
  ConnecterCD();
  ConnecterAide();
  ConnecterRecherche();
  ConnecterCopie();
  ConnecterSuivi();
  // Installed once the controls exist: a resize of centre runs Form_Resize, which reads them.
  centre->installEventFilter(this);
  // The menu bar's height is added so that the inner area gets the 642 x 434 the design places are
  // drawn for.
  resize(642, 434 + menuBar()->sizeHint().height());
  utilisateur.ChoisirProprietaire(this);
}

FrmMP3::~FrmMP3() = default;

void FrmMP3::ConfierUtilisateur(QWidget& fenetre, QLabel* texte, QProgressBar* barre,
                                const QList<QWidget*>& occupees) {
  // The window's questions and progress go through the given window until ReprendreUtilisateur
  // hands them back to this one.
  utilisateur.ChoisirProprietaire(&fenetre);
  utilisateur.ChoisirProgression(texte, barre);
  utilisateur.ChoisirFenetresOccupees(occupees);
}

void FrmMP3::FinirProgression() {
  // The progress is ended while its label and bar are still attached; they are let go after that.
  utilisateur.Terminer();
  utilisateur.ChoisirProgression(nullptr, nullptr);
  utilisateur.ChoisirFenetresOccupees({});
}

void FrmMP3::ReprendreUtilisateur() {
  FinirProgression();
  // What another window may have lent is dropped before the main window becomes the owner again.
  utilisateur.ChoisirBoutonAttente(nullptr);
  utilisateur.ChoisirFenetreNomLong({});
  utilisateur.ChoisirFenetreNomExistant({});
  utilisateur.ChoisirProprietaire(this);
}

void FrmMP3::CreerControles(QWidget* centre) {
  QFont gras = font();
  gras.setBold(true);
  // The headings and the player's name are cut to the width the layout gives them.
  Label4 = Nomme(new EtiquetteElidee(QStringLiteral("Noms des CD"), centre), "Label4");
  Label5 = Nomme(new EtiquetteElidee(QStringLiteral("Noms des morceaux"), centre), "Label5");
  for (QLabel* titre : {Label4, Label5}) {
    titre->setFont(gras);
    titre->setAlignment(Qt::AlignCenter);
  }
  List1 = Nomme(new ListeCD(centre), "List1", "Cliquez pour sélectionner les morceaux de ce CD");
  LabelReglage = Nomme(new BarreReglage(centre), "LabelReglage");
  // A drag lives in etat.GlisseReglage: the press sets it to 1, moves count only while it is 1,
  // and a release puts it back to 0.
  LabelReglage->Appui = [this](Qt::MouseButton bouton, double x) { LabelReglage_Appui(bouton, x); };
  LabelReglage->Mouvement = [this](double x) { LabelReglage_Mouvement(x); };
  LabelReglage->Relache = [this] { etat.GlisseReglage = 0; };
  Data1 = new ModeleMorceaux(this);
  DBList2 = Nomme(new ListeMorceaux(centre), "DBList2",
                  "Clic gauche : écouter titre / Double-clic gauche : écouter tous / Clic droit : infos");
  DBList2->setModel(Data1);

  auto bouton = [&](const char* nom, const char* tag, Icone icone) {
    auto* b = Nomme(new QToolButton(centre), nom);
    // The whole caption stays in "Tag", because the button's own text may be emptied or broken in
    // two by ChoisirBoutonsImage.
    b->setProperty("Tag", QString::fromUtf8(tag));
    b->setIcon(DessinerIcone(icone));
    b->setIconSize({32, 32});
    return b;
  };
  Command1 = bouton("Command1", "Actualiser", Icone::Actualiser);
  CheckAutoRefresh = Nomme(new QCheckBox(centre), "CheckAutoRefresh");
  ComNouveau = bouton("ComNouveau", "Nouveau CD", Icone::NouveauCD);
  comcopier = bouton("comcopier", "Copier vers le presse-papiers", Icone::Copier);
  comsave = bouton("comsave", "Enregistrer liste des morceaux", Icone::Enregistrer);
  Comaide = bouton("Comaide", "Aide", Icone::Aide);
  // Nothing can be refreshed, copied or saved before a CD row is chosen: List1_Click enables
  // Command1, and MontrerCompteur the other two when the list has rows.
  for (QWidget* inactif : std::initializer_list<QWidget*>{Command1, comcopier, comsave}) inactif->setEnabled(false);
  // The box lies inside Command1's rectangle and must stay above it to be seen and clicked.
  CheckAutoRefresh->raise();

  Check1 = Nomme(new QCheckBox(QStringLiteral("Afficher le Chemin"), centre), "Check1",
                 "Décochée : Affiche le nom des morceaux / cochée : affiche le chemin des fichiers");
  Check3 = Nomme(new QCheckBox(QStringLiteral("Afficher Nom du CD"), centre), "Check3",
                 "Affiche le nom du CD derrière le nom des morceaux");
  Option1 = Nomme(new QRadioButton(QStringLiteral("Tri = Nom"), centre), "Option1",
                  "Trier les morceaux par nom");
  Option2 = Nomme(new QRadioButton(QStringLiteral("Tri = Chemin"), centre), "Option2",
                  "Trier les morceaux par chemin");
  Option3 = Nomme(new QRadioButton(QStringLiteral("Tri = Taille"), centre), "Option3",
                  "Trier les morceaux par taille");
  Option1->setChecked(true);
  Label1 = Nomme(new QLabel(AucunMorceau, centre), "Label1");
  Label1->adjustSize();
  Image1 = Nomme(new QLabel(centre), "Image1", "Lecteur CD ROM courant / cliquez pour changer");
  Image1->setPixmap(DessinerIcone(Icone::LecteurCD, 16).pixmap(16, 16));
  Label2 = Nomme(new QLabel(QStringLiteral(" D:\\"), centre), "Label2",
                 "Lecteur CD ROM courant / cliquez pour changer");
  LabelLecteur = Nomme(new EtiquetteElidee(QStringLiteral(" Aucun "), centre), "LabelLecteur",
                       "Lecteur courant / cliquez pour modifier");
  CouleurPlayer();
  CommandLecteurMoins = Nomme(new QPushButton(QStringLiteral("<"), centre), "CommandLecteurMoins",
                              "Lecteur audio précédent");
  CommandLecteurPlus = Nomme(new QPushButton(QStringLiteral(">"), centre), "CommandLecteurPlus",
                             "Lecteur audio suivant");
  for (QWidget* b : std::initializer_list<QWidget*>{CommandLecteurMoins, CommandLecteurPlus}) b->setFont(gras);
  Label3 = Nomme(new QLabel(QStringLiteral("Rechercher"), centre), "Label3");
  ComboRech = Nomme(new QComboBox(centre), "ComboRech",
                    "Texte à rechercher (sur le nom du morceau ou le chemin du fichier)");
  ComboRech->setEditable(true);
  // The combo adds nothing by itself when Enter is pressed: Command1_Click rebuilds the history.
  ComboRech->setInsertPolicy(QComboBox::NoInsert);
  // A typed or pasted double quote becomes an apostrophe.
  ComboRech->setValidator(new FiltreSaisie(ComboRech, {}, QLatin1Char('"'), QLatin1Char('\'')));
  for (QWidget* inactif : std::initializer_list<QWidget*>{Check1, Check3, Option1, Option2, Option3, Label3, ComboRech})
    inactif->setEnabled(false);
  for (QLabel* label : {Label1, Label2, LabelLecteur}) label->adjustSize();
  // The design widths suit a narrow system font; a wider stand-in keeps its captions whole.
  Label3->resize(std::max(Label3->width(), Label3->sizeHint().width()), Label3->height());
  // Level 0 gives the first row its starting widths, at least those of the design except for
  // Label1.
  ReduirePremiereRangee(0);

  Formats = new SelecteurFormats(etat, centre, 0);
  connect(Formats, &SelecteurFormats::SelectionModifiee, this, &FrmMP3::SiAutoRefresh);
  connect(Formats, &SelecteurFormats::LegendesChangees, this, &FrmMP3::Form_Resize);

  // A row of -1 means that no row is current any more, which must not start a query.
  connect(List1, &QListWidget::currentRowChanged, this, [this](int ligne) {
    if (ligne >= 0) List1_Click();
  });
  // The right press re-scans the selected CD: it never selects a row itself.
  List1->viewport()->installEventFilter(this);
  connect(Command1, &QToolButton::clicked, this, &FrmMP3::Command1_Click);
  connect(ComNouveau, &QToolButton::clicked, this, &FrmMP3::ComNouveau_Click);
  // clicked comes from the user and not from setChecked, so AppliquerReglages can set these
  // controls without starting a refresh.
  for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{Check1, Check3, Option1, Option2, Option3})
    connect(option, &QAbstractButton::clicked, this, &FrmMP3::SiAutoRefresh);
  connect(CheckAutoRefresh, &QCheckBox::clicked, this, &FrmMP3::SiAutoRefresh);
  // Enter anywhere in the window runs the search, as the default button would.
  for (int touche : {Qt::Key_Return, Qt::Key_Enter})
    connect(new QShortcut(QKeySequence(touche), this), &QShortcut::activated, this, [this] {
      // Going through the button gives Enter the same path as a mouse click, and nothing happens
      // while the button is still disabled.
      if (Command1->isEnabled()) Command1->click();
    });
}

void FrmMP3::CreerMenus() {
  menufichier = Nomme(menuBar()->addMenu(QStringLiteral("&Fichier")), "menufichier");
  // The entries created with false wait for List1_Click. Of these, menuscan and menurenomme also
  // need a row of 1 or more, while menucopier and menurenrigtre follow the number of rows shown.
  menunouveau = Entree(menufichier, "menunouveau", "&Nouveau CD Musical");
  menusupprimer = Entree(menufichier, "menusupprimer", "&Supprimer CD Musical", false);
  menuscan = Entree(menufichier, "menuscan", "&Re-scanner CD Musical", false);
  menurenomme = Entree(menufichier, "menurenomme", "Ren&ommer CD Musical", false);
  menurenrigtre = Entree(menufichier, "menurenrigtre", "&Enregistrer la liste des morceaux", false);
  menurien = Separateur(menufichier, "menurien");
  menuquitter = Entree(menufichier, "menuquitter", "&Quitter");

  menuedition = Nomme(menuBar()->addMenu(QStringLiteral("&Outils")), "menuedition");
  menuactualiser = Entree(menuedition, "menuactualiser", "&Actualiser l'affichage", false);
  menucopier = Entree(menuedition, "menucopier", "&Copier vers le presse-papiers", false);
  // The shortcut belongs to the action, so Ctrl+C does nothing here while the entry is disabled.
  menucopier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  menurien2 = Separateur(menuedition, "menurien2");
  menuRechCD = Entree(menuedition, "menuRechCD", "&Rechercher sur un nouveau CD les titres déjà mémorisés");
  menucopierCD = Entree(menuedition, "menucopierCD", "Copier les fichiers &musicaux d'un nouveau CD sur le disque dur");
  menupelicorn = Entree(menuedition, "menupelicorn", "Se connecter au site &internet Pelicorn");
  menurien3 = Separateur(menuedition, "menurien3");
  menuCDROM = Entree(menuedition, "menuCDROM", "Sélectionner le &lecteur de CD ROM");
  menuChemin = Entree(menuedition, "menuChemin", "Choisir les &Players Audio à utiliser pour la lecture des morceaux");
  MenExt = Entree(menuedition, "MenExt", "Ajouter/&Supprimer formats Audio à gérer");
  menufontes = Entree(menuedition, "menufontes", "Définir la taille et le type de &fonte de caractères des listes");
  menucouleurfontes = Entree(menuedition, "menucouleurfontes", "Définir la couleur de la f&onte de caractères des listes");
  menucouleurfond = Entree(menuedition, "menucouleurfond", "Définir la couleur du fon&d des listes");

  menuaid = Nomme(menuBar()->addMenu(QStringLiteral("&Aide")), "menuaid");
  menuaide = Entree(menuaid, "menuaide", "&Aide");
  menuapropos = Entree(menuaid, "menuapropos", "À &propos de");

  connect(menunouveau, &QAction::triggered, this, &FrmMP3::ComNouveau_Click);
  connect(menuscan, &QAction::triggered, this, &FrmMP3::RescannerCD);
  // Quitting closes the window rather than the application, so that closeEvent saves the settings
  // first and can still refuse.
  connect(menuquitter, &QAction::triggered, this, &QWidget::close);
  connect(menuactualiser, &QAction::triggered, this, &FrmMP3::Command1_Click);
}

void FrmMP3::AppliquerReglages(const ReglagesAffichage& lus) {
  // The whole set is kept: LireControles starts from it, so that settings it reads from no
  // control, such as the colours, are written back unchanged.
  reglages = lus;
  CouleurPlayer();
  LabelLecteur->setText(etat.NomPlayerCourant);
  LabelLecteur->adjustSize();
  QFont police(reglages.Police);
  police.setPointSize(reglages.TaillePolice);
  police.setBold(reglages.Gras);
  police.setItalic(reglages.Italique);
  for (QWidget* liste : std::initializer_list<QWidget*>{List1, DBList2}) {
    liste->setFont(police);
    AppliquerCouleur(liste, QPalette::Text, reglages.CouleurTexte);
    AppliquerCouleur(liste, QPalette::Base, reglages.CouleurFond);
  }
  // The order counts: each selected option clears the ones before it, so if several are set the
  // last wins.
  ChoisirOption(Option1, reglages.Option1);
  ChoisirOption(Option2, reglages.Option2);
  ChoisirOption(Option3, reglages.Option3);
  ComboRech->clear();
  ComboRech->addItems(reglages.Historique);
  // Filling an empty combo selects its first entry. The selection and the text are cleared, or an
  // old search would filter the first list shown.
  ComboRech->setCurrentIndex(-1);
  ComboRech->setEditText(QString());
  DonnerTailleExterieure(*this, etat.LargeurPrincipale, etat.HauteurPrincipale);
  List1->resize(etat.LargeurListeCD / TwipsParPixel, List1->height());
  DBList2->resize(etat.LargeurListeMorceaux / TwipsParPixel, DBList2->height());
  // A QSize serves here as a pair: width() is List1's width and height() is DBList2's width.
  // largeursListes holds the proportion chosen by the user, listesNormales the widths in the
  // normal, unmaximised window.
  largeursListes = {List1->width(), DBList2->width()};
  listesNormales = largeursListes;
  Check1->setChecked(reglages.Check1);
  Check3->setChecked(reglages.Check3);
  CheckAutoRefresh->setChecked(reglages.CheckAutoRefresh);
  Formats->AfficherFormats();
  Label2->setText(etat.LecteurCD.left(1) + QStringLiteral(":\\"));
  Label2->adjustSize();
}

void FrmMP3::RemplirListeCD(const QStringList& lignes) {
  // Clearing and filling the list would otherwise emit currentRowChanged and run List1_Click on a
  // row nobody chose.
  const QSignalBlocker silence(List1);
  List1->clear();
  List1->addItems(lignes);
  List1->setCurrentRow(-1);
  NoterVersion();
}

void FrmMP3::Montrer() {
  // The same codes as EnregistrerTailles writes: 2 maximised, 1 minimised, 0 normal.
  if (etat.EtatPrincipale == 2) showMaximized();
  else if (etat.EtatPrincipale == 1) showMinimized();
  else show();
  Form_Resize();
}

void FrmMP3::ChoisirBoutonsImage(bool iconesSeules) {
  for (QToolButton* b : {Command1, ComNouveau, comcopier, comsave, Comaide}) {
    // The caption is worked out afresh from the tag, not from the text left by an earlier layout.
    const QString tag = b->property("Tag").toString();
    b->setToolButtonStyle(iconesSeules ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    // The caption takes the button's two lines, the frame left aside; the tooltip stays, for
    // a caption that a wide font still cuts.
    const int largeur = b->width() - 2 * (b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + 1);
    const QFontMetrics mesures = b->fontMetrics();
    b->setText(iconesSeules ? QString()
                            : CouperLegende(tag, largeur, [&](const QString& t) { return mesures.horizontalAdvance(t); }));
    b->setToolTip(tag);
  }
}

void FrmMP3::ReduirePremiereRangee(int niveau) {
  // Level 0 keeps the design widths as a minimum, level 1 brings each control down to its caption,
  // and each further level takes half a point off the font: from 8 points, level 3 gives 7.
  QFont police;
  if (niveau >= 2) {
    police = font();
    police.setPointSizeF(font().pointSizeF() - 0.5 * (niveau - 1));
  }
  for (QWidget* controle : std::initializer_list<QWidget*>{Check1, Check3, Option1, Option2, Option3, Label1}) {
    // An empty font inherits the window's.
    controle->setFont(police);
    // Label1 has no minimum, since its text changes with the count.
    const int design = niveau == 0 && controle != Label1 ? PlacesDeConception()[controle->objectName()].width() : 0;
    // sizeHint depends on the font, which must therefore be set before it is asked.
    controle->resize(std::max(design, controle->sizeHint().width()), controle->height());
  }
  niveauPremiereRangee = niveau;
}

void FrmMP3::Form_Resize() {
  // A minimised window has no useful size to lay out; the layout is left as it was.
  if (isMinimized()) return;
  const bool normale = !isMaximized() && !isFullScreen();
  // A normal window's frame may not be known yet: its outer size is the one kept for it.
  const QSize exterieure = normale ? QSize(LargeurExterieureTwips(*this), HauteurExterieureTwips(*this))
                                   : frameGeometry().size() * TwipsParPixel;
  // Below the minimum, the window is given a larger outer size and nothing is laid out in this
  // pass, because the size just read no longer holds.
  if (normale && (exterieure.height() < HauteurExterieureMin || exterieure.width() < LargeurExterieureMin)) {
    DonnerTailleExterieure(*this, std::max(exterieure.width(), LargeurExterieureMin),
                           std::max(exterieure.height(), HauteurExterieureMin));
    return;
  }
  // Direct children only: the inner widgets of a list or a combo are placed by their owner.
  const QList<QWidget*> controles = centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // The places are read again at each call, so a new try sees the widths ReduirePremiereRangee has
  // just set.
  auto calculer = [&] {
    return CalculerDisposition(centralWidget()->size(), exterieure.height(), PlacesAMettre(), etat.Formats.DernierFormat);
  };
  // The first row keeps its texts whole: when its smallest gaps leave it too wide (the
  // stand-in font is wider than the design's), its captions give up their spare width, then
  // its font shrinks.
  if (niveauPremiereRangee != 0) ReduirePremiereRangee(0);
  // The format boxes' widths follow their captions.
  Formats->MontrerFormats();
  Disposition disposition = calculer();
  // One level at a time, so the texts shrink no more than needed. At the last level the row may
  // still be too wide; it then starts at the left edge with its smallest gaps.
  while (disposition.DepassementPremiereRangee > 0 && niveauPremiereRangee < NiveauMaxPremiereRangee) {
    ReduirePremiereRangee(niveauPremiereRangee + 1);
    disposition = calculer();
  }

  for (int i = 0; i < NombreBoitesFormats; ++i) Formats->CheckFormat[i]->setVisible(i <= disposition.DerniereBoite);
  Formats->CommandExtMoins->setVisible(disposition.Fleches);
  Formats->CommandExtPlus->setVisible(disposition.Fleches);
  // This reads the buttons' widths before the new places are applied, which works because the
  // layout changes their heights and positions but not their widths.
  ChoisirBoutonsImage(disposition.IconesSeules);
  for (QWidget* controle : controles) {
    const auto place = disposition.Nouvelles.constFind(controle->objectName());
    if (place != disposition.Nouvelles.constEnd() && *place != controle->geometry()) controle->setGeometry(*place);
  }
  // A maximised or full-screen layout must not replace the widths the normal window comes back to.
  if (normale) listesNormales = QSize(List1->width(), DBList2->width());
}

void FrmMP3::LabelReglage_Appui(Qt::MouseButton bouton, double x) {
  // Either button may start a drag; a second one pressed meanwhile is ignored, so the starting
  // point stays.
  if ((bouton != Qt::LeftButton && bouton != Qt::RightButton) || etat.GlisseReglage != 0) return;
  etat.SourisX = static_cast<float>(x);
  etat.GlisseReglage = 1;
}

void FrmMP3::LabelReglage_Mouvement(double x) {
  if (etat.GlisseReglage != 1 || x == etat.SourisX) return;
  // x is measured inside the bar, which moves with the drag, so SourisX stays the point where the
  // bar was taken. Taken at 8 and now at 3, the border goes 5 pixels to the left, and the mouse is
  // at 8 in the bar again.
  Places places;
  for (QWidget* controle : std::initializer_list<QWidget*>{List1, LabelReglage, DBList2, Label4, Label5})
    places.insert(controle->objectName(), controle->geometry());
  if (!DeplacerReglage(places, qRound(etat.SourisX - x))) return;
  largeursListes = {places[List1->objectName()].width(), places[DBList2->objectName()].width()};
  // Outside the normal state the normal window's widths are no longer known once the border moves;
  // EnregistrerTailles then works them out from the new proportion.
  if (!isMaximized() && !isFullScreen()) listesNormales = largeursListes;
  else listesNormales.reset();
  for (QWidget* controle : std::initializer_list<QWidget*>{List1, LabelReglage, DBList2, Label4, Label5}) {
    controle->setGeometry(places[controle->objectName()]);
    // Painted at once rather than at the next event, so that the lists follow the mouse.
    controle->repaint();
  }
}

ChoixListe FrmMP3::LireChoix() const {
  ChoixListe choix;
  choix.LigneCD = List1->currentRow();
  // Row 0 is not a CD, so NomCD is left as it is by default for it, as it is for -1.
  if (choix.LigneCD >= 1) choix.NomCD = List1->item(choix.LigneCD)->text();
  choix.Recherche = ComboRech->currentText();
  // 0 stands for no option selected, which the settings may bring about through ChoisirOption.
  choix.Tri = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : 0;
  choix.Chemin = Cochee(Check1);
  choix.NomDuCD = Cochee(Check3);
  return choix;
}

void FrmMP3::ActualiserListe() {
  try {
    // The leading :: is needed: without it the name would mean this method. When the function
    // returns false, the count and the buttons stay as they are.
    if (::ActualiserListe(etat, LireChoix(), *Data1)) MontrerCompteur();
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
}

void FrmMP3::MontrerCompteur() {
  // Copying and saving make sense only with rows to write, so an empty result turns off again what
  // List1_Click has just enabled.
  const bool morceaux = Data1->Nombre() > 0;
  for (QAction* action : {menucopier, menurenrigtre}) action->setEnabled(morceaux);
  for (QWidget* bouton : std::initializer_list<QWidget*>{comsave, comcopier}) bouton->setEnabled(morceaux);
  Label1->setText(TexteCompteur(Data1->Nombre()));
  Label1->adjustSize();
  MontrerDureeTotale();
  // A longer count may need the first row laid out again.
  Form_Resize();
}

void FrmMP3::List1_Click() {
  DBList2->setEnabled(true);
  for (QWidget* controle :
       std::initializer_list<QWidget*>{Command1, Check1, Option1, Option2, Option3, Check3, Label3, ComboRech})
    controle->setEnabled(true);
  for (QAction* action : {menucopier, menuactualiser, menurenrigtre, menusupprimer}) action->setEnabled(true);
  const bool vraiCD = List1->currentRow() >= 1;
  menuscan->setEnabled(vraiCD);
  menurenomme->setEnabled(vraiCD);
  // The refresh comes last, so that MontrerCompteur has the final word on the entries for copying
  // and saving.
  ActualiserListe();
}

void FrmMP3::Command1_Click() {
  ActualiserListe();
  // The text is read before the combo is emptied below. The refresh has already run with it, and a
  // blank text is not put into the history.
  const QString texte = ComboRech->currentText();
  if (texte.trimmed().isEmpty()) return;
  QStringList historique;
  for (int i = 0; i < ComboRech->count(); ++i) historique << ComboRech->itemText(i);
  ComboRech->clear();
  ComboRech->addItems(MemoriserRecherche(texte, historique));
  ComboRech->setCurrentIndex(0);
}

void FrmMP3::SiAutoRefresh() {
  // Without the tick, changes wait for Command1. As the box itself is connected here, ticking it
  // refreshes at once and clearing it does nothing.
  if (Cochee(CheckAutoRefresh)) ActualiserListe();
}

bool FrmMP3::eventFilter(QObject* objet, QEvent* evenement) {
  // The event isn't consumed: it goes on to the central widget after the layout.
  if (objet == centralWidget() && evenement->type() == QEvent::Resize) Form_Resize();
  if (objet == List1->viewport() && evenement->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton) {
    if (List1->currentRow() >= 1) RescannerCD();
    // The press is swallowed even when no CD is chosen, so the list doesn't see it and the row
    // stays the same.
    return true;
  }
  return QMainWindow::eventFilter(objet, evenement);
}

Places FrmMP3::PlacesActuelles() const {
  Places places;
  // The places are keyed by name, so two children with the same name would share one entry.
  for (const QWidget* controle : centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    places.insert(controle->objectName(), controle->geometry());
  return places;
}

Places FrmMP3::PlacesAMettre() const {
  Places places = PlacesActuelles();
  // The kept widths replace those on screen. A narrow window brings the lists to their minimums
  // and rounds them, and starting from that would lose the user's proportion when the window grows
  // again.
  places[List1->objectName()].setWidth(largeursListes.width());
  places[DBList2->objectName()].setWidth(largeursListes.height());
  // The captions that the layout may cut ask for the width of their whole text.
  places[LabelLecteur->objectName()].setWidth(LabelLecteur->sizeHint().width());
  for (const QCheckBox* boite : Formats->CheckFormat) places[boite->objectName()].setWidth(boite->sizeHint().width());
  return places;
}

void FrmMP3::EnregistrerTailles() {
  // Minimised is tested first, because a window minimised from the maximised state can report
  // both.
  etat.EtatPrincipale = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  // The normal geometry is what a maximised or minimised window comes back to.
  etat.HauteurPrincipale = HauteurExterieureTwips(*this);
  etat.LargeurPrincipale = LargeurExterieureTwips(*this);
  QSize listes(List1->width(), DBList2->width());
  if (etat.EtatPrincipale != 0) {
    // The list widths the normal window gets back, laid out as it will be.
    if (listesNormales) {
      // Still known from the last normal layout, so nothing has to be computed.
      listes = *listesNormales;
    } else {
      // The window's size less the central widget's is what the menu bar takes. Taking it off the
      // normal inner size gives the area the layout would get.
      const QSize interieure = TailleInterieureNormale(*this) - (size() - centralWidget()->size());
      Places normales =
          CalculerDisposition(interieure, etat.HauteurPrincipale, PlacesAMettre(), etat.Formats.DernierFormat).Nouvelles;
      listes = {normales[List1->objectName()].width(), normales[DBList2->objectName()].width()};
    }
  }
  // Back to twips, as AppliquerReglages divides by TwipsParPixel when it reads them.
  etat.LargeurListeCD = listes.width() * TwipsParPixel;
  etat.LargeurListeMorceaux = listes.height() * TwipsParPixel;
}

ReglagesAffichage FrmMP3::LireControles() const {
  ReglagesAffichage lus = reglages;
  // List1 stands for both lists, which AppliquerReglages gives the same font.
  const QFont police = List1->font();
  lus.Police = police.family();
  lus.Gras = police.bold();
  lus.Italique = police.italic();
  lus.TaillePolice = qRound(police.pointSizeF());
  lus.Option1 = Option1->isChecked();
  lus.Option2 = Option2->isChecked();
  lus.Option3 = Option3->isChecked();
  lus.Check1 = Cochee(Check1);
  lus.Check3 = Cochee(Check3);
  lus.CheckAutoRefresh = Cochee(CheckAutoRefresh);
  lus.Historique.clear();
  for (int i = 0; i < ComboRech->count(); ++i) lus.Historique << ComboRech->itemText(i);
  return lus;
}

void FrmMP3::closeEvent(QCloseEvent* evenement) {
  // A cataloguing lets events run; the disabled window cannot be closed meanwhile.
  if (nouveauCD) {
    evenement->ignore();
    return;
  }
  if (!fermee) {
    // Set before the work starts, so that another close event, even one that quit() brings about,
    // doesn't save and close a second time.
    fermee = true;
    // The sizes and the player's name must be in etat before FermerProgramme writes the settings.
    EnregistrerTailles();
    etat.NomPlayerCourant = LabelLecteur->text();
    // The total's reader goes first: the catalogue's last connection then tidies its files away.
    if (dureeTotale) dureeTotale->Abandonner();
    // A failure is reported, but the program still ends.
    if (!FermerProgramme(etat, LireControles()))
      MontrerErreur(this, QStringLiteral("Les réglages n'ont pas pu être enregistrés dans \"%1\".")
                              .arg(etat.CheminAppli + NomFichierReglages));
    QCoreApplication::quit();
  }
  evenement->accept();
}
