/*
 * Saves the settings, then ends the program even when that save failed.
 */
#include "mainwindow/fermeture.h"

#include "core/demarrage.h"
#include "settings/reglages.h"

bool FermerProgramme(Etat& etat, const ReglagesAffichage& affichage) {
  const bool sauves = SauverReglages(etat, affichage);
  TerminerProgramme(etat);
  return sauves;
}
