/*
 * Checks shared by the commands that work on a drive. LecteurArgument reduces the argument to a
 * letter and a colon, LecteurConnu looks that name up before the walk starts, and FinParcours
 * reports once it is over.
 */
#include "app/lecteurcommande.h"

#include <QTextStream>

#include "app/optionscommande.h"
#include "core/demarrage.h"
#include "platform/lecteurs/erreures.h"
#include "platform/lecteurs/lecteurs.h"

QString LecteurArgument(const QString& argument, SuiteLecteur suite) {
  const QString lecteur = argument.trimmed().toUpper();
  // D:\Musique is refused under Racine but gives D: under Libre. The length is tested first
  // because the characters are then read by index.
  const bool forme = lecteur.size() >= 2 && lecteur[0] >= QLatin1Char('A') && lecteur[0] <= QLatin1Char('Z') &&
                     lecteur[1] == QLatin1Char(':') &&
                     (suite == SuiteLecteur::Libre || lecteur.size() == 2 || lecteur.mid(2) == QLatin1String("\\"));
  if (!forme)
    throw ErreurOption{
        QStringLiteral("Lecteur incorrect : %1 (une lettre suivie de deux-points, par exemple D:)").arg(argument)};
  return lecteur.left(2);
}

bool LecteurConnu(ServiceLecteurs& fso, const QString& lecteur, QTextStream& erreurs) {
  try {
    fso.LecteurParNom(lecteur);
    return true;
  } catch (const ErreurES&) {
    erreurs << QStringLiteral("Le lecteur %1 n'existe pas\n").arg(lecteur);
    return false;
  }
}

bool FinParcours(const Etat& etat, bool abandonne, const QString& abandon, QTextStream& erreurs) {
  // Unreadable names are told even when the walk was abandoned, and do not make the command fail.
  for (const QString& illisible : etat.NomsIllisibles)
    erreurs << QStringLiteral("Nom de fichier illisible ignoré : ") << illisible << "\n";
  if (abandonne) erreurs << abandon << "\n";
  erreurs.flush();
  return !abandonne;
}
