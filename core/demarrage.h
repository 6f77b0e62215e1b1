#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/tableformats.h"
#include "platform/lecteurs/lecteurs.h"
#include "platform/sqlite/basesqlite.h"

class Utilisateur;

// The program-wide state: one instance, created by main and filled by Demarrer; windows
// and procedures take it by reference. Plain data plus the open catalogue.
struct Etat {
  // The native program directory, ending with the native separator; every data file lives there.
  QString CheminAppli;
  std::unique_ptr<BaseSqlite> BaseCatalogue;
  // The file-system service, created once CheminAppli is known.
  std::unique_ptr<ServiceLecteurs> Fso;

  TableFormats Formats;
  int DecalageFormats = 0;
  int BloquerClicFormat = 0;

  static constexpr int MaxPlayers = 200;
  std::array<std::array<QString, 2>, MaxPlayers + 1> Players;
  int16_t NbPlayers = 0;
  int16_t PlayerCourant = 0;
  QString CheminPlayerCourant;
  QString NomPlayerCourant = QStringLiteral(" Aucun ");  // the caption of LabelLecteur

  QString LecteurCD = QStringLiteral("D:");
  QString NomCD;
  std::atomic<int> Abandon = 0;
  int Redemarrage = 0;

  // The walk and the cataloguing.
  qint64 NbFichiers = 0;
  QStringList NomsIllisibles;  // the walk's names that are not UTF-8, as decoded (drive form)
  int ModeRescan = 0;        // 1: the next cataloguing replaces the CD without asking
  int NouveauCDOuvert = 0;   // 1 while the new-CD window is open
  int AttenteTropLong = 0;
  int ChoixTropLong = 0;     // the long-name answer that lasts for one cataloguing (1 or 3)

  QString TitreLu;
  qint64 TailleLue = 0;
  double TailleMorceau = 0;
  QString TexteTaille;
  int ListeArmee = 0;
  // The track list's mouse: 1 after a left press until the next click; 1 after any press
  // but a right one (a double-click plays the list only then); who opened the track
  // information (0 the main window, 1 the search results, 2 the copy window).
  int AppuiGauche = 0;
  int DoubleClicPermis = 0;
  int OrigineInfoTitre = 0;

  // Window sizes in twips and states (0 normal, 1 minimised, 2 maximised).
  // The main window starts at its design size: 642 x 434 pixels inside, lists 153 and 329 wide.
  int32_t HauteurPrincipale = 7380, LargeurPrincipale = 9750;
  int32_t LargeurListeCD = 153 * 15, LargeurListeMorceaux = 329 * 15;
  int32_t EtatPrincipale = 0;
  int32_t HauteurInfoCopie = 0, LargeurInfoCopie = 0, EtatInfoCopie = 0;
  int32_t HauteurInfoRech = 0, LargeurInfoRech = 0, EtatInfoRech = 0;

  // The splitter of the main window: 1 while it is dragged, and where the drag began.
  int GlisseReglage = 0;
  float SourisX = 0, SourisY = 0;

  // Copy options.
  uint8_t OptionIgnorer = 0, OptionDoublons = 0, SansRepertoires = 0;
  QString LecteurDestination, DossierDestination;
  QString FiltreTexte;  // trimmed and upper-cased; empty: no filter

  // The analysis of a new CD (0 copy, 1 search) and the copy that may follow it.
  int ModeAnalyse = 0;
  int CopieDemandee = 0;
  int AnalyseTerminee = 0;
  qint64 NbMorceaux = 0;
  qint64 NbSelectionnes = 0;
  double TailleSelection = 0;
  std::array<double, 4> TotauxTaille{};
  std::array<QString, 4> TextesTaille;
  int RenommerTous = 0;
  QString NomFichierCopie;
};

// The row that stands for the whole catalogue, always first in the list of CD names.
inline const QString TousLesTitres = QStringLiteral("*** TOUS LES TITRES ***");

// The program directory from the working directory: a root keeps its single separator.
QString CheminAppliDepuis(const QString& dossierCourant);

// Opens CheminAppli + "Tunevault.mdb", creating an empty catalogue when it is missing or
// holds no table Listdonnees. Throws ErreurCatalogue (with its French message) for a file
// that is not a usable catalogue, which is then left untouched.
// `utilisateur`, when given, sees the progress of an older catalogue's update.
void OuvrirBase(Etat& etat, Utilisateur* utilisateur = nullptr);

// The rows of the list of CD names: the all-CDs row, then every distinct CD name in order.
QStringList LignesListeCD(Etat& etat);

// Start-up. First run (Redemarrage = 0): fixes CheminAppli from the working directory,
// opens the catalogue, installs the default formats and the "Aucun" player, then calls
// lireReglages (the settings live above the core). Every run: Abandon = 0 and the rows of
// the list of CD names are returned, nothing selected.
QStringList Demarrer(Etat& etat, const std::function<void(Etat&)>& lireReglages = {},
                     Utilisateur* utilisateur = nullptr);

// What the first start does with the catalogue: the window creates a missing one; the
// command leaves a missing one missing (BaseCatalogue stays empty), or does not open it at all
// for a word that needs none, since opening may write the file.
enum class OuvertureCatalogue { Creer, SiPresent, Jamais };

// The first start in the native program directory `cheminAppli` (ending with the separator),
// as Demarrer does it but with the catalogue opened as `ouverture` says. The list files that
// programs gone (killed) left in the directory are deleted.
void DemarrerDans(Etat& etat, const QString& cheminAppli, OuvertureCatalogue ouverture,
                  const std::function<void(Etat&)>& lireReglages = {}, Utilisateur* utilisateur = nullptr);

// This run's own list file of a drive walk, beside the catalogue: two programs working in
// the same directory (the window and the command) never share one.
QString CheminFichierListe(const Etat& etat);

// CheminFichierListe, the file created when missing and held by its lock while the program
// runs: a later start deletes the list files of programs that are gone, never a held one.
QString PrendreFichierListe(const Etat& etat);

// The end of the closing sequence: the catalogue is closed and this run's list file and the
// playlist are deleted, errors ignored.
void TerminerProgramme(Etat& etat);
