#pragma once
#include "core/demarrage.h"
#include "testsupport/playerenregistreur.h"

// Makes the recording player the only one and the current one, as the players window leaves it.
inline void ChoisirEnregistreur(Etat& etat, const PlayerEnregistreur& player) {
  etat.Players[1] = {"Enregistreur", player.Chemin()};
  etat.NbPlayers = 1;
  etat.PlayerCourant = 1;
  etat.CheminPlayerCourant = player.Chemin();
}
