/*
 * Tests a CD name for emptiness, then length, then its characters, and returns the first refusal
 * as a French message, or an empty string.
 */
#include "cdmanage/nomcd.h"

QString RefusNomCD(const QString& nom) {
  if (nom.isEmpty()) return QStringLiteral("Le nom du CD est vide");
  if (nom.size() > LongueurMaxNomCD)
    return QStringLiteral("Le nom du CD dépasse %1 caractères : %2").arg(LongueurMaxNomCD).arg(nom);
  // Control characters, such as a tab or a line break, are refused besides the listed ones.
  for (const QChar c : nom)
    if (RefusesNomCD.contains(c) || c.category() == QChar::Other_Control)
      return QStringLiteral("Le nom du CD ne peut pas contenir le caractère « %1 »").arg(c);
  return {};
}
