// MPEG audio (MP1, MP2, MP3): the first frame's header, then a Xing/Info or VBRI header in
// that frame, else a constant bit rate over the bytes between the tags.
#include <optional>

#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

struct Trame {
  int Couche = 0;
  int DebitKbits = 0;
  int FrequenceHz = 0;
  int Canaux = 0;
  int Echantillons = 0;  // per frame
  bool Mpeg1 = false;
  qint64 Taille = 0;     // bytes, header included
};

// Junk before the first frame is stepped over this far, no further.
constexpr qint64 RechercheMax = 64 * 1024;
// Up to the end of a Xing header with its table of contents, or of a VBRI header.
constexpr qint64 OctetsEnTeteDeTrame = 160;

constexpr int Debits[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1, layer I
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1, layer II
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1, layer III
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 and 2.5, layer I
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 and 2.5, layers II and III
};
constexpr int Frequences[3] = {44100, 48000, 32000};

// A frame header: 11 set sync bits, then version, layer, protection, bit rate, sample rate,
// padding, and the channel mode. Free-format and reserved values are no frame.
std::optional<Trame> DecoderTrame(QByteArrayView o) {
  if (o.size() < 4) return std::nullopt;
  const auto b1 = uint8_t(o[1]), b2 = uint8_t(o[2]), b3 = uint8_t(o[3]);
  if (uint8_t(o[0]) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
  const int version = (b1 >> 3) & 3;  // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
  const int couche = 4 - ((b1 >> 1) & 3);
  const int indiceDebit = b2 >> 4, indiceFrequence = (b2 >> 2) & 3;
  if (version == 1 || couche == 4 || indiceDebit == 0 || indiceDebit == 15 || indiceFrequence == 3 || (b3 & 3) == 2)
    return std::nullopt;
  Trame t;
  t.Mpeg1 = version == 3;
  t.Couche = couche;
  t.DebitKbits = Debits[t.Mpeg1 ? couche - 1 : couche == 1 ? 3 : 4][indiceDebit - 1];
  t.FrequenceHz = Frequences[indiceFrequence] >> (t.Mpeg1 ? 0 : version == 2 ? 1 : 2);
  t.Canaux = (b3 >> 6) == 3 ? 1 : 2;
  t.Echantillons = couche == 1 ? 384 : couche == 2 || t.Mpeg1 ? 1152 : 576;
  const qint64 remplissage = (b2 >> 1) & 1;
  const qint64 bits = qint64(t.DebitKbits) * 1000;
  t.Taille = couche == 1 ? (12 * bits / t.FrequenceHz + remplissage) * 4
                         : t.Echantillons / 8 * bits / t.FrequenceHz + remplissage;
  return t;
}

// Two headers of one stream share version, layer, protection and sample rate.
bool MemeFlux(QByteArrayView a, QByteArrayView b) {
  return a[1] == b[1] && (uint8_t(a[2]) & 0x0C) == (uint8_t(b[2]) & 0x0C);
}

struct Premiere {
  qint64 Position;
  Trame Entete;
};

// The first header whose frame is followed by another header of the same stream (or by the
// end of the file): a lone 0xFF in junk or a picture seldom passes both.
std::optional<Premiere> TrouverPremiereTrame(LecteurOctets& fichier, qint64 debut) {
  // Blocks a little shorter than the reader's window, so that the next frame's header and the
  // first frame's Xing header are most often read with the block.
  constexpr qint64 pas = LecteurOctets::TailleTete - 4;
  const qint64 fin = std::min(fichier.Taille(), debut + RechercheMax);
  for (qint64 bloc = debut; bloc < fin; bloc += pas) {
    const QByteArray octets = fichier.Lire(bloc, pas + 3);
    const qint64 limite = std::min<qint64>(octets.size() - 3, std::min(pas, fin - bloc));
    for (qint64 i = 0; i < limite; ++i) {
      if (uint8_t(octets[i]) != 0xFF) continue;
      const QByteArrayView entete = QByteArrayView(octets).sliced(i, 4);
      const std::optional<Trame> trame = DecoderTrame(entete);
      if (!trame) continue;
      const qint64 suivante = bloc + i + trame->Taille;
      if (suivante + 4 <= fichier.Taille()) {
        const QByteArray autre = fichier.Lire(suivante, 4);
        if (!DecoderTrame(autre) || !MemeFlux(entete, autre)) continue;
      }
      return Premiere{bloc + i, *trame};
    }
  }
  return std::nullopt;
}

}  // namespace

ProprietesAudio ProprietesMpeg(LecteurOctets& fichier) {
  const std::optional<qint64> debut = ApresTagsId3v2(fichier);
  if (!debut) return {};
  const std::optional<Premiere> premiere = TrouverPremiereTrame(fichier, *debut);
  if (!premiere) return {};
  const Trame& t = premiere->Entete;
  const quint64 frequence = quint64(t.FrequenceHz), canaux = quint64(t.Canaux);
  const QByteArray trame = fichier.Lire(premiere->Position, std::min(t.Taille, OctetsEnTeteDeTrame));

  // Xing ("Info" when the encoder kept one bit rate) sits after the side information.
  const qsizetype xing = 4 + (t.Mpeg1 ? (t.Canaux == 1 ? 17 : 32) : (t.Canaux == 1 ? 9 : 17));
  const QByteArray marque = trame.mid(xing, 4);
  if (marque == "Xing" || marque == "Info") {
    // A header cut off, a count of no frame, or a VBR header without a count: the first
    // frame's bit rate would be a guess, so the length stays unknown.
    const ProprietesAudio sansLongueur = Proprietes({}, {}, t.FrequenceHz, t.Canaux);
    const auto drapeaux = NombreBe(trame, xing + 4, 4);
    if (!drapeaux) return sansLongueur;
    qsizetype champ = xing + 8;
    std::optional<quint64> trames, octets;
    if (*drapeaux & 1) trames = NombreBe(trame, champ, 4), champ += 4;
    if (*drapeaux & 2) octets = NombreBe(trame, champ, 4);
    if (trames) {
      if (*trames == 0) return sansLongueur;
      const quint64 echantillons = *trames * quint64(t.Echantillons);
      // "Info": the frames' one bit rate.
      if (marque == "Info") return Proprietes(DureeEnMs(echantillons, frequence), t.DebitKbits, t.FrequenceHz, t.Canaux);
      const quint64 son = octets && *octets ? *octets : OctetsAvantTagsDeFin(fichier, premiere->Position);
      return ProprietesDuSon({echantillons, frequence, canaux, son});
    }
    if (marque == "Xing" || (*drapeaux & 1)) return sansLongueur;
  } else if (trame.size() >= 36 + 18 && trame.sliced(36).startsWith("VBRI")) {
    const quint64 octets = *NombreBe(trame, 36 + 10, 4), trames = *NombreBe(trame, 36 + 14, 4);
    return ProprietesDuSon({trames * quint64(t.Echantillons), frequence, canaux, octets});
  }

  // One bit rate throughout: the sound's bytes at the first frame's rate.
  const auto duree = ProduitQuotient(OctetsAvantTagsDeFin(fichier, premiere->Position), 8, quint64(t.DebitKbits));
  return Proprietes(duree, t.DebitKbits, t.FrequenceHz, t.Canaux);
}
