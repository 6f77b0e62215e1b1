#include "app/cataloguer.h"

#include <QFile>
#include <QTextStream>

#include "app/lecteurcommande.h"
#include "app/modifiercd.h"
#include "app/optionscommande.h"
#include "app/sortiestandard.h"
#include "app/utilisateurcommande.h"
#include "core/demarrage.h"
#include "scan/cataloguercd.h"

int Cataloguer(Etat& etat, const QStringList& options) {
  QTextStream erreurs(stderr);
  QStringList arguments = options;
  // Every file read again, even those whose size and modification time say they are unchanged.
  const bool complet = arguments.removeAll(QStringLiteral("--complet")) > 0;
  if (arguments.size() != 2) {
    erreurs << QStringLiteral(
        "Usage : tunevault-cli cataloguer NOM LECTEUR [--complet] (par exemple : cataloguer \"Mon CD\" D:)\n");
    return 2;
  }
  QString nom, lecteur;
  if (!LireArguments(erreurs, [&] {
        nom = NomCDArgument(arguments[0]);
        lecteur = LecteurArgument(arguments[1], SuiteLecteur::Libre);
      }))
    return 2;
  if (!LecteurConnu(*etat.Fso, lecteur, erreurs)) return 1;
  // The one word that makes a missing catalogue, and only for a call that can catalogue.
  if (!etat.BaseCatalogue) OuvrirBase(etat);
  if (!CatalogueModifiable(etat, erreurs)) return 1;
  etat.NomCD = nom;
  etat.LecteurCD = lecteur;
  UtilisateurCommande utilisateur;
  const int stockes = CataloguerCD(etat, utilisateur, MorceauxEnAttente::PlafondParDefaut,
                                   complet ? Relecture::Complete : Relecture::Changes);
  // The program deletes its own list file when it ends; so does this command.
  QFile::remove(CheminFichierListe(etat));
  if (!FinParcours(etat, etat.Abandon == 1,
                   QStringLiteral("Catalogage de %1 abandonné : le catalogue n'a pas été modifié").arg(nom), erreurs))
    return 1;
  return EcrireNombre(stockes, QStringLiteral("CD catalogué"));
}
