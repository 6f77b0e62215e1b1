// The sound of Monkey's Audio, WavPack and Musepack files, from the header at their head.
#include <iterator>

#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

// Monkey's Audio 3.98 and later: a descriptor (its length first), then the header.
constexpr qint64 TailleDescripteur = 52;
constexpr qint64 TailleEnteteApe = 24;
// Before 3.98: one header.
constexpr qint64 TailleAncienEntete = 32;
constexpr quint64 VersionMinimaleApe = 3800;
constexpr quint64 VersionDescripteur = 3980;
constexpr quint64 NiveauExtraHaut = 4000;

// How many blocks a frame of the old header holds, by version and compression level.
quint64 BlocsParTrameAncienne(quint64 version, quint64 niveau) {
  if (version >= 3950) return 73728 * 4;
  if (version >= 3900 || (version >= 3800 && niveau == NiveauExtraHaut)) return 73728;
  return 9216;
}

// Frames all full but the last.
quint64 BlocsApe(quint64 trames, quint64 parTrame, quint64 derniere) {
  if (trames == 0 || parTrame == 0 || derniere == 0 || derniere > parTrame) return 0;
  quint64 blocs = 0;
  if (qMulOverflow(trames - 1, parTrame, &blocs) || qAddOverflow(blocs, derniere, &blocs)) return 0;
  return blocs;
}

// WavPack block header: "wvpk", block size (less these 8 bytes), version, the high byte of
// the sample counts, total samples, block index, block samples, flags, CRC.
constexpr qint64 TailleBlocWavPack = 32;
constexpr quint64 VersionsWavPack[] = {0x402, 0x410};
constexpr quint64 MonoWavPack = 0x4;
constexpr quint64 DsdWavPack = 0x80000000u;
constexpr int DecalageFrequenceWavPack = 23;
constexpr quint64 FrequenceNonStandard = 15;
constexpr quint64 FrequencesWavPack[] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                         32000, 44100, 48000, 64000, 88200, 96000, 192000};
// Metadata ids, the two flag bits of the id byte apart.
constexpr int IdCanaux = 0x0D;
constexpr int IdFrequence = 0x27;
constexpr int IdUnique = 0x3F;
constexpr int IdImpair = 0x40;
constexpr int IdGrand = 0x80;
constexpr int MaxSousBlocs = 64;

struct MetaWavPack {
  quint64 Canaux = 0;
  quint64 Frequence = 0;
};

// The channel count of ID_CHANNEL_INFO: one byte and a mask, or from 6 bytes on a 12-bit
// count less one.
quint64 CanauxWavPack(QByteArrayView donnees) {
  if (donnees.isEmpty() || donnees.size() > 7) return 0;
  if (donnees.size() < 6) return static_cast<uint8_t>(donnees[0]);
  return (static_cast<uint8_t>(donnees[0]) | (static_cast<uint8_t>(donnees[2]) & 0xF) << 8) + 1;
}

// The metadata sub-blocks of the first block, walked by their headers: an id byte, a size in
// 16-bit words of one byte (three with the large flag), one byte fewer with the odd flag.
MetaWavPack LireMetaWavPack(LecteurOctets& fichier, qint64 position, qint64 fin) {
  MetaWavPack meta;
  for (int i = 0; i < MaxSousBlocs && fin - position >= 2; ++i) {
    const QByteArray entete = fichier.Lire(position, 4);
    const int id = static_cast<uint8_t>(entete[0]);
    const int longueurTaille = id & IdGrand ? 3 : 1;
    const auto mots = NombreLe(entete, 1, longueurTaille);
    if (!mots) break;
    position += 1 + longueurTaille;
    const qint64 place = qint64(*mots) * 2;
    if (place > fin - position) break;
    const qint64 longueur = id & IdImpair ? place - 1 : place;
    if ((id & IdUnique) == IdCanaux && longueur <= 7) meta.Canaux = CanauxWavPack(fichier.Lire(position, longueur));
    if ((id & IdUnique) == IdFrequence && (longueur == 3 || longueur == 4))
      meta.Frequence = NombreLe(fichier.Lire(position, longueur), 0, int(longueur)).value_or(0);
    position += place;
  }
  return meta;
}

// SV7: "MP+", the version, the frame count, a word whose bits 16-17 index the sample rate,
// the gains, then a word whose top bit marks a true gapless count and bits 20-30 give the
// samples of the last frame.
constexpr qint64 TailleEnteteSv7 = 24;
constexpr quint64 EchantillonsTrameMpc = 1152;
constexpr quint64 FrequencesMpc[] = {44100, 48000, 37800, 32000};

// SV8: "MPCK", then packets of a two-letter key and a size (of the whole packet) written 7
// bits a byte. The stream header "SH" comes before the audio.
constexpr int MaxPaquetsSv8 = 32;
constexpr int MaxOctetsTailleSv8 = 9;

ProprietesAudio Sv7(LecteurOctets& fichier, qint64 debut) {
  const QByteArray entete = fichier.Lire(debut, TailleEnteteSv7);
  if (entete.size() < TailleEnteteSv7 || (static_cast<uint8_t>(entete[3]) & 0x0F) != 7) return {};
  const quint64 trames = *NombreLe(entete, 4, 4);
  const quint64 drapeaux = *NombreLe(entete, 8, 4);
  const quint64 fin = *NombreLe(entete, 20, 4);
  const quint64 derniere = fin >> 20 & 0x7FF;
  CompteSon son;
  son.Frequence = FrequencesMpc[drapeaux >> 16 & 0x3];
  son.Canaux = 2;
  if (trames > 0) {
    const bool sansPause = fin >> 31;
    son.Echantillons = sansPause && derniere > 0 && derniere <= EchantillonsTrameMpc
                           ? (trames - 1) * EchantillonsTrameMpc + derniere
                           : trames * EchantillonsTrameMpc;
  }
  son.Octets = OctetsAvantTagsDeFin(fichier, debut);
  return ProprietesDuSon(son);
}

// SH: CRC, stream version 8, the sample count and the silence at the beginning (7 bits a
// byte), then three bits of rate index, five of bands, four of channels less one.
ProprietesAudio EnteteSv8(LecteurOctets& fichier, qint64 debut, QByteArrayView corps) {
  if (corps.size() < 5 || static_cast<uint8_t>(corps[4]) != 8) return {};
  qsizetype position = 5;
  const auto echantillons = TailleSeptBits(corps, position, MaxOctetsTailleSv8);
  const auto silence = TailleSeptBits(corps, position, MaxOctetsTailleSv8);
  if (!echantillons || !silence || corps.size() - position < 2) return {};
  const int indice = static_cast<uint8_t>(corps[position]) >> 5;
  if (indice >= int(std::size(FrequencesMpc))) return {};
  CompteSon son;
  son.Frequence = FrequencesMpc[indice];
  son.Canaux = (static_cast<uint8_t>(corps[position + 1]) >> 4) + 1;
  if (*silence <= *echantillons) son.Echantillons = *echantillons - *silence;
  son.Octets = OctetsAvantTagsDeFin(fichier, debut);
  return ProprietesDuSon(son);
}

ProprietesAudio Sv8(LecteurOctets& fichier, qint64 debut) {
  qint64 position = debut + 4;
  for (int i = 0; i < MaxPaquetsSv8; ++i) {
    const QByteArray entete = fichier.Lire(position, 2 + MaxOctetsTailleSv8);
    if (entete.size() < 3 || entete[0] < 'A' || entete[0] > 'Z' || entete[1] < 'A' || entete[1] > 'Z') return {};
    qsizetype apresTaille = 2;
    const auto taille = TailleSeptBits(entete, apresTaille, MaxOctetsTailleSv8);
    if (!taille || *taille < quint64(apresTaille) || *taille > quint64(fichier.Taille() - position)) return {};
    const QByteArrayView cle = QByteArrayView(entete).first(2);
    if (cle == "SH") {
      const qint64 longueur = std::min<qint64>(qint64(*taille) - apresTaille, 64);
      return EnteteSv8(fichier, debut, fichier.Lire(position + apresTaille, longueur));
    }
    // The audio, or the stream's end, before any stream header: nothing to trust.
    if (cle == "AP" || cle == "SE") return {};
    position += qint64(*taille);
  }
  return {};
}

}  // namespace

ProprietesAudio ProprietesApe(LecteurOctets& fichier) {
  const std::optional<qint64> apresTags = ApresTagsId3v2(fichier);
  if (!apresTags) return {};
  const qint64 debut = *apresTags;
  const QByteArray tete = fichier.Lire(debut, TailleDescripteur);
  if (tete.size() < TailleAncienEntete || !tete.startsWith("MAC ")) return {};
  const quint64 version = *NombreLe(tete, 4, 2);
  if (version < VersionMinimaleApe) return {};
  CompteSon son;
  if (version >= VersionDescripteur) {
    if (tete.size() < TailleDescripteur) return {};
    const quint64 longueurDescripteur = *NombreLe(tete, 8, 4);
    if (longueurDescripteur < quint64(TailleDescripteur) ||
        longueurDescripteur > quint64(fichier.Taille() - debut - TailleEnteteApe))
      return {};
    // Compression level, flags, blocks per frame, final frame blocks, total frames, bits
    // per sample, channels, sample rate.
    const QByteArray entete = fichier.Lire(debut + qint64(longueurDescripteur), TailleEnteteApe);
    if (entete.size() < TailleEnteteApe) return {};
    son.Echantillons = BlocsApe(*NombreLe(entete, 12, 4), *NombreLe(entete, 4, 4), *NombreLe(entete, 8, 4));
    son.Canaux = *NombreLe(entete, 18, 2);
    son.Frequence = *NombreLe(entete, 20, 4);
    // The frames' bytes, 64 bits in two halves; more than the file holds is not believed.
    const quint64 octets = *NombreLe(tete, 24, 4) | *NombreLe(tete, 28, 4) << 32;
    if (octets <= quint64(fichier.Taille())) son.Octets = octets;
  } else {
    // Compression level, flags, channels, sample rate, WAV header bytes, terminating
    // bytes, total frames, final frame blocks.
    son.Canaux = *NombreLe(tete, 10, 2);
    son.Frequence = *NombreLe(tete, 12, 4);
    son.Echantillons =
        BlocsApe(*NombreLe(tete, 24, 4), BlocsParTrameAncienne(version, *NombreLe(tete, 6, 2)), *NombreLe(tete, 28, 4));
    son.Octets = OctetsAvantTagsDeFin(fichier, debut + TailleAncienEntete);
  }
  return ProprietesDuSon(son);
}

ProprietesAudio ProprietesWavPack(LecteurOctets& fichier) {
  const std::optional<qint64> apresTags = ApresTagsId3v2(fichier);
  if (!apresTags) return {};
  const qint64 debut = *apresTags;
  const QByteArray entete = fichier.Lire(debut, TailleBlocWavPack);
  if (entete.size() < TailleBlocWavPack || !entete.startsWith("wvpk")) return {};
  const quint64 taille = *NombreLe(entete, 4, 4) + 8;
  const quint64 version = *NombreLe(entete, 8, 2);
  if (version < VersionsWavPack[0] || version > VersionsWavPack[1]) return {};
  if (taille < quint64(TailleBlocWavPack) || taille > quint64(fichier.Taille() - debut)) return {};
  const quint64 drapeaux = *NombreLe(entete, 24, 4);
  const MetaWavPack meta = LireMetaWavPack(fichier, debut + TailleBlocWavPack, debut + qint64(taille));
  CompteSon son;
  son.Canaux = meta.Canaux ? meta.Canaux : drapeaux & MonoWavPack ? 1 : 2;
  const quint64 indice = drapeaux >> DecalageFrequenceWavPack & 0xF;
  // DSD sound counts its rate in other units: left unknown.
  if (!(drapeaux & DsdWavPack))
    son.Frequence = indice == FrequenceNonStandard ? meta.Frequence : FrequencesWavPack[indice];
  // 40 bits: the high byte apart; all ones in the low 32 bits, a count never written.
  const quint64 bas = *NombreLe(entete, 12, 4);
  const quint64 haut = static_cast<uint8_t>(entete[11]);
  if (bas != 0xFFFFFFFFu) son.Echantillons = bas + (haut << 32) - haut;
  son.Octets = OctetsAvantTagsDeFin(fichier, debut);
  return ProprietesDuSon(son);
}

ProprietesAudio ProprietesMusepack(LecteurOctets& fichier) {
  const std::optional<qint64> debut = ApresTagsId3v2(fichier);
  if (debut && fichier.Egal(*debut, "MP+")) return Sv7(fichier, *debut);
  if (debut && fichier.Egal(*debut, "MPCK")) return Sv8(fichier, *debut);
  return {};
}
