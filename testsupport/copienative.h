#pragma once
#include <QByteArray>
#include <QDir>
#include <QStringList>

#include "platform/lecteurs/fichiers.h"

// Helpers of the tests of a file copy on native paths.

// Bytes that show a shifted or repeated piece: no two neighbouring blocks alike. Each
// `graine` gives its own bytes.
inline QByteArray OctetsVaries(qint64 taille, quint32 graine) {
  QByteArray octets(taille, Qt::Uninitialized);
  quint32 valeur = graine;
  for (qint64 i = 0; i < taille; ++i) {
    valeur = valeur * 1103515245u + 12345u;
    octets[i] = static_cast<char>(valeur >> 24);
  }
  return octets;
}

// The names in a native folder, hidden ones and broken links included, sorted.
inline QStringList EntreesDossier(const QString& dossier) {
  return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The temporary files of an unfinished copy in that folder (not below it), by name.
inline QStringList Partiels(const QString& dossier) {
  QStringList partiels;
  for (const QString& nom : EntreesDossier(dossier))
    if (nom.contains(MarquePartiel)) partiels << nom;
  return partiels;
}
