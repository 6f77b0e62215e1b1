// TwinVQ (".VQF"): the NAME and AUTH chunks of the header.
#include <optional>

#include "tags/formats.h"
#include "tags/texte.h"
#include "tags/valeurs.h"

namespace {

constexpr int MaxMorceauxTwinVQ = 256;

// "TWIN", an 8-character version, then the 32-bit big-endian size of the chunks that follow.
constexpr qint64 DebutMorceaux = 16;

// A chunk's text: not zero-terminated, its length is the chunk size; one byte per character.
QString TexteMorceau(LecteurOctets& fichier, qint64 position, qint64 longueur) {
  QByteArray octets = fichier.Lire(position, std::min(longueur, OctetsMaxValeur));
  if (longueur > octets.size()) octets = SansSequenceCoupee(octets);
  return Valeur(DecoderOctets(octets));
}

}  // namespace

QString LireTwinVQ(Lecture& lecture) {
  LecteurOctets& fichier = lecture.Fichier;
  if (!fichier.Egal(0, "TWIN")) return TitreErreur;
  std::optional<QString> titre, artiste;
  if (const auto tailleMorceaux = NombreBe(fichier.Lire(12, 4), 0, 4)) {
    const qint64 fin = std::min(DebutMorceaux + qint64(*tailleMorceaux), fichier.Taille());
    qint64 position = DebutMorceaux;
    // Each chunk: a 4-character identifier and a 32-bit big-endian size of its data.
    for (int i = 0; i < MaxMorceauxTwinVQ && !(titre && artiste); ++i) {
      if (fin - position < 8) break;
      const QByteArray entete = fichier.Lire(position, 8);
      const QByteArray identifiant = entete.left(4);
      if (identifiant == "DATA") break;
      const qint64 longueur = qint64(*NombreBe(entete, 4, 4));
      position += 8;
      if (longueur > fin - position) break;
      if (!titre && identifiant == "NAME") titre = TexteMorceau(fichier, position, longueur);
      else if (!artiste && identifiant == "AUTH") artiste = TexteMorceau(fichier, position, longueur);
      position += longueur;
    }
  }
  lecture.TitreModule = titre.value_or(QString());
  lecture.ArtisteLu = artiste.value_or(QString());
  return AssemblerTitre(lecture);
}
