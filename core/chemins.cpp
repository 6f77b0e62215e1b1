/*
 * Converts by fixed lengths, two characters for the drive and four for the mark: "D:\a.mp3" and
 * "[CD]\a.mp3".
 */
#include "core/chemins.h"

QString CheminCD(const QString& cheminLecteur) { return QStringLiteral("[CD]") + cheminLecteur.mid(2); }

QString CheminReel(const QString& cheminStocke, const QString& lecteurCD) {
  if (!cheminStocke.startsWith(QLatin1Char('['))) return cheminStocke;
  return lecteurCD.left(2) + cheminStocke.mid(4);
}
