#pragma once
#include <QFile>
#include <QStringList>

// The lines of a text file the program wrote (UTF-8, CR LF after each), in order; none when
// it cannot be read.
inline QStringList LignesFichier(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  QStringList lignes = QString::fromUtf8(fichier.readAll()).split(QStringLiteral("\r\n"));
  if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  return lignes;
}
