/*
 * Makes a result window wait in a nested event loop until a button's handler ends it, and prepares
 * summary texts for its label.
 */
#include "compare/attenteresultats.h"

#include <QEventLoop>
#include <QRegularExpression>

#include "core/demarrage.h"

void AttenteBouton::Attendre(const Etat& etat) {
  if (etat.Abandon == 1) return;
  QEventLoop attente;
  // Finir reaches the loop through this pointer, null outside a wait.
  boucle = &attente;
  attente.exec();
  boucle = nullptr;
}

void AttenteBouton::Finir() {
  if (boucle) boucle->quit();
}

QString TexteResultats(const QString& texte) {
  // A whole number of Mo keeps its decimal point ("15625. Mo").
  static const QRegularExpression taille(QStringLiteral("(\\d[.,]?) (Mo|Ko|Octets)\\b"));
  return QString(texte)
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(taille, QStringLiteral("\\1\u00A0\\2"));
}
