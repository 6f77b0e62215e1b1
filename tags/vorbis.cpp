// FLAC and Ogg (Vorbis, Opus): the title and artist of their Vorbis comments.
#include <optional>

#include "tags/formats.h"
#include "tags/texte.h"
#include "tags/valeurs.h"

namespace {

// Caps on what a damaged file can make the walks do.
constexpr int MaxBlocsFlac = 256;
constexpr int MaxPagesOgg = 1024;
constexpr qint64 MaxPaquetOgg = 16 * 1024 * 1024;
constexpr quint64 MaxCommentaires = 10000;

constexpr int TypeCommentairesFlac = 4;  // VORBIS_COMMENT
constexpr int TypeInvalideFlac = 127;

struct ChampsVorbis {
  std::optional<QString> Titre, Artiste;
};

bool NomEst(const QByteArray& debutCommentaire, QByteArrayView nomEtEgal) {
  return debutCommentaire.size() >= nomEtEgal.size() &&
         debutCommentaire.left(nomEtEgal.size()).compare(nomEtEgal, Qt::CaseInsensitive) == 0;
}

// A comment value: UTF-8 (Windows-1252 when invalid), of which only what the cut keeps is read.
QString ValeurCommentaire(SuiteOctets& bloc, qint64 position, qint64 longueur) {
  QByteArray octets = bloc.Lire(position, std::min(longueur, OctetsMaxValeur));
  if (longueur > octets.size()) octets = SansSequenceCoupee(octets);
  return Valeur(DecoderUtf8(octets));
}

// The comment structure shared by FLAC and Ogg, from `position`: a vendor string and a
// count of comments "NAME=value", each preceded by its 32-bit little-endian length. Names
// compare without regard to case; the first TITLE and the first ARTIST count. A length past
// the end of the block ends the walk with what was found.
ChampsVorbis LireCommentairesVorbis(SuiteOctets& bloc, qint64 position) {
  ChampsVorbis champs;
  const auto longueurVendeur = bloc.NombreLe(position, 4);
  if (!longueurVendeur) return champs;
  position += 4;
  if (*longueurVendeur > quint64(bloc.Taille() - position)) return champs;
  position += qint64(*longueurVendeur);
  const auto nombre = bloc.NombreLe(position, 4);
  if (!nombre) return champs;
  position += 4;
  const quint64 maximum = std::min(*nombre, MaxCommentaires);
  for (quint64 i = 0; i < maximum && !(champs.Titre && champs.Artiste); ++i) {
    const auto longueur = bloc.NombreLe(position, 4);
    if (!longueur) break;
    position += 4;
    if (*longueur > quint64(bloc.Taille() - position)) break;
    const qint64 fin = position + qint64(*longueur);
    const QByteArray debut = bloc.Lire(position, 7);
    if (!champs.Titre && NomEst(debut, "title="))
      champs.Titre = ValeurCommentaire(bloc, position + 6, fin - position - 6);
    else if (!champs.Artiste && NomEst(debut, "artist="))
      champs.Artiste = ValeurCommentaire(bloc, position + 7, fin - position - 7);
    position = fin;
  }
  return champs;
}

// Metadata blocks follow "fLaC": a byte holding the last-block flag and the type, then a
// 24-bit big-endian length. Other blocks (pictures among them) are stepped over unread.
bool TrouverCommentairesFlac(LecteurOctets& fichier, SuiteOctets& bloc) {
  qint64 position = 4;
  for (int i = 0; i < MaxBlocsFlac; ++i) {
    const QByteArray entete = fichier.Lire(position, 4);
    const auto longueur = NombreBe(entete, 1, 3);
    if (!longueur) return false;
    const int type = static_cast<uint8_t>(entete[0]) & 0x7F;
    const bool dernier = static_cast<uint8_t>(entete[0]) & 0x80;
    position += 4;
    if (type == TypeCommentairesFlac) {
      bloc.Ajouter(position, qint64(*longueur));
      return true;
    }
    if (dernier || type == TypeInvalideFlac || qint64(*longueur) > fichier.Taille() - position) return false;
    position += qint64(*longueur);
  }
  return false;
}

bool DebutFluxVorbisOuOpus(LecteurOctets& fichier, qint64 position) {
  const QByteArray debut = fichier.Lire(position, 8);
  return debut.startsWith("\x01vorbis") || debut == "OpusHead";
}

// Gathers the place in the file of the second packet (the comment header) of the first
// Vorbis or Opus stream, across as many pages as it spans. A page: "OggS", version 0, the
// header type (0x02: first page of a stream), the serial number at 14, the segment count at
// 26, the segment table, then the body. A packet ends with a segment shorter than 255 bytes.
void TrouverPaquetCommentairesOgg(LecteurOctets& fichier, SuiteOctets& paquet) {
  constexpr qint64 tailleEntete = 27;
  std::optional<quint64> serie;
  int paquetCourant = 0;
  qint64 position = 0;
  for (int page = 0; page < MaxPagesOgg; ++page) {
    const QByteArray entete = fichier.Lire(position, tailleEntete + 255);
    if (entete.size() < tailleEntete || !entete.startsWith("OggS") || entete[4] != 0) return;
    const int segments = static_cast<uint8_t>(entete[26]);
    if (entete.size() < tailleEntete + segments) return;
    const qint64 debutCorps = position + tailleEntete + segments;
    const quint64 seriePage = *NombreLe(entete, 14, 4);
    if (!serie) {
      // The first pages of all streams come before any other page.
      if (!(static_cast<uint8_t>(entete[5]) & 0x02)) return;
      if (DebutFluxVorbisOuOpus(fichier, debutCorps)) serie = seriePage;
    }
    qint64 decalage = 0;
    for (int s = 0; s < segments; ++s) {
      const int lacet = static_cast<uint8_t>(entete[tailleEntete + s]);
      if (serie == seriePage) {
        if (paquetCourant == 1) paquet.Ajouter(debutCorps + decalage, lacet);
        if (lacet < 255 && paquetCourant++ == 1) return;
        if (paquet.Taille() >= MaxPaquetOgg) return;
      }
      decalage += lacet;
    }
    position = debutCorps + decalage;
  }
}

// Where the comments start in the comment header packet: after "\x03vorbis" or "OpusTags".
std::optional<qint64> DebutCommentairesOgg(SuiteOctets& paquet) {
  const QByteArray debut = paquet.Lire(0, 8);
  if (debut.startsWith("\x03vorbis")) return 7;
  if (debut == "OpusTags") return 8;
  return std::nullopt;
}

}  // namespace

QString LireFlac(Lecture& lecture) {
  LecteurOctets& fichier = lecture.Fichier;
  if (!fichier.Egal(0, "fLaC")) return TitreErreur;
  SuiteOctets bloc(fichier);
  if (TrouverCommentairesFlac(fichier, bloc)) {
    const ChampsVorbis champs = LireCommentairesVorbis(bloc, 0);
    lecture.TitreModule = champs.Titre.value_or(QString());
    lecture.ArtisteLu = champs.Artiste.value_or(QString());
  }
  return AssemblerTitre(lecture);
}

QString LireOgg(Lecture& lecture) {
  LecteurOctets& fichier = lecture.Fichier;
  if (!fichier.Egal(0, "Ogg")) return TitreErreur;
  SuiteOctets paquet(fichier);
  TrouverPaquetCommentairesOgg(fichier, paquet);
  ChampsVorbis champs;
  if (const auto debut = DebutCommentairesOgg(paquet)) champs = LireCommentairesVorbis(paquet, *debut);
  if (!champs.Titre) return TitreDuFichier(lecture);
  lecture.TitreModule = *champs.Titre;
  lecture.ArtisteLu = champs.Artiste.value_or(QString());
  return AssemblerTitre(lecture);
}
