// ASF and WMA: the title and author of the content description object.
#include "tags/formats.h"
#include "tags/id3.h"
#include "tags/texte.h"
#include "tags/valeurs.h"

namespace {

constexpr int MaxObjetsAsf = 1024;

// Every object starts with a 16-byte identifier and its 64-bit little-endian size (these
// 24 bytes included). The header object then holds a 32-bit count and two reserved bytes
// before its children.
constexpr qint64 TailleEnteteObjet = 24;
constexpr qint64 DebutEnfants = 30;

const QByteArray GuidEntete = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
const QByteArray GuidDescription = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");

// Content description: five 16-bit lengths (title, author, copyright, description,
// rating), then the strings in that order, UTF-16 little-endian.
void LireDescription(LecteurOctets& fichier, qint64 position, qint64 taille, Lecture& lecture) {
  const QByteArray longueurs = fichier.Lire(position + TailleEnteteObjet, 4);
  const auto longueurTitre = NombreLe(longueurs, 0, 2);
  const auto longueurAuteur = NombreLe(longueurs, 2, 2);
  if (!longueurTitre || !longueurAuteur) return;
  qint64 debut = position + TailleEnteteObjet + 10;
  qint64 reste = taille - TailleEnteteObjet - 10;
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
  const QByteArray entete = fichier.Lire(0, DebutEnfants);
  if (entete.size() < DebutEnfants || !entete.startsWith(GuidEntete)) return false;
  const quint64 tailleEntete = *NombreLe(entete, 16, 8);
  const qint64 fin = tailleEntete < quint64(fichier.Taille()) ? qint64(tailleEntete) : fichier.Taille();
  // The children are walked by their sizes; none is read but the content description.
  qint64 position = DebutEnfants;
  for (int i = 0; i < MaxObjetsAsf && fin - position >= TailleEnteteObjet; ++i) {
    const QByteArray objet = fichier.Lire(position, TailleEnteteObjet);
    const quint64 taille = *NombreLe(objet, 16, 8);
    if (taille < quint64(TailleEnteteObjet) || taille > quint64(fin - position)) return false;
    if (objet.startsWith(GuidDescription)) {
      if (taille >= quint64(TailleEnteteObjet + 10)) LireDescription(fichier, position, qint64(taille), lecture);
      return true;
    }
    position += qint64(taille);
  }
  return false;
}

QString LireAsf(Lecture& lecture, const QString& /*extension*/) {
  // The first bytes of the header object's identifier.
  if (!lecture.Fichier.Egal(0, QByteArrayView("\x30\x26\xB2", 3))) return TitreErreur;
  if (LireEnteteAsf(lecture)) return AssemblerTitre(lecture);
  return TitreParId3(lecture);
}
