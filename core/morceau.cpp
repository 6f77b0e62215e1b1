/*
 * Builds catalogue rows whose title and compound fields are shortened by cutting the text and
 * marking the cut with "...".
 */
#include "core/morceau.h"

#include <algorithm>

QString CouperTitre(const QString& titre) {
  if (titre.size() <= LongueurMaxChamp) return titre;
  return titre.left(LongueurMaxChamp - 3) + QStringLiteral("...");
}

QString AvecNomCD(const QString& texte, const QString& cd) {
  const QString suffixe = QStringLiteral(" [") + cd + QLatin1Char(']');
  if (texte.size() + suffixe.size() <= LongueurMaxChamp) return texte + suffixe;
  const QString marque = QStringLiteral("...") + suffixe;
  // For the CD "Live" the mark "... [Live]" takes 10 characters, so 245 of the text are kept.
  return texte.left(std::max<qsizetype>(0, LongueurMaxChamp - marque.size())) + marque;
}

Morceau NouveauMorceau(const QString& titre, const QString& fichier, qint64 taille, const QString& cd,
                       const QString& type) {
  Morceau morceau;
  morceau.Nom = CouperTitre(titre);
  morceau.Fichier = fichier;
  morceau.Taille = taille;
  morceau.Compilation = cd;
  morceau.Type = type;
  // Starts from the title already cut, so a long one can be shortened a second time to fit the CD
  // name.
  morceau.NomCompil = AvecNomCD(morceau.Nom, cd);
  morceau.FichierCompil = AvecNomCD(fichier, cd);
  return morceau;
}
