#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// A field of a command's output line, fields split by TABs: a TAB or a line break in a path or
// a title would shift the columns, so every control character becomes a blank.
inline QByteArray Champ(const QString& texte) {
  QString propre = texte;
  for (QChar& c : propre)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return propre.toUtf8();
}
