/*
 * Picks the unit from the exact byte count, then rounds within it, so 1048575 bytes show as "1024
 * Ko" and not as "1. Mo".
 */
#include "core/formatertaille.h"

#include <cmath>

QString FormaterTaille(double tailleMorceau, const QLocale& langue) {
  if (tailleMorceau >= 1048576.0) {
    // Two decimals at most, trailing zeros dropped, no grouping.
    const double centiemes = std::round(tailleMorceau / 1048576.0 * 100.0);
    const qint64 entiers = static_cast<qint64>(centiemes) / 100;
    const int decimales = static_cast<int>(static_cast<qint64>(centiemes) % 100);
    QString texte = QString::number(entiers) + langue.decimalPoint();
    if (decimales != 0) {
      // Padded to two digits so that 105 hundredths read "05" and not "5"; 150 hundredths give
      // "50", which the loop cuts to "5".
      QString chiffres = QStringLiteral("%1").arg(decimales, 2, 10, QLatin1Char('0'));
      while (chiffres.endsWith(QLatin1Char('0'))) chiffres.chop(1);
      texte += chiffres;
    }
    return texte + QStringLiteral(" Mo");
  }
  if (tailleMorceau >= 1024.0)
    return QString::number(static_cast<qint64>(std::round(tailleMorceau / 1024.0))) + QStringLiteral(" Ko");
  return QString::number(static_cast<qint64>(tailleMorceau)) + QStringLiteral(" Octets");
}
