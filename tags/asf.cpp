// ASF and WMA: the title and author of the content description object.
#include "tags/formats.h"
#include "tags/id3.h"
#include "tags/objetsasf.h"
#include "tags/texte.h"
#include "tags/valeurs.h"

namespace {

const QByteArray GuidDescription = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");

// Content description: five 16-bit lengths (title, author, copyright, description,
// rating), then the strings in that order, UTF-16 little-endian.
void LireDescription(LecteurOctets& fichier, qint64 position, qint64 taille, Lecture& lecture) {
  const QByteArray longueurs = fichier.Lire(position + TailleEnteteObjetAsf, 4);
  const auto longueurTitre = NombreLe(longueurs, 0, 2);
  const auto longueurAuteur = NombreLe(longueurs, 2, 2);
  if (!longueurTitre || !longueurAuteur) return;
  qint64 debut = position + TailleEnteteObjetAsf + 10;
  qint64 reste = taille - TailleEnteteObjetAsf - 10;
  // Two bytes a UTF-16 unit: enough of each string for the 254 characters kept.
  const auto texte = [&](qint64 longueur) {
    const QByteArray octets = fichier.Lire(debut, std::min<qint64>(longueur, 2 * LongueurMaxValeur));
    debut += longueur;
    reste -= longueur;
    return Valeur(DecoderUtf16(octets, false, false));
  };
  if (qint64(*longueurTitre) > reste) return;
  lecture.TitreModule = texte(qint64(*longueurTitre));
  if (qint64(*longueurAuteur) > reste) return;
  lecture.ArtisteLu = texte(qint64(*longueurAuteur));
}

}  // namespace

bool LireEnteteAsf(Lecture& lecture) {
  LecteurOctets& fichier = lecture.Fichier;
  lecture.TitreModule.clear();
  lecture.ArtisteLu.clear();
  // None of the children is read but the content description.
  return ParcourirEnteteAsf(fichier, [&](qint64 position, const QByteArray& objet, quint64 taille) {
    if (!objet.startsWith(GuidDescription)) return false;
    if (taille >= quint64(TailleEnteteObjetAsf + 10)) LireDescription(fichier, position, qint64(taille), lecture);
    return true;
  });
}

QString LireAsf(Lecture& lecture, const QString& /*extension*/) {
  // The first bytes of the header object's identifier.
  if (!lecture.Fichier.Egal(0, QByteArrayView("\x30\x26\xB2", 3))) return TitreErreur;
  if (LireEnteteAsf(lecture)) return AssemblerTitre(lecture);
  return TitreParId3(lecture);
}
