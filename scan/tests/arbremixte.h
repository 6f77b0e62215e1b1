#pragma once
#include <QDir>
#include <QFile>
#include <QStringList>

#include "testsupport/dossierprogramme.h"

// A tree of every kind of file the title readers meet, for the tests that compare a pooled
// reading with a reading one file at a time: the real encoders' files of the tag tests
// (ID3v2, ASF, FLAC, Musepack, Ogg Vorbis and Opus, WavPack), a file with an ID3v1 tag, a
// tracker module, a MIDI file (titled by its name), a ".wav" that is no RIFF file and an empty
// ".ogg" (both "@//erreur"), an empty file, repeated in `copies` folders so that many reads
// are in flight at once. DOSSIER_FICHIERS is the folder of the encoders' files.
inline QByteArray Mp3Id3v1(const QByteArray& titre) {
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  return QByteArray(417, '\0') + "TAG" + champ(titre) + champ("Artiste") + champ("Album") + "2024" + champ({}) +
         '\x0d';
}

// Returns the relative paths written, in no particular order.
inline QStringList RemplirArbreMixte(const QString& racine, int copies) {
  QList<std::pair<QString, QByteArray>> modeles;
  const QDir fichiers(QStringLiteral(DOSSIER_FICHIERS));
  for (const QString& nom : fichiers.entryList(QDir::Files)) {
    if (nom.endsWith(QLatin1String(".sh"))) continue;
    QFile f(fichiers.filePath(nom));
    if (f.open(QIODevice::ReadOnly)) modeles.append({nom, f.readAll()});
  }
  QByteArray module("Titre du module\0\0\0\0\0", 20);
  module += QByteArray(1080 - module.size(), '\0') + "M.K." + QByteArray(2000, '\0');
  modeles.append({QStringLiteral("module.mod"), module});
  modeles.append({QStringLiteral("morceau de piano.mid"), QByteArray("MThd\0\0\0\x06", 8)});
  modeles.append({QStringLiteral("illisible.wav"), QByteArray("pas un fichier RIFF")});
  modeles.append({QStringLiteral("vide.ogg"), QByteArray()});
  modeles.append({QStringLiteral("vide.mp3"), QByteArray()});
  QStringList relatifs;
  for (int c = 0; c < copies; ++c) {
    const QString dossier = QStringLiteral("Album %1/").arg(c, 3, 10, QLatin1Char('0'));
    modeles.append({QStringLiteral("piste %1.mp3").arg(c), Mp3Id3v1("Piste " + QByteArray::number(c))});
    for (const auto& [nom, octets] : modeles) {
      EcrireFichier(racine + QLatin1Char('/') + dossier + nom, octets);
      relatifs << dossier + nom;
    }
  }
  return relatifs;
}
