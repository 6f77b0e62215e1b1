#pragma once
#include <QString>

#include "tags/proprietes.h"

// The display title of one audio file, or "@//erreur" when it must not be catalogued, and
// its size, modification time and sound properties. `chemin` is the path as the program knows it (drive form, for the file-name
// fall-back), `cheminNatif` the file to open. The file is always closed again.
struct TitreEtTaille {
  QString TitreLu;
  qint64 TailleLue = -1;  // -1 when the file could not be opened
  qint64 ModificationLue = -1;  // nanoseconds since 1970, as the opening found it
  ProprietesAudio Proprietes;   // unknown for a file that is not catalogued
};
TitreEtTaille LireTitre(const QString& chemin, const QString& cheminNatif);

