/*
 * Trims and checks the two names, then hands ModifierCD the message for a missing CD, the success
 * text and the renaming itself as a lambda.
 */
#include "app/renommer.h"

#include <QTextStream>

#include "app/modifiercd.h"
#include "app/optionscommande.h"
#include "cdmanage/renommercd.h"

int Renommer(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.size() != 2 || arguments[0].trimmed().isEmpty()) {
    erreurs << QStringLiteral("Usage : tunevault-cli renommer ANCIEN NOUVEAU\n");
    return 2;
  }
  const QString ancien = arguments[0].trimmed();
  QString nouveau;
  // A name refused with ErreurOption ends here, before ModifierCD is reached.
  if (!LireArguments(erreurs, [&] { nouveau = NomCDArgument(arguments[1]); })) return 2;
  return ModifierCD(etat, erreurs, TexteAucunCD(ancien), QStringLiteral("CD renommé"),
                    [&](Utilisateur& utilisateur) { return RenommerCD(etat, utilisateur, ancien, nouveau); });
}
