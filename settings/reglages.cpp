/*
 * Loads the settings file into Etat and ReglagesAffichage, and writes them back. The file has no
 * keys, so LireGroupes and SauverReglages must name the same values in the same order; one added
 * to either must be added to the other at the same place. Reading stops at the first bad value and
 * leaves the rest as it stood. LireReglages then settles what may disagree: the current player and
 * the CD-ROM drive.
 */
#include "settings/reglages.h"

#include "core/demarrage.h"
#include "settings/lignesreglages.h"
#include "settings/players.h"

#include <algorithm>

namespace {

constexpr int Min32 = INT32_MIN, Max32 = INT32_MAX;

// A first start shows and copies every format, so a new catalogue shows its tracks.
void ToutSelectionner(TableFormats& formats) {
  for (int i = 0; i <= formats.DernierFormat; ++i) formats.SelFormat[i] = {1, 1};
}

bool LireFormats(LecteurLignes& lignes, TableFormats& formats) {
  // The value is the last index, not a count: -1 is an empty table, and the upper bound keeps the
  // loops inside the table's capacity.
  const auto dernier = lignes.Entier(-1, TableFormats::Capacite - 1);
  if (!dernier) return false;
  // The extensions replace the table only when all of them were read.
  TableFormats lus;
  for (int i = 0; i <= *dernier; ++i) {
    const auto extension = lignes.Texte();
    if (!extension || extension->trimmed().isEmpty()) return false;
    lus.ExtFormat[i] = extension->trimmed().toUpper();
  }
  formats.ExtFormat = lus.ExtFormat;
  formats.DernierFormat = *dernier;
  // Selections the file cannot give stay selected, as at a first start.
  ToutSelectionner(formats);
  // The file holds the whole first column, then the whole second. With two formats the order is
  // [0][0], [1][0], [0][1], [1][1]; damage at the third value leaves the second column selected.
  for (int colonne = 0; colonne < 2; ++colonne)
    for (int i = 0; i <= *dernier; ++i) {
      const auto choix = lignes.Entier(0, 255);
      if (!choix) return false;
      formats.SelFormat[i][colonne] = static_cast<uint8_t>(*choix);
    }
  return true;
}

bool LirePlayers(LecteurLignes& lignes, Etat& etat) {
  // Checked against NbPlayers once that is read.
  const auto courant = lignes.Entier(Min32, Max32);
  if (!courant) return false;
  // An index out of range must stay so once cut to 16 bits. With 200 players at most, 65537
  // becomes 201, which LireReglages rejects, whereas the bare cast would turn it into 1.
  etat.PlayerCourant = static_cast<int16_t>(std::clamp(*courant, -1, Etat::MaxPlayers + 1));
  const auto nom = lignes.Texte();
  if (!nom) return false;
  etat.NomPlayerCourant = *nom;
  const auto nombre = lignes.Entier(0, Etat::MaxPlayers);
  if (!nombre) return false;
  for (int i = 1; i <= *nombre; ++i) {
    const auto nomPlayer = lignes.Texte();
    const auto chemin = nomPlayer ? lignes.Texte() : std::nullopt;
    if (!chemin) return false;
    etat.Players[i] = {*nomPlayer, *chemin};
    // Raised after each complete pair, so damage in the third player keeps the first two.
    etat.NbPlayers = static_cast<int16_t>(i);
  }
  // Matters when the count is 0: the loop has not run and NbPlayers would keep its earlier value.
  etat.NbPlayers = static_cast<int16_t>(*nombre);
  return true;
}

// Reads one value into its place and tells whether the file is still sound.
struct Lecture {
  // A reference, because LireGroupes also hands the reader to LirePlayers between two calls made
  // here; a copy would lose the common position. On failure the methods leave cible untouched, so
  // its default stands.
  LecteurLignes& lignes;
  bool Entier(int32_t& cible, int minimum = Min32, int maximum = Max32) {
    const auto valeur = lignes.Entier(minimum, maximum);
    if (valeur) cible = *valeur;
    return valeur.has_value();
  }
  bool Octet(uint8_t& cible, int maximum) {
    const auto valeur = lignes.Entier(0, maximum);
    if (valeur) cible = static_cast<uint8_t>(*valeur);
    return valeur.has_value();
  }
  bool OuiNon(bool& cible) {
    const auto valeur = lignes.Entier(0, 255);
    if (valeur) cible = *valeur != 0;
    return valeur.has_value();
  }
  bool CaseACocher(bool& cible) {
    const auto valeur = lignes.Entier(0, 2);
    if (valeur) cible = *valeur != 0;
    return valeur.has_value();
  }
  bool Texte(QString& cible) {
    const auto valeur = lignes.Texte();
    if (valeur) cible = *valeur;
    return valeur.has_value();
  }
};

// The order of the tests is the order of the file: || goes from left to right and stops at the
// first failure, so nothing after a bad line is read.
void LireGroupes(LecteurLignes& lignes, Etat& etat, ReglagesAffichage& affichage) {
  Lecture lire{lignes};
  if (!LireFormats(lignes, etat.Formats)) return;
  for (int32_t* taille : {&etat.HauteurInfoCopie, &etat.HauteurInfoRech, &etat.HauteurPrincipale,
                          &etat.LargeurInfoCopie, &etat.LargeurInfoRech, &etat.LargeurPrincipale,
                          &etat.LargeurListeCD, &etat.LargeurListeMorceaux})
    if (!lire.Entier(*taille)) return;
  for (int32_t* etatFenetre : {&etat.EtatInfoCopie, &etat.EtatInfoRech, &etat.EtatPrincipale})
    if (!lire.Entier(*etatFenetre, 0, 2)) return;
  if (!LirePlayers(lignes, etat)) return;
  if (!lire.Texte(affichage.Police) || !lire.OuiNon(affichage.Gras) || !lire.OuiNon(affichage.Italique) ||
      !lire.Entier(affichage.TaillePolice, 1, 1638) || !lire.Entier(affichage.CouleurTexte) ||
      !lire.Entier(affichage.CouleurFond))
    return;
  if (!lire.OuiNon(affichage.Option1) || !lire.OuiNon(affichage.Option2) || !lire.OuiNon(affichage.Option3))
    return;
  if (!lire.CaseACocher(affichage.Check1) || !lire.CaseACocher(affichage.Check3) ||
      !lire.CaseACocher(affichage.CheckAutoRefresh))
    return;
  if (!lire.Octet(etat.OptionIgnorer, 2) || !lire.Octet(etat.OptionDoublons, 2) ||
      !lire.Octet(etat.SansRepertoires, 1))
    return;
  if (!lire.Texte(etat.LecteurCD) || !lire.Texte(etat.DossierDestination) ||
      !lire.Texte(etat.LecteurDestination) || !lire.Texte(etat.NomCD) || !lire.Texte(etat.CheminPlayerCourant))
    return;
  // A count above MaxHistorique is refused whole, leaving the history empty; a file cut short
  // keeps the entries read so far.
  const auto nombre = lignes.Entier(0, MaxHistorique);
  if (!nombre) return;
  for (int i = 0; i < *nombre; ++i) {
    const auto entree = lignes.Texte();
    if (!entree) return;
    affichage.Historique << *entree;
  }
}

}  // namespace

ReglagesAffichage LireReglages(Etat& etat) {
  ReglagesAffichage affichage;
  ToutSelectionner(etat.Formats);
  // The two texts are joined as they are, so CheminAppli must end with a separator.
  LecteurLignes lignes(etat.CheminAppli + NomFichierReglages);
  LireGroupes(lignes, etat, affichage);
  // A current player that is not one of the players read is none.
  if (etat.PlayerCourant < 0 || etat.PlayerCourant > etat.NbPlayers) ChoisirPlayer(etat, 0);
  VerifierLecteurCD(etat);
  return affichage;
}

// The comparison is exact, on an upper case letter and a colon. With CD-ROM drives D and F listed
// in that order, "F:" is kept and "E:" becomes "D:"; with no such drive the text stays as it was.
void VerifierLecteurCD(Etat& etat) {
  const Lecteur* premier = nullptr;
  for (const Lecteur& lecteur : etat.Fso->Lecteurs()) {
    if (lecteur.Type != LecteurCdrom) continue;
    if (QString(lecteur.Lettre.toUpper()) + QLatin1Char(':') == etat.LecteurCD) return;
    if (!premier) premier = &lecteur;
  }
  if (premier) etat.LecteurCD = QString(premier->Lettre.toUpper()) + QLatin1Char(':');
}

bool SauverReglages(const Etat& etat, const ReglagesAffichage& affichage) {
  EcrivainLignes ecrire;
  const TableFormats& formats = etat.Formats;
  ecrire.Entier(formats.DernierFormat);
  for (int i = 0; i <= formats.DernierFormat; ++i) ecrire.Texte(formats.ExtFormat[i]);
  for (int colonne = 0; colonne < 2; ++colonne)
    for (int i = 0; i <= formats.DernierFormat; ++i) ecrire.Entier(formats.SelFormat[i][colonne]);
  for (int32_t valeur : {etat.HauteurInfoCopie, etat.HauteurInfoRech, etat.HauteurPrincipale, etat.LargeurInfoCopie,
                         etat.LargeurInfoRech, etat.LargeurPrincipale, etat.LargeurListeCD,
                         etat.LargeurListeMorceaux, etat.EtatInfoCopie, etat.EtatInfoRech, etat.EtatPrincipale})
    ecrire.Entier(valeur);
  ecrire.Entier(etat.PlayerCourant);
  ecrire.Texte(etat.NomPlayerCourant);
  ecrire.Entier(etat.NbPlayers);
  for (int i = 1; i <= etat.NbPlayers; ++i) {
    ecrire.Texte(etat.Players[i][0]);
    ecrire.Texte(etat.Players[i][1]);
  }
  ecrire.Texte(affichage.Police);
  ecrire.OuiNon(affichage.Gras);
  ecrire.OuiNon(affichage.Italique);
  // A value outside the range LireGroupes accepts, here 1 to 1638, would end the next reading at
  // this line and lose all that follows.
  ecrire.Entier(affichage.TaillePolice);
  ecrire.Entier(affichage.CouleurTexte);
  ecrire.Entier(affichage.CouleurFond);
  ecrire.OuiNon(affichage.Option1);
  ecrire.OuiNon(affichage.Option2);
  ecrire.OuiNon(affichage.Option3);
  ecrire.Case(affichage.Check1);
  ecrire.Case(affichage.Check3);
  ecrire.Case(affichage.CheckAutoRefresh);
  ecrire.Entier(etat.OptionIgnorer);
  ecrire.Entier(etat.OptionDoublons);
  ecrire.Entier(etat.SansRepertoires);
  for (const QString* texte : {&etat.LecteurCD, &etat.DossierDestination, &etat.LecteurDestination, &etat.NomCD,
                               &etat.CheminPlayerCourant})
    ecrire.Texte(*texte);
  // Capped because the reader refuses a larger count. The history runs newest first, so of 60
  // entries the 10 oldest are dropped.
  const int nombre = static_cast<int>(std::min<qsizetype>(affichage.Historique.size(), MaxHistorique));
  ecrire.Entier(nombre);
  for (int i = 0; i < nombre; ++i) ecrire.Texte(affichage.Historique[i]);
  return ecrire.Enregistrer(etat.CheminAppli + NomFichierReglages);
}
