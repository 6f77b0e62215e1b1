#pragma once
#include <QList>
#include <QString>

struct Etat;

// The external players: entries 1..NbPlayers of Players, each a name and the native path of
// its executable; entry 0 "Aucun" stands for none. The current player is entry
// PlayerCourant, and CheminPlayerCourant and NomPlayerCourant (the caption of LabelLecteur)
// follow it, so two players of one name or one path never stand for each other.

inline const QString TitrePlayers = QStringLiteral("Players Audio");
inline const QString TexteFichierIncorrect = QStringLiteral("Le nom de fichier du lecteur n'est pas valide !");
inline const QString TitreFichierIncorrect = QStringLiteral("Fichier incorrect");
inline const QString TexteTropDePlayers = QStringLiteral("Vous ne pouvez pas gérer plus de 200 lecteurs audio.");

// The text without its leading and trailing blanks (spaces only, as the boxes are trimmed).
QString SansBlancs(const QString& texte);

// An existing, readable and executable file; a relative path is taken in the program
// directory, where players are started.
bool FichierPlayerValide(const Etat& etat, const QString& chemin);
// A player is current and its file can be run.
bool PlayerUtilisable(const Etat& etat);

// Makes entry k (0..NbPlayers) the current player.
void ChoisirPlayer(Etat& etat, int k);
// The arrows of the main window, through entry 0; nothing while no player is configured.
void PlayerSuivant(Etat& etat);
void PlayerPrecedent(Etat& etat);

// One row of the players list: a name and the entry it stands for, in the list's order
// (letter case and accents ignored, then the order they were added in).
struct LignePlayer {
  QString Nom;
  int Index = 0;
};
QList<LignePlayer> LignesPlayers(const Etat& etat);

// The add/modify button enables exactly when both texts hold more than blanks.
bool AjoutPossible(const QString& nom, const QString& chemin);

enum class ResultatAjout { Ajoute, FichierIncorrect, TropDePlayers };
// Adds a player, or modifies the first one of this path or this name. The name is trimmed
// and starts with a capital; the path is trimmed and stored absolute, as checked. With 200
// players a new one is refused and nothing changes.
ResultatAjout AjouterPlayer(Etat& etat, const QString& nom, const QString& chemin);

// Removes the first player of this name and this path (both trimmed); false when none is.
// Removing the current player makes the last one current; a player before it lowers its index.
bool SupprimerPlayer(Etat& etat, const QString& nom, const QString& chemin);
