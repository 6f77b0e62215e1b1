#include "mainwindow/lancement.h"

#include <QLabel>

#include "core/demarrage.h"
#include "core/erreurcatalogue.h"
#include "mainwindow/frmmp3.h"
#include "platform/formes/formes.h"
#include "platform/formes/utilisateurfenetre.h"
#include "settings/reglages.h"

bool OuvrirFenetrePrincipale(Etat& etat, FrmMP3& fenetre) {
  // The catalogue may need some work before the main window can show it (an older one is
  // sorted anew): a small window tells it meanwhile, shown only if that happens.
  QLabel patience;
  patience.setObjectName(QStringLiteral("LabelPatienceDemarrage"));
  patience.setWindowTitle(QStringLiteral("Tunevault Audio"));
  patience.setWindowFlags(DialogueSansFermeture);
  patience.setMargin(24);
  patience.setMinimumWidth(360);
  UtilisateurFenetre utilisateur;
  utilisateur.ChoisirProgression(&patience, nullptr);
  utilisateur.ChoisirFenetresOccupees({&patience});
  try {
    fenetre.RemplirListeCD(
        Demarrer(etat, [&](Etat& e) { fenetre.AppliquerReglages(LireReglages(e)); }, &utilisateur));
  } catch (const ErreurCatalogue& erreur) {
    patience.hide();
    MontrerErreur(nullptr, erreur.Message);
    return false;
  }
  utilisateur.Terminer();
  patience.hide();
  fenetre.Montrer();
  return true;
}
