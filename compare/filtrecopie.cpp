/*
 * Cleans search text; trimming last also removes spaces that dropped control characters kept off
 * the ends.
 */
#include "compare/filtrecopie.h"

QString FiltreCopie(const QString& texte) {
  QString propre;
  propre.reserve(texte.size());
  for (const QChar c : texte)
    if (c.category() != QChar::Other_Control) propre += c == GuillemetFiltre ? RemplacantGuillemetFiltre : c;
  return propre.trimmed().toUpper();
}
