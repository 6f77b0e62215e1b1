#pragma once
#include <QListWidget>
#include <memory>

#include "core/demarrage.h"
#include "lecture/frminfotitre.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/etattest.h"
#include "testsupport/playerenregistreur.h"
#include "testsupport/utilisateurscripte.h"

// What a test of a result window of a new CD (the search's, the copy's) works with: the
// program folder, the state over it, a recording player, a scripted user, the list whose font
// and colours the window takes, and the window.
template <typename Fenetre>
struct BancResultats {
  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<UtilisateurScripte> utilisateur;
  std::unique_ptr<PlayerEnregistreur> player;
  std::unique_ptr<QListWidget> modele;  // stands for the main window's list of CD names
  std::unique_ptr<Fenetre> fenetre;

  // Once the folder holds its drives: the state over it, the player, the user and the list.
  void Preparer() {
    etat = EtatDansDossier(dossier->Chemin());
    player = std::make_unique<PlayerEnregistreur>(dossier->Chemin());
    utilisateur = std::make_unique<UtilisateurScripte>();
    modele = std::make_unique<QListWidget>();
  }
  // The window goes first: it holds on to the rest.
  void Liberer() {
    fenetre.reset();
    modele.reset();
    utilisateur.reset();
    player.reset();
    etat.reset();
    dossier.reset();
  }

  // The track shown by a right press, if the window made it.
  FrmInfoTitre* Infos() { return fenetre->template findChild<FrmInfoTitre*>("FrmInfoTitre"); }
  bool InfosMontrees() { return Infos() && Infos()->isVisible(); }
};
