#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <optional>

#include "core/requeteliste.h"
#include "mainwindow/disposition.h"
#include "platform/formes/utilisateurfenetre.h"
#include "settings/reglages.h"

struct Etat;
class BarreReglage;
class FrmNouveauCD;
class ListeMorceaux;
class ModeleMorceaux;
class SelecteurFormats;
class QAction;
class QLabel;
class QProgressBar;
class QMenu;

// The main window: the list of CD names, the track list, the picture buttons, the display
// and sort options, the search box and the format row.
class FrmMP3 : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmMP3(Etat& etat);
  ~FrmMP3() override;

  // What the settings file gave the window's controls, and the saved size and state.
  void AppliquerReglages(const ReglagesAffichage& reglages);
  // Rebuilds the list of CD names; no row is selected.
  void RemplirListeCD(const QStringList& lignes);
  // Shows the window in the state it was saved in.
  void Montrer();
  void Form_Resize();
  void ActualiserListe();

  QLabel *Label4, *Label5, *Label1, *Label2, *Label3, *LabelLecteur, *Image1;
  QListWidget* List1;
  BarreReglage* LabelReglage;
  ListeMorceaux* DBList2;
  ModeleMorceaux* Data1;
  QToolButton *Command1, *ComNouveau, *comcopier, *comsave, *Comaide;
  QCheckBox *CheckAutoRefresh, *Check1, *Check3;
  QRadioButton *Option1, *Option2, *Option3;
  QPushButton *CommandLecteurMoins, *CommandLecteurPlus;
  QComboBox* ComboRech;
  SelecteurFormats* Formats;

  QMenu *menufichier, *menuedition, *menuaid;
  QAction *menunouveau, *menusupprimer, *menuscan, *menurenomme, *menurenrigtre, *menurien, *menuquitter;
  QAction *menuactualiser, *menucopier, *menurien2, *menuRechCD, *menucopierCD, *menupelicorn, *menurien3;
  QAction *menuCDROM, *menuChemin, *MenExt, *menufontes, *menucouleurfontes, *menucouleurfond;
  QAction *menuaide, *menuapropos;

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void CreerControles(QWidget* centre);
  void CreerMenus();
  void List1_Click();
  void ComNouveau_Click();
  void CommandNouveauOK_Click();
  void RescannerCD();
  // Runs CataloguerCD with this window's user side; the new-CD window shows the progress.
  void LancerCatalogue(FrmNouveauCD& fenetre);
  // A window of a long operation answers for the program: the boxes over it, the progress on
  // its label and bar, the busy pointer over `occupees` while a walk runs.
  void ConfierUtilisateur(QWidget& fenetre, QLabel* texte, QProgressBar* barre, const QList<QWidget*>& occupees);
  // The operation is over: no progress and no busy pointer any more; the boxes stay over
  // the window.
  void FinirProgression();
  // The window is gone: the boxes come back over this window, and nothing of it is asked.
  void ReprendreUtilisateur();
  // Selects the CD row of this name, from the second row on, as a click would.
  void ChoisirCD(const QString& nom);
  void RemettreLabel2();
  void Command1_Click();
  void SiAutoRefresh();
  void LabelReglage_Appui(Qt::MouseButton bouton, double x);
  void LabelReglage_Mouvement(double x);
  void ChoisirBoutonsImage(bool iconesSeules);
  // The first row's texts at a level: 0 as designed, 1 without their spare width, then each
  // level half a point smaller.
  void ReduirePremiereRangee(int niveau);
  ChoixListe LireChoix() const;
  // The controls' geometry by name, as the layout rules take it.
  Places PlacesActuelles() const;
  // The same, with the list widths that the layout scales.
  Places PlacesAMettre() const;
  void EnregistrerTailles();
  ReglagesAffichage LireControles() const;

  // Players: LabelLecteur, menuChemin, the player arrows (frmmp3players.cpp).
  void ConnecterPlayers();
  // LabelLecteur dark blue while a player is current, dark red when none is.
  void CouleurPlayer();
  // LabelLecteur shows the current player: caption, colour, and its place before the arrows.
  void MontrerPlayerCourant();
  void CommandLecteurPlus_Click();
  void CommandLecteurMoins_Click();
  // Opens the players window; true when the user chose a usable player there.
  bool menuChemin_Click();
  // Track actions on DBList2: play, play all, track information (frmmp3morceaux.cpp).
  void ConnecterMorceaux();
  void DBList2_MouseDown(Qt::MouseButton bouton);
  void DBList2_MouseUp();
  void EcouterTitre();
  void EcouterTous();
  void AfficherInfosTitre();
  // Label1 reads "Aucun morceau.": every track action does nothing.
  bool ListeVide() const;
  // The track information window, made at its first use and owned by this window.
  class FrmInfoTitre* infoTitre = nullptr;
  // While the playlist is written the list takes no action and the window stays open.
  bool ecouteEnCours = false;
  // List export and display preferences (frmmp3affichage.cpp).
  void ConnecterAffichage();
  void EnregistrerListe();
  void CopierListe();
  void ChoisirPolice();
  void ChoisirCouleurTexte();
  void ChoisirCouleurFond();
  void ChoisirLecteurCD();
  // The query the track list shows, as Data1 last ran it.
  RequeteListe RequeteAffichee() const;

  // Audio formats editing (frmmp3formats.cpp).
  void ConnecterFormats();
  void MenExt_Click();
  // The extension window, then every format selected, the boxes reset and the list rebuilt.
  void GererFormats();

  // Renaming and deleting CDs (frmmp3cdmanage.cpp).
  void ConnecterCD();
  void menurenomme_Click();
  // What the renaming window asks: true when the CD has its new name, selected in List1.
  bool RenommerCD(const QString& ancien, const QString& nouveau);
  void SupprimerCD();
  // The renaming window while it is open; the main window is hidden meanwhile.
  class FrmRenommer* renommer = nullptr;

  // Help and about (frmmp3aide.cpp).
  void ConnecterAide();
  void Comaide_Click();
  void menuapropos_Click();
  void menupelicorn_Click();
  // The help window, made at its first use and owned by this window.
  class FrmAide* aide = nullptr;

  // Searching a new CD for the tracks already catalogued (frmmp3recherche.cpp).
  void ConnecterRecherche();
  void menuRechCD_Click();

  // Copying a new CD to disk (frmmp3copie.cpp).
  void ConnecterCopie();
  void menucopierCD_Click();
  // The copy options, loaded at their first use and kept (hidden) until the program ends.
  std::shared_ptr<class FrmCDcopy> copieCD;

  // Following other programs' changes to the catalogue (frmmp3suivi.cpp).
  void ConnecterSuivi();
  // About once a second, while nothing is asked, opened or held down: once the catalogue
  // stays still after a change, List1 follows it, and the track list too when
  // CheckAutoRefresh is ticked.
  void SuivreCatalogue();
  bool EnVeille() const;
  // List1 shows the catalogue as it is now.
  void NoterVersion();
  // Label1 shows the track count of Data1, and the exports are enabled when there are tracks.
  void MontrerCompteur();
  // Label1's tooltip gives the total duration of Data1's rows, computed away from the window.
  void MontrerDureeTotale();
  class CalculDureeTotale* dureeTotale = nullptr;
  class QTimer* veille = nullptr;
  // The data version last seen, and whether the lists have yet to follow it.
  std::optional<qint64> versionVue;
  bool enRetard = false;

  Etat& etat;
  ReglagesAffichage reglages;
  static constexpr int NiveauMaxPremiereRangee = 5;  // 6 points for the 8 of the window
  int niveauPremiereRangee = 0;
  // The widths of List1 and DBList2 that the settings or the splitter last gave: the layout
  // scales these, not the widths an earlier size rounded, so a window resized and resized
  // back (as when its frame becomes known after it is shown) gets its lists back exactly.
  QSize largeursListes{153, 329};  // (List1, DBList2)
  // The list widths of the last layout of the normal window (at start, the saved ones); none
  // once the splitter moved while maximised, and they are worked out again.
  std::optional<QSize> listesNormales = largeursListes;
  bool fermee = false;
  UtilisateurFenetre utilisateur;
  // The new-CD window while it is open (a new CD or a re-scan); the main window is disabled then.
  std::unique_ptr<FrmNouveauCD> nouveauCD;
};
