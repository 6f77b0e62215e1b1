/*
 * Turns the single argument into a CD name or the whole catalogue, then lets ModifierCD run
 * EffacerCD with the texts that suit the choice.
 */
#include "app/supprimer.h"

#include <QTextStream>

#include "app/modifiercd.h"
#include "cdmanage/supprimercd.h"

int Supprimer(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.size() != 1 || arguments[0].trimmed().isEmpty()) {
    erreurs << QStringLiteral("Usage : tunevault-cli supprimer NOM|--tous\n");
    return 2;
  }
  // Compared before trimming: " --tous" with a leading space is taken as a CD name.
  const bool tous = arguments[0] == QLatin1String("--tous");
  const QString nom = tous ? QString() : arguments[0].trimmed();
  // The whole catalogue may be empty already: no row deleted is then no failure.
  return ModifierCD(etat, erreurs, tous ? QString() : TexteAucunCD(nom),
                    tous ? QStringLiteral("Tous les CD supprimés") : QStringLiteral("CD supprimé"),
                    [&](Utilisateur& utilisateur) { return EffacerCD(etat, utilisateur, tous, nom); });
}
