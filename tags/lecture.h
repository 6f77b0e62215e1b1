#pragma once
#include <QString>

#include "tags/lecteuroctets.h"

// The marker of a file that must not be catalogued.
inline const QString TitreErreur = QStringLiteral("@//erreur");

// One call of LireTitre: the open file, the path it was given as, and the working values.
struct Lecture {
  LecteurOctets& Fichier;
  QString Chemin;             // as given (drive form "D:\Album\a.mp3"): the file name comes from it
  int LongueurExtension = 0;  // characters the file-name fall-back removes from the end
  QString TitreModule;
  QString ArtisteLu;
};

// The steps every reader ends with; each returns TitreLu.
// "Artist - Title" from ArtisteLu and TitreModule ("Titre inconnu", "Artiste inconnu" fill a
// gap), cleaned; the file name when both are empty or nothing survives the cleaning.
QString AssemblerTitre(Lecture& lecture);
// A title that needs no artist (a tracker module's), cleaned, or the file name.
QString TitreNettoye(Lecture& lecture, const QString& titre);
// The path without its last LongueurExtension characters, from its last "\" on; first
// letter upper-cased; "Titre inconnu" when nothing is left.
QString TitreDuFichier(const Lecture& lecture);
