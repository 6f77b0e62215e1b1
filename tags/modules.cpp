#include <optional>

#include "tags/formats.h"
#include "tags/texte.h"

namespace {

// Where a module keeps its title: the signature at offset 0 (empty: none) and the bytes
// from `debut`, at most `longueur`, ending before the first zero byte.
struct TitreDeModule {
  QByteArrayView Signature;
  qint64 Debut = 0;
  qint64 Longueur = 0;
};

// A title that reaches this many characters marks a MOD or S3M file that is not one.
constexpr qint64 LongueurRefusee = 36;

std::optional<TitreDeModule> Emplacement(LecteurOctets& fichier, const QString& extension) {
  if (extension == QLatin1String(".MOD")) return TitreDeModule{{}, 0, 20};
  // No limit of its own: a run of 36 bytes is enough to refuse the file.
  if (extension == QLatin1String(".S3M")) return TitreDeModule{{}, 0, LongueurRefusee};
  if (extension == QLatin1String(".669")) return TitreDeModule{{}, 3, 27};
  if (extension == QLatin1String(".MDL")) return TitreDeModule{"DMDL", 11, 32};
  if (extension == QLatin1String(".XM")) return TitreDeModule{"Exte", 16, 21};
  if (extension == QLatin1String(".IT")) {
    // An XM module saved under ".IT" is read as one, a byte further on.
    if (fichier.Egal(0, "Exte")) return TitreDeModule{"Exte", 17, 21};
    return TitreDeModule{"IMPM", 4, 26};
  }
  return std::nullopt;
}

// Bytes read one per character, trimmed of spaces at both ends.
QString TexteOctets(const QByteArray& octets) { return SansEspaces(DecoderOctets(octets)); }

}  // namespace

QString LireModule(Lecture& lecture, const QString& extension) {
  const auto emplacement = Emplacement(lecture.Fichier, extension);
  if (!emplacement) return TitreErreur;
  if (!emplacement->Signature.isEmpty() && !lecture.Fichier.Egal(0, emplacement->Signature)) return TitreErreur;
  const QByteArray octets = lecture.Fichier.JusquAZero(emplacement->Debut, emplacement->Longueur);
  lecture.TitreModule = TexteOctets(octets);
  if (lecture.TitreModule.isEmpty()) return TitreDuFichier(lecture);
  const bool refusable = extension == QLatin1String(".MOD") || extension == QLatin1String(".S3M");
  // Counted in bytes read: decoding never makes more characters than bytes.
  if (refusable && octets.size() >= LongueurRefusee) return TitreErreur;
  return TitreNettoye(lecture, lecture.TitreModule);
}

QString LireYm(Lecture& lecture) {
  // "YM", the version digit (not tested), then "!LeOnAr"; a compressed file has none of it.
  LecteurOctets& fichier = lecture.Fichier;
  if (fichier.Egal(0, "YM") && fichier.Egal(3, "!LeOnAr")) {
    constexpr qint64 debutTitre = 34, longueurMax = 50;
    const QByteArray titre = fichier.JusquAZero(debutTitre, longueurMax);
    const qint64 finTitre = debutTitre + titre.size();
    // The artist follows the title's zero byte (the end of the file counts as one); a title
    // that met none within its 50 bytes leaves the artist to be read from offset 0.
    const bool termine = titre.size() < longueurMax;
    const QByteArray artiste = fichier.JusquAZero(termine ? finTitre + 1 : 0, longueurMax);
    lecture.TitreModule = TexteOctets(titre);
    lecture.ArtisteLu = TexteOctets(artiste);
  }
  return AssemblerTitre(lecture);
}

QString LireWav(Lecture& lecture) {
  return lecture.Fichier.Egal(0, "RIFF") ? TitreDuFichier(lecture) : TitreErreur;
}
