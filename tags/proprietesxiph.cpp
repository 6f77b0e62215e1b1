// FLAC (STREAMINFO) and Ogg (Vorbis, Opus, FLAC): the identification header at the start,
// and for Ogg the granule position of the stream's last page, found from the end.
#include <optional>

#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

constexpr qint64 TailleStreamInfo = 34;
constexpr qint64 FrequenceMaxFlac = 655350;
// An Ogg page holds at most 65,307 bytes: the last one starts within this much of the end.
constexpr qint64 RetourMaxOgg = 2 * 65536;
constexpr qint64 TailleEnteteOgg = 27;
constexpr int MaxPagesDebutOgg = 16;
constexpr qint64 FrequenceOpus = 48000;

struct InfoFlac {
  qint64 FrequenceHz = 0;
  int Canaux = 0;
  quint64 Echantillons = 0;  // 0: not recorded
};

// STREAMINFO: block sizes (2 + 2), frame sizes (3 + 3), then 20 bits of sample rate, 3 of
// channels minus one, 5 of bits per sample minus one and 36 of total samples.
std::optional<InfoFlac> LireStreamInfo(QByteArrayView o) {
  if (o.size() < TailleStreamInfo) return std::nullopt;
  const auto b = [&o](int i) { return quint64(uint8_t(o[i])); };
  InfoFlac info;
  info.FrequenceHz = qint64(b(10) << 12 | b(11) << 4 | b(12) >> 4);
  info.Canaux = int((b(12) >> 1 & 7) + 1);
  info.Echantillons = (b(13) & 0x0F) << 32 | b(14) << 24 | b(15) << 16 | b(16) << 8 | b(17);
  if (info.FrequenceHz == 0 || info.FrequenceHz > FrequenceMaxFlac) return std::nullopt;
  return info;
}

// Bit rate over the whole file, as players show it for a lossless stream.
ProprietesAudio DepuisInfoFlac(const InfoFlac& info, quint64 echantillons, LecteurOctets& fichier) {
  return ProprietesDuSon({echantillons, quint64(info.FrequenceHz), quint64(info.Canaux), quint64(fichier.Taille())});
}

enum class Codec { Vorbis, Opus, Flac };

struct FluxOgg {
  quint32 Serie = 0;
  Codec Sorte = Codec::Vorbis;
  qint64 FrequenceHz = 0;
  int Canaux = 0;
  qint64 DebitNominal = 0;  // bit/s, Vorbis only; 0 when not given
  quint64 PreSkip = 0;      // Opus only
  InfoFlac Flac;
};

// The first packet of a stream's first page: "\x01vorbis", "OpusHead" or "\x7FFLAC" with a
// STREAMINFO block after its "fLaC".
std::optional<FluxOgg> Identifier(const QByteArray& p, quint32 serie) {
  FluxOgg flux;
  flux.Serie = serie;
  if (p.startsWith("\x01vorbis") && p.size() >= 7 + 21 && NombreLe(p, 7, 4) == 0u) {
    flux.Canaux = uint8_t(p[11]);
    flux.FrequenceHz = qint64(*NombreLe(p, 12, 4));
    flux.DebitNominal = std::max<qint64>(0, qint32(*NombreLe(p, 20, 4)));
  } else if (p.startsWith("OpusHead") && p.size() >= 19) {
    flux.Sorte = Codec::Opus;
    flux.Canaux = uint8_t(p[9]);
    flux.PreSkip = *NombreLe(p, 10, 2);
    flux.FrequenceHz = FrequenceOpus;  // Opus always decodes at 48 kHz
  } else if (p.startsWith("\x7F" "FLAC") && p.size() >= 17 + TailleStreamInfo && p.sliced(9).startsWith("fLaC") &&
             (uint8_t(p[13]) & 0x7F) == 0) {
    const auto info = LireStreamInfo(QByteArrayView(p).sliced(17));
    if (!info) return std::nullopt;
    flux.Sorte = Codec::Flac;
    flux.Flac = *info;
    flux.FrequenceHz = info->FrequenceHz;
    flux.Canaux = info->Canaux;
  } else {
    return std::nullopt;
  }
  if (flux.Canaux <= 0 || flux.FrequenceHz <= 0) return std::nullopt;
  return flux;
}

// The first pages of all streams come first (header type 0x02): the first one that is sound.
std::optional<FluxOgg> TrouverFlux(LecteurOctets& fichier) {
  qint64 position = 0;
  for (int page = 0; page < MaxPagesDebutOgg; ++page) {
    const QByteArray entete = fichier.Lire(position, TailleEnteteOgg + 255);
    if (entete.size() < TailleEnteteOgg || !entete.startsWith("OggS") || entete[4] != 0 ||
        !(uint8_t(entete[5]) & 0x02))
      return std::nullopt;
    const int segments = uint8_t(entete[26]);
    if (entete.size() < TailleEnteteOgg + segments) return std::nullopt;
    qint64 corps = 0;
    for (int s = 0; s < segments; ++s) corps += uint8_t(entete[TailleEnteteOgg + s]);
    const qint64 debutCorps = position + TailleEnteteOgg + segments;
    const QByteArray paquet = fichier.Lire(debutCorps, std::min<qint64>(corps, 17 + TailleStreamInfo));
    if (auto flux = Identifier(paquet, quint32(*NombreLe(entete, 14, 4)))) return flux;
    position = debutCorps + corps;
  }
  return std::nullopt;
}

// The granule position of the stream's last whole page, read backward from the end in blocks.
std::optional<quint64> DernierGranule(LecteurOctets& fichier, quint32 serie) {
  const qint64 taille = fichier.Taille();
  // Blocks whose read, with the header that may end past them, fits the reader's window.
  constexpr qint64 pas = LecteurOctets::TailleTete - TailleEnteteOgg - 1;
  for (qint64 fin = taille; fin > 0 && taille - fin < RetourMaxOgg;) {
    const qint64 debut = std::max<qint64>(0, fin - pas);
    // A header starting in this block may end in the next one.
    const QByteArray octets = fichier.Lire(debut, fin - debut + TailleEnteteOgg);
    for (qsizetype i = octets.lastIndexOf("OggS", fin - debut - 1); i >= 0; i = i ? octets.lastIndexOf("OggS", i - 1) : -1) {
      if (octets.size() - i < TailleEnteteOgg || octets[i + 4] != 0 || NombreLe(octets, i + 14, 4) != serie) continue;
      const quint64 granule = *NombreLe(octets, i + 6, 8);
      if (granule == ~quint64(0)) continue;  // no packet ends on this page
      const qint64 page = debut + i;
      const int segments = uint8_t(octets[i + 26]);
      const QByteArray table = fichier.Lire(page + TailleEnteteOgg, segments);
      if (table.size() < segments) continue;
      qint64 longueur = TailleEnteteOgg + segments;
      for (char s : table) longueur += uint8_t(s);
      if (longueur <= taille - page) return granule;
    }
    fin = debut;
  }
  return std::nullopt;
}

}  // namespace

ProprietesAudio ProprietesFlac(LecteurOctets& fichier) {
  const std::optional<qint64> debut = ApresTagsId3v2(fichier);
  if (!debut || !fichier.Egal(*debut, "fLaC")) return {};
  // STREAMINFO is the first block.
  const QByteArray bloc = fichier.Lire(*debut + 4, 4 + TailleStreamInfo);
  if (bloc.size() < 4 + TailleStreamInfo || (uint8_t(bloc[0]) & 0x7F) != 0 || *NombreBe(bloc, 1, 3) < TailleStreamInfo)
    return {};
  const auto info = LireStreamInfo(QByteArrayView(bloc).sliced(4));
  if (!info) return {};
  return DepuisInfoFlac(*info, info->Echantillons, fichier);
}

ProprietesAudio ProprietesOgg(LecteurOctets& fichier) {
  const std::optional<FluxOgg> flux = TrouverFlux(fichier);
  if (!flux) return {};
  if (flux->Sorte == Codec::Flac && flux->Flac.Echantillons) return DepuisInfoFlac(flux->Flac, flux->Flac.Echantillons, fichier);
  const std::optional<quint64> granule = DernierGranule(fichier, flux->Serie);
  if (flux->Sorte == Codec::Flac) return DepuisInfoFlac(flux->Flac, granule.value_or(0), fichier);
  // Opus counts its granules at 48 kHz from before the pre-skip, which is not heard.
  const quint64 echantillons = granule && *granule > flux->PreSkip ? *granule - flux->PreSkip : 0;
  const quint64 frequence = quint64(flux->FrequenceHz);
  const std::optional<qint64> debit = flux->DebitNominal > 0 ? KbitsDeBits(quint64(flux->DebitNominal))
                                                             : DebitEnKbits(quint64(fichier.Taille()), echantillons, frequence);
  return Proprietes(DureeEnMs(echantillons, frequence), debit, flux->FrequenceHz, flux->Canaux);
}
