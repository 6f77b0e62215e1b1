#pragma once
#include <QString>

// One row of the catalogue table Listdonnees.
struct Morceau {
  QString Nom;            // display title, at most 255 characters
  QString Fichier;        // stored path ("[CD]\..." for a CD-ROM drive), at most 255 characters
  qint64 Taille = 0;      // bytes
  QString Compilation;    // the CD name
  QString Type;           // the audio extension, upper case, no dot
  QString NomCompil;      // Nom followed by " [CD name]", at most 255 characters
  QString FichierCompil;  // Fichier followed by " [CD name]", at most 255 characters
};

inline constexpr int LongueurMaxChamp = 255;

// A title longer than 255 characters keeps its first 252 and "...".
QString CouperTitre(const QString& titre);
// texte + " [" + cd + "]", cut to 255 characters by shortening texte and marking it "...".
QString AvecNomCD(const QString& texte, const QString& cd);
// A row with its two compound fields built from the others.
Morceau NouveauMorceau(const QString& titre, const QString& fichier, qint64 taille, const QString& cd,
                       const QString& type);
