#pragma once
#include <QFile>
#include <QString>

#include "testsupport/dossierprogramme.h"

// A shell script at `relatif` in the program folder that its owner may run, to stand for a
// player's program.
inline QString Executable(const DossierProgramme& dossier, const QString& relatif) {
  const QString chemin = dossier.CreerFichier(relatif, "#!/bin/sh\n");
  QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return chemin;
}
