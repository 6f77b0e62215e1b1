/*
 * Turns sound properties and list totals into French display texts. TexteDuree and
 * TexteDureeTotale round milliseconds to seconds and share Secondes for the split into units,
 * while TexteQualite joins the parts that are known. TexteDuree and TexteQualite drop missing and
 * negative values before calling the helpers, which do not check them.
 */
#include "lecture/texteproprietes.h"

#include <QStringList>
#include <algorithm>

namespace {

QString DeuxChiffres(qint64 valeur) { return QStringLiteral("%1").arg(valeur, 2, 10, QLatin1Char('0')); }

// Seconds as hours, minutes and seconds, each unit after the first on two digits.
QString Secondes(qint64 secondes) {
  // For 3725 s: 1 hour, 62 % 60 = 2 minutes, 5 seconds.
  const qint64 heures = secondes / 3600, minutes = secondes / 60 % 60, reste = secondes % 60;
  if (heures > 0)
    return QStringLiteral("%1 h %2 min %3 s").arg(QString::number(heures), DeuxChiffres(minutes), DeuxChiffres(reste));
  if (minutes > 0) return QStringLiteral("%1 min %2 s").arg(QString::number(minutes), DeuxChiffres(reste));
  return QStringLiteral("%1 s").arg(reste);
}

// 44100 gives "44,1 kHz", 48000 "48 kHz", 11025 "11,025 kHz"; below a kilohertz, hertz.
QString Frequence(int hertz) {
  if (hertz < 1000) return QStringLiteral("%1 Hz").arg(hertz);
  QString texte = QString::number(hertz / 1000);
  // Padding to three digits keeps the place value: 22050 leaves 50, written "050" and trimmed to
  // "05", so "22,05" and not "22,5". 48000 leaves "000", trimmed to nothing, hence no comma.
  QString decimales = QStringLiteral("%1").arg(hertz % 1000, 3, 10, QLatin1Char('0'));
  while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
  if (!decimales.isEmpty()) texte += QLatin1Char(',') + decimales;
  return texte + QStringLiteral(" kHz");
}

QString Canaux(int canaux) {
  if (canaux == 1) return QStringLiteral("mono");
  if (canaux == 2) return QStringLiteral("stéréo");
  return QStringLiteral("%1 canaux").arg(canaux);
}

}  // namespace

QString TexteDuree(std::optional<qint64> dureeMs) {
  if (!dureeMs || *dureeMs < 0) return ProprieteInconnue;
  return Secondes(*dureeMs == 0 ? 0 : std::max<qint64>(1, (*dureeMs + 500) / 1000));
}

QString TexteQualite(const ProprietesAudio& proprietes) {
  QStringList parties;
  if (proprietes.DebitKbits && *proprietes.DebitKbits > 0) parties << QStringLiteral("%1 kbit/s").arg(*proprietes.DebitKbits);
  if (proprietes.FrequenceHz && *proprietes.FrequenceHz > 0) parties << Frequence(*proprietes.FrequenceHz);
  if (proprietes.Canaux && *proprietes.Canaux > 0) parties << Canaux(*proprietes.Canaux);
  return parties.isEmpty() ? ProprieteInconnue : parties.join(QStringLiteral(", "));
}

QString TexteDureeTotale(qint64 totalMs, qint64 inconnues, qint64 nombre) {
  // Must come first: an empty list has 0 unknown out of 0 and would otherwise read "inconnue".
  if (nombre <= 0) return {};
  if (inconnues >= nombre) return QStringLiteral("Durée totale : inconnue");
  const qint64 secondes = (totalMs + 500) / 1000;
  QString texte = QStringLiteral("Durée totale : ");
  if (secondes >= 3600) {
    // Rounded to whole minutes before the split, so the carry reaches the hours: 7170 s gives 7200
    // / 60 = 120, shown as "2 h 00 min".
    const qint64 minutes = (secondes + 30) / 60;
    texte += QStringLiteral("%1 h %2 min").arg(QString::number(minutes / 60), DeuxChiffres(minutes % 60));
  } else {
    texte += Secondes(secondes);
  }
  if (inconnues > 0)
    texte += inconnues == 1 ? QStringLiteral(" (durée inconnue pour 1 morceau)")
                            : QStringLiteral(" (durée inconnue pour %1 morceaux)").arg(inconnues);
  return texte;
}
