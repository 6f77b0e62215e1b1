/*
 * Keeps drive letters between runs in a small UTF-8 text file, one "X: key" line per letter;
 * reading drops malformed lines and repeated letters, writing sorts by letter and swaps the whole
 * file in.
 */
#include "platform/lecteurs/memoirelettres.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

QList<Souvenir> LireLettres(const QString& chemin) {
  QList<Souvenir> souvenirs;
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return souvenirs;
  for (QString ligne : QString::fromUtf8(fichier.readAll()).split(QLatin1Char('\n'))) {
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
    // The shortest line kept has a letter, ": " and one character of key: "E: " alone, 3
    // characters, is skipped.
    if (ligne.size() < 4 || ligne[0] < QLatin1Char('A') || ligne[0] > QLatin1Char('Z') || ligne.mid(1, 2) != QLatin1String(": ")) continue;
    const bool connue = std::any_of(souvenirs.begin(), souvenirs.end(), [&](const Souvenir& s) { return s.Lettre == ligne[0]; });
    if (!connue) souvenirs.append({ligne[0], ligne.mid(3)});
  }
  return souvenirs;
}

void EcrireLettres(const QString& chemin, QList<Souvenir> souvenirs) {
  std::sort(souvenirs.begin(), souvenirs.end(), [](const Souvenir& a, const Souvenir& b) { return a.Lettre < b.Lettre; });
  QByteArray texte;
  for (const Souvenir& souvenir : souvenirs) texte += (QString(souvenir.Lettre) + QStringLiteral(": ") + souvenir.Cle + QLatin1Char('\n')).toUtf8();
  // Losing the memory only costs a letter change next time: a failed write is not reported.
  QSaveFile fichier(chemin);
  // Without commit() QSaveFile discards its temporary file, so a short write leaves the previous
  // memory untouched.
  if (fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size()) fichier.commit();
}

