/*
 * Cleans the text in place and always answers Acceptable, so an entry is corrected instead of
 * refused.
 */
#include "platform/formes/filtresaisie.h"

FiltreSaisie::FiltreSaisie(QObject* parent, QString refuses, QChar remplace, QChar par, int longueurMax)
    : QValidator(parent), refuses(std::move(refuses)), remplace(remplace), par(par), longueurMax(longueurMax) {}

QValidator::State FiltreSaisie::validate(QString& texte, int& position) const {
  QString propre;
  propre.reserve(texte.size());
  int curseur = position;
  for (int i = 0; i < texte.size(); ++i) {
    QChar c = texte[i];
    // Replacement comes before the refusal test, so a replacement that is itself refused is
    // removed too.
    if (!remplace.isNull() && c == remplace) c = par;
    if (c.category() == QChar::Other_Control || refuses.contains(c)) {
      // Characters removed before the cursor pull it back: with one removed ahead of it, position
      // 3 becomes 2.
      if (i < position) --curseur;
      continue;
    }
    propre += c;
  }
  // A negative length means no limit.
  if (longueurMax >= 0 && propre.size() > longueurMax) propre.truncate(longueurMax);
  texte = propre;
  position = std::min<int>(curseur, static_cast<int>(texte.size()));
  return Acceptable;
}
