// The sound of MP4 files (M4A, M4B) and of raw AAC streams. An MP4 file's boxes are walked
// by their headers alone, wherever the movie box lies; only the few small boxes that hold
// the sound's description are read whole.
#include <iterator>

#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

constexpr int MaxBoites = 256;
// A box holding more than this is not read whole (the sample description is a few hundred
// bytes).
constexpr qint64 MaxBoiteLue = 4096;

struct Boite {
  QByteArray Type;
  qint64 Donnees = 0;  // after the header
  qint64 Fin = 0;
};

// The box at `position` inside a parent ending at `fin`: a 32-bit size and a type; size 1,
// a 64-bit size after them; size 0, up to the parent's end. Nothing when it does not fit.
std::optional<Boite> BoiteA(LecteurOctets& fichier, qint64 position, qint64 fin) {
  if (fin - position < 8) return std::nullopt;
  const QByteArray entete = fichier.Lire(position, 16);
  if (entete.size() < 8) return std::nullopt;
  quint64 taille = *NombreBe(entete, 0, 4);
  qint64 longueurEntete = 8;
  if (taille == 1) {
    const auto grande = NombreBe(entete, 8, 8);
    if (!grande) return std::nullopt;
    taille = *grande;
    longueurEntete = 16;
  } else if (taille == 0) {
    taille = quint64(fin - position);
  }
  if (taille < quint64(longueurEntete) || taille > quint64(fin - position)) return std::nullopt;
  return Boite{entete.mid(4, 4), position + longueurEntete, position + qint64(taille)};
}

// The first child of `parent` of type `type`, its children starting `saut` bytes into it.
std::optional<Boite> Enfant(LecteurOctets& fichier, const Boite& parent, QByteArrayView type, qint64 saut = 0) {
  qint64 position = parent.Donnees + saut;
  for (int i = 0; i < MaxBoites; ++i) {
    const auto boite = BoiteA(fichier, position, parent.Fin);
    if (!boite) return std::nullopt;
    if (boite->Type == type) return boite;
    position = boite->Fin;
  }
  return std::nullopt;
}

// The movie header and the media header: version, flags, then 32-bit (version 0) or
// 64-bit (version 1) dates, the time scale, the duration (all ones: not known).
struct Temps {
  quint64 Echelle = 0;
  quint64 Duree = 0;
};

Temps LireTemps(LecteurOctets& fichier, const Boite& boite) {
  const QByteArray octets = fichier.Lire(boite.Donnees, std::min<qint64>(boite.Fin - boite.Donnees, 36));
  if (octets.isEmpty() || static_cast<uint8_t>(octets[0]) > 1) return {};
  const bool longue = octets[0] == 1;
  const auto echelle = NombreBe(octets, longue ? 20 : 12, 4);
  const auto duree = NombreBe(octets, longue ? 24 : 16, longue ? 8 : 4);
  if (!echelle || !duree || *duree == (longue ? ~quint64(0) : 0xFFFFFFFFu)) return {};
  return {*echelle, *duree};
}

constexpr quint64 FrequencesAac[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
// Channel configurations 1 to 7; 0 leaves them to another description.
constexpr quint64 CanauxAac[] = {0, 1, 2, 3, 4, 5, 6, 8};

// Bits read from the most significant on; nothing past the end.
class Bits {
 public:
  explicit Bits(QByteArrayView octets) : octets(octets) {}
  std::optional<quint64> Lire(int nombre) {
    quint64 valeur = 0;
    for (int i = 0; i < nombre; ++i, ++position) {
      if (position / 8 >= octets.size()) return std::nullopt;
      valeur = valeur << 1 | (static_cast<uint8_t>(octets[position / 8]) >> (7 - position % 8) & 1);
    }
    return valeur;
  }

 private:
  QByteArrayView octets;
  qsizetype position = 0;
};

struct Description {
  quint64 Frequence = 0;
  quint64 Canaux = 0;
  quint64 DebitMoyen = 0;  // bit/s, 0 when not written
};

// The MPEG-4 audio configuration: object type (31: six more bits), rate index (15: 24 bits of rate),
// channel configuration; the SBR and PS types give the rate of their extension.
void LireConfigAac(QByteArrayView octets, Description& description) {
  Bits bits(octets);
  auto type = bits.Lire(5);
  if (type && *type == 31) {
    const auto suite = bits.Lire(6);
    type = suite ? std::optional<quint64>(*suite + 32) : std::nullopt;
  }
  const auto frequence = [&bits]() -> quint64 {
    const auto indice = bits.Lire(4);
    if (!indice) return 0;
    if (*indice == 15) return bits.Lire(24).value_or(0);
    return *indice < std::size(FrequencesAac) ? FrequencesAac[*indice] : 0;
  };
  if (!type) return;
  quint64 lue = frequence();
  const auto configuration = bits.Lire(4);
  if (!configuration) return;
  if (*type == 5 || *type == 29) lue = frequence();
  if (lue) description.Frequence = lue;
  if (*configuration > 0 && *configuration < std::size(CanauxAac)) description.Canaux = CanauxAac[*configuration];
}

// The elementary stream descriptor: descriptors of a tag byte and a size written 7 bits a
// byte. ES (3): id, flags, the fields they announce; decoder config (4): object type,
// stream type, buffer size, maximum and average bit rates; the decoder's configuration (5).
void LireEsds(QByteArrayView octets, Description& description) {
  qsizetype position = 4;  // version and flags
  const auto descripteur = [&](int tag) -> std::optional<qsizetype> {
    if (position >= octets.size() || static_cast<uint8_t>(octets[position]) != tag) return std::nullopt;
    ++position;
    const auto taille = TailleSeptBits(octets, position, 4);
    if (!taille || *taille > quint64(octets.size() - position)) return std::nullopt;
    return position + qsizetype(*taille);
  };
  if (!descripteur(3) || octets.size() - position < 3) return;
  const auto drapeaux = static_cast<uint8_t>(octets[position + 2]);
  position += 3;
  if (drapeaux & 0x80) position += 2;
  if (drapeaux & 0x40) {
    if (position >= octets.size()) return;
    position += 1 + static_cast<uint8_t>(octets[position]);
  }
  if (drapeaux & 0x20) position += 2;
  const auto finConfig = descripteur(4);
  if (!finConfig || *finConfig - position < 13) return;
  description.DebitMoyen = *NombreBe(octets, position + 9, 4);
  position += 13;
  if (const auto finInfo = descripteur(5)) LireConfigAac(octets.sliced(position, *finInfo - position), description);
}

// The sample description's first entry: a sample entry (6 reserved bytes, a reference
// index), then the sound's version, revision, vendor, channels, sample size, two more
// fields and the rate in 16.16; version 1 adds 16 bytes, version 2 36. Its boxes follow:
// "esds" for AAC, "alac" for Apple Lossless (version, flags, frame length, version,
// depth, three tuning bytes, channels, maximum run, maximum frame bytes, bit rate, rate).
std::optional<Description> LireEntree(LecteurOctets& fichier, const Boite& stsd) {
  const auto entree = BoiteA(fichier, stsd.Donnees + 8, stsd.Fin);
  if (!entree || (entree->Type != "mp4a" && entree->Type != "alac")) return std::nullopt;
  const QByteArray octets = fichier.Lire(entree->Donnees, std::min(entree->Fin - entree->Donnees, MaxBoiteLue));
  if (octets.size() < 28) return std::nullopt;
  Description description;
  const quint64 version = *NombreBe(octets, 8, 2);
  if (version == 0 || version == 1) {
    description.Canaux = *NombreBe(octets, 16, 2);
    description.Frequence = *NombreBe(octets, 24, 4) >> 16;
  }
  const qint64 boites = version == 1 ? 44 : version == 2 ? 64 : 28;
  const Boite contenu{entree->Type, entree->Donnees, entree->Donnees + octets.size()};
  if (entree->Type == "mp4a") {
    if (const auto esds = Enfant(fichier, contenu, "esds", boites))
      LireEsds(fichier.Lire(esds->Donnees, std::min(esds->Fin - esds->Donnees, MaxBoiteLue)), description);
  } else if (const auto alac = Enfant(fichier, contenu, "alac", boites)) {
    const QByteArray config = fichier.Lire(alac->Donnees, 28);
    if (alac->Fin - alac->Donnees >= 28 && config.size() == 28) {
      // Its average bit rate is left: encoders write the rate of the decoded sound there.
      description.Canaux = static_cast<uint8_t>(config[13]);
      description.Frequence = *NombreBe(config, 24, 4);
    }
  }
  return description;
}

// The edit list: how long the track is shown, in the movie's time scale. The edits that show
// media (a media time other than -1) are added: version, flags, a count, then each edit's
// duration and media time (32 bits, or 64 in version 1) and its rate.
constexpr quint64 MaxMontages = 64;

std::optional<quint64> DureeMontage(LecteurOctets& fichier, const Boite& trak) {
  const auto edts = Enfant(fichier, trak, "edts");
  const auto elst = edts ? Enfant(fichier, *edts, "elst") : std::nullopt;
  if (!elst) return std::nullopt;
  const QByteArray octets = fichier.Lire(elst->Donnees, std::min(elst->Fin - elst->Donnees, MaxBoiteLue));
  if (octets.size() < 8) return std::nullopt;
  const bool longue = octets[0] == 1;
  const int taille = longue ? 8 : 4;
  const quint64 nombre = std::min(*NombreBe(octets, 4, 4), MaxMontages);
  quint64 total = 0;
  for (quint64 i = 0; i < nombre; ++i) {
    const qsizetype position = 8 + qsizetype(i) * (2 * taille + 4);
    const auto duree = NombreBe(octets, position, taille);
    const auto temps = NombreBe(octets, position + taille, taille);
    if (!duree || !temps) return std::nullopt;
    if (*temps != (longue ? ~quint64(0) : 0xFFFFFFFFu) && qAddOverflow(total, *duree, &total)) return std::nullopt;
  }
  if (total == 0) return std::nullopt;
  return total;
}

// The first sound track (handler "soun"): its media header, its edits and its sample
// description.
struct Piste {
  Temps Media;
  std::optional<quint64> Montage;
  Description Son;
};

std::optional<Piste> PisteSon(LecteurOctets& fichier, const Boite& moov) {
  qint64 position = moov.Donnees;
  for (int i = 0; i < MaxBoites; ++i) {
    const auto trak = BoiteA(fichier, position, moov.Fin);
    if (!trak) return std::nullopt;
    position = trak->Fin;
    if (trak->Type != "trak") continue;
    const auto mdia = Enfant(fichier, *trak, "mdia");
    const auto hdlr = mdia ? Enfant(fichier, *mdia, "hdlr") : std::nullopt;
    if (!hdlr || !fichier.Egal(hdlr->Donnees + 8, "soun") || hdlr->Fin - hdlr->Donnees < 12) continue;
    Piste piste;
    if (const auto mdhd = Enfant(fichier, *mdia, "mdhd")) piste.Media = LireTemps(fichier, *mdhd);
    const auto minf = Enfant(fichier, *mdia, "minf");
    const auto stbl = minf ? Enfant(fichier, *minf, "stbl") : std::nullopt;
    const auto stsd = stbl ? Enfant(fichier, *stbl, "stsd") : std::nullopt;
    const auto description = stsd ? LireEntree(fichier, *stsd) : std::nullopt;
    if (!description) return std::nullopt;
    piste.Son = *description;
    piste.Montage = DureeMontage(fichier, *trak);
    return piste;
  }
  return std::nullopt;
}

// ADTS: a 12-bit sync word, the MPEG version, a layer of 0, the CRC flag, the profile, the
// rate index, a private bit, the channel configuration, four bits, the frame length.
constexpr qint64 TailleEnteteAdts = 7;

bool EnteteAdts(QByteArrayView octets) {
  return octets.size() >= TailleEnteteAdts && static_cast<uint8_t>(octets[0]) == 0xFF &&
         (static_cast<uint8_t>(octets[1]) & 0xF6) == 0xF0;
}

ProprietesAudio Adts(LecteurOctets& fichier, qint64 debut) {
  const QByteArray entete = fichier.Lire(debut, TailleEnteteAdts);
  if (!EnteteAdts(entete)) return {};
  const quint64 indice = static_cast<uint8_t>(entete[2]) >> 2 & 0xF;
  const quint64 configuration = (static_cast<uint8_t>(entete[2]) & 1) << 2 | static_cast<uint8_t>(entete[3]) >> 6;
  const qint64 longueur = qint64(*NombreBe(entete, 3, 3) >> 5 & 0x1FFF);
  if (indice >= std::size(FrequencesAac) || longueur < TailleEnteteAdts) return {};
  // A second frame where the first says it ends, unless the file ends there.
  const qint64 suivante = debut + longueur;
  if (suivante < fichier.Taille() && !EnteteAdts(fichier.Lire(suivante, TailleEnteteAdts))) return {};
  // The frames do not record how many they are: the duration would need every one of them.
  return Proprietes({}, {}, qint64(FrequencesAac[indice]), qint64(CanauxAac[configuration]));
}

// ADIF: "ADIF", a copyright id (72 bits) if flagged, two bits, the bitstream type (0 for a
// constant rate), 23 bits of bit rate, the program count less one, a buffer fullness at
// a constant rate, then the first program: tag, object type, rate index, and the counts of
// front, side, back, LFE, data and coupling elements, three optional mixdowns, then one
// bit (a channel pair) and a tag for each front, side and back element.
ProprietesAudio Adif(LecteurOctets& fichier, qint64 debut) {
  const QByteArray octets = fichier.Lire(debut + 4, 64);
  Bits bits(octets);
  const auto copyright = bits.Lire(1);
  if (!copyright || (*copyright && !bits.Lire(72))) return {};
  bits.Lire(2);
  const auto variable = bits.Lire(1);
  const auto debit = bits.Lire(23);
  bits.Lire(4);
  if (!variable || !debit) return {};
  const bool constant = *variable == 0;
  if (constant && !bits.Lire(20)) return {};
  bits.Lire(4 + 2);
  const auto indice = bits.Lire(4);
  const auto avant = bits.Lire(4), cotes = bits.Lire(4), arriere = bits.Lire(4), lfe = bits.Lire(2);
  bits.Lire(3 + 4);
  for (int melange : {4, 4, 3})
    if (bits.Lire(1).value_or(0)) bits.Lire(melange);
  if (!indice || !lfe || !arriere || *indice >= std::size(FrequencesAac)) return {};
  quint64 canaux = *lfe;
  for (quint64 i = 0; i < *avant + *cotes + *arriere; ++i) {
    const auto paire = bits.Lire(1);
    if (!paire || !bits.Lire(4)) return {};
    canaux += *paire ? 2 : 1;
  }
  // At a constant rate the sound's bytes give its duration.
  const auto duree = constant ? ProduitQuotient(OctetsAvantTagsDeFin(fichier, debut), 8000, *debit) : std::nullopt;
  return Proprietes(duree, KbitsDeBits(*debit), qint64(FrequencesAac[*indice]), qint64(canaux));
}

}  // namespace

ProprietesAudio ProprietesMp4(LecteurOctets& fichier) {
  // The first box named in letters, or not an MP4 file.
  const auto premiere = BoiteA(fichier, 0, fichier.Taille());
  if (!premiere ||
      !std::all_of(premiere->Type.begin(), premiere->Type.end(), [](char c) { return c >= ' ' && c <= '~'; }))
    return {};
  std::optional<Boite> moov;
  quint64 octetsMdat = 0;
  qint64 position = 0;
  int vues = 0;
  // Walks the top-level boxes on: up to the movie box with `auMoov`, else to the end; false
  // at a box that does not fit or a walk too long, the media bytes then not all counted.
  const auto marcher = [&](bool auMoov) {
    while (vues < MaxBoites && position < fichier.Taille()) {
      const auto boite = BoiteA(fichier, position, fichier.Taille());
      if (!boite) return false;
      ++vues;
      position = boite->Fin;
      if (boite->Type == "mdat") octetsMdat += quint64(boite->Fin - boite->Donnees);
      if (boite->Type == "moov" && !moov) {
        moov = boite;
        if (auMoov) return true;
      }
    }
    return position >= fichier.Taille();
  };
  if (!marcher(true) || !moov) return {};
  const auto piste = PisteSon(fichier, *moov);
  if (!piste) return {};
  // The time shown, which leaves out the encoder's priming samples; else the media's, else
  // the movie's.
  const auto mvhd = Enfant(fichier, *moov, "mvhd");
  const Temps film = mvhd ? LireTemps(fichier, *mvhd) : Temps{};
  Temps temps = piste->Media;
  if (piste->Montage && film.Echelle > 0)
    temps = {film.Echelle, *piste->Montage};
  else if (temps.Echelle == 0 || temps.Duree == 0)
    temps = film;
  const Description& son = piste->Son;
  const auto duree = DureeEnMs(temps.Duree, temps.Echelle);
  std::optional<qint64> debit;
  if (son.DebitMoyen > 0)
    debit = KbitsDeBits(son.DebitMoyen);
  else if (temps.Duree > 0 && duree && marcher(false))
    debit = DebitEnKbits(octetsMdat, temps.Duree, temps.Echelle);
  return Proprietes(duree, debit, qint64(son.Frequence), qint64(son.Canaux));
}

ProprietesAudio ProprietesAac(LecteurOctets& fichier) {
  // An MP4 file under the name of its codec.
  if (fichier.Egal(4, "ftyp")) return ProprietesMp4(fichier);
  const std::optional<qint64> debut = ApresTagsId3v2(fichier);
  if (!debut) return {};
  if (fichier.Egal(*debut, "ADIF")) return Adif(fichier, *debut);
  return Adts(fichier, *debut);
}
