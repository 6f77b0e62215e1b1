/*
 * Builds the title string from what a reader left in the Lecture. AssemblerTitre joins artist and
 * title and passes them to TitreNettoye; both fall back on TitreDuFichier, which needs only the
 * path.
 */
#include "tags/lecture.h"

#include "tags/texte.h"

QString TitreDuFichier(const Lecture& lecture) {
  QString titre = lecture.Chemin.left(lecture.Chemin.size() - lecture.LongueurExtension);
  // Without a backslash lastIndexOf gives -1, so the whole string stays. "D:\Album\a.mp3" with 4
  // characters removed ends as "A".
  titre = titre.mid(titre.lastIndexOf(QLatin1Char('\\')) + 1);
  if (titre.isEmpty()) return QStringLiteral("Titre inconnu");
  titre[0] = titre[0].toUpper();
  return titre;
}

QString TitreNettoye(Lecture& lecture, const QString& titre) {
  const QString propre = NettoyerTitre(titre);
  return propre.isEmpty() ? TitreDuFichier(lecture) : propre;
}

QString AssemblerTitre(Lecture& lecture) {
  if (lecture.ArtisteLu.isEmpty() && lecture.TitreModule.isEmpty()) return TitreDuFichier(lecture);
  if (lecture.TitreModule.isEmpty()) lecture.TitreModule = QStringLiteral("Titre inconnu");
  if (lecture.ArtisteLu.isEmpty()) lecture.ArtisteLu = QStringLiteral("Artiste inconnu");
  return TitreNettoye(lecture, lecture.ArtisteLu + QStringLiteral(" - ") + lecture.TitreModule);
}
