#include "mainwindow/lancement.h"

#include "core/demarrage.h"
#include "core/erreurcatalogue.h"
#include "mainwindow/frmmp3.h"
#include "platform/formes/formes.h"
#include "settings/reglages.h"

bool OuvrirFenetrePrincipale(Etat& etat, FrmMP3& fenetre) {
  try {
    fenetre.RemplirListeCD(Demarrer(etat, [&](Etat& e) { fenetre.AppliquerReglages(LireReglages(e)); }));
  } catch (const ErreurCatalogue& erreur) {
    MontrerErreur(nullptr, erreur.Message);
    return false;
  }
  fenetre.Montrer();
  return true;
}
