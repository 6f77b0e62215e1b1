// WAV (RIFF and RF64) and AIFF/AIFC: the format chunk and the size of the sound's chunk.
#include <optional>

#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

constexpr int MaxMorceaux = 64;
constexpr qint64 TailleInconnueRf64 = 0xFFFFFFFF;

// A chunk: a 4-character identifier, a 32-bit size (little-endian in RIFF, big-endian in
// IFF), the data, and a pad byte after an odd size.
struct Morceau {
  QByteArray Identifiant;
  qint64 Donnees;  // where its data starts
  qint64 Taille;
};

template <typename Visiter>
void ParcourirMorceaux(LecteurOctets& fichier, qint64 position, bool grandBoutiste, Visiter visiter) {
  for (int i = 0; i < MaxMorceaux && fichier.Taille() - position >= 8; ++i) {
    const QByteArray entete = fichier.Lire(position, 8);
    const auto taille = grandBoutiste ? NombreBe(entete, 4, 4) : NombreLe(entete, 4, 4);
    if (!taille) return;
    const Morceau morceau{entete.left(4), position + 8, qint64(*taille)};
    if (!visiter(morceau)) return;
    position = morceau.Donnees + morceau.Taille + (morceau.Taille & 1);
  }
}

// The sound's bytes: what the chunk says, or what the file holds when it was cut short.
qint64 OctetsPresents(LecteurOctets& fichier, const Morceau& morceau, qint64 taille) {
  return std::min(taille, fichier.Taille() - morceau.Donnees);
}

constexpr int FormatPcm = 1, FormatFlottant = 3, FormatExtensible = 0xFFFE;

// Uncompressed samples of `largeur` bits: their bit rate, in kbit/s.
std::optional<qint64> DebitPcm(qint64 frequence, qint64 canaux, qint64 largeur) {
  return ProduitQuotient(quint64(frequence * canaux), quint64(largeur), 1000);
}

}  // namespace

ProprietesAudio ProprietesWav(LecteurOctets& fichier) {
  const QByteArray entete = fichier.Lire(0, 12);
  const bool rf64 = entete.startsWith("RF64");
  if (entete.size() < 12 || !(entete.startsWith("RIFF") || rf64) || entete.sliced(8) != "WAVE") return {};
  std::optional<QByteArray> format;
  std::optional<qint64> donnees, tailleRf64;
  ParcourirMorceaux(fichier, 12, false, [&](const Morceau& m) {
    if (m.Identifiant == "ds64") {
      // RF64: the real sizes, 64 bits each: the whole file, then the data chunk.
      const auto taille = NombreLe(fichier.Lire(m.Donnees + 8, 8), 0, 8);
      if (taille) tailleRf64 = qint64(std::min(*taille, quint64(fichier.Taille())));
    } else if (m.Identifiant == "fmt ") {
      format = fichier.Lire(m.Donnees, std::min<qint64>(m.Taille, 40));
    } else if (m.Identifiant == "data") {
      const qint64 taille = rf64 && m.Taille == TailleInconnueRf64 ? tailleRf64.value_or(-1) : m.Taille;
      if (taille >= 0) donnees = OctetsPresents(fichier, m, taille);
      return false;
    }
    return true;
  });
  if (!format || format->size() < 16) return {};
  // WAVEFORMATEX: tag, channels, rate, bytes per second, block align, bits per sample; the
  // extensible form names the real tag in the first two bytes of its sub-format GUID.
  const QByteArray& f = *format;
  int tag = int(*NombreLe(f, 0, 2));
  if (tag == FormatExtensible && f.size() >= 26) tag = int(*NombreLe(f, 24, 2));
  const qint64 canaux = qint64(*NombreLe(f, 2, 2)), frequence = qint64(*NombreLe(f, 4, 4));
  const qint64 octetsParSeconde = qint64(*NombreLe(f, 8, 4)), bloc = qint64(*NombreLe(f, 12, 2));
  const qint64 bits = qint64(*NombreLe(f, 14, 2));
  const bool pcm = tag == FormatPcm || tag == FormatFlottant;
  if (canaux == 0 || frequence == 0 || (pcm && (bloc == 0 || bits == 0))) return {};
  std::optional<qint64> duree;
  if (donnees && pcm) duree = DureeEnMs(quint64(*donnees / bloc), quint64(frequence));
  else if (donnees) duree = DureeEnMs(quint64(*donnees), quint64(octetsParSeconde));
  // Other codecs: the bytes a second the header gives.
  const std::optional<qint64> debit = pcm ? DebitPcm(frequence, canaux, bits) : DebitEnKbits(quint64(octetsParSeconde), 1, 1);
  return Proprietes(duree, debit, frequence, canaux);
}

namespace {

// An 80-bit IEEE extended number: sign and 15-bit exponent, then a 64-bit mantissa whose
// top bit is the integer part. Only whole rates from 1 Hz up to 2^31 are accepted.
std::optional<qint64> Etendu80(QByteArrayView o) {
  const auto exposant = NombreBe(o, 0, 2);
  const auto mantisse = NombreBe(o, 2, 8);
  if (!exposant || !mantisse || (*exposant & 0x8000)) return std::nullopt;
  const int decalage = 16383 + 63 - int(*exposant);
  if (decalage < 32 || decalage > 63) return std::nullopt;
  return qint64((*mantisse >> decalage) + (*mantisse >> (decalage - 1) & 1));
}

}  // namespace

ProprietesAudio ProprietesAiff(LecteurOctets& fichier) {
  const QByteArray entete = fichier.Lire(0, 12);
  if (entete.size() < 12 || !entete.startsWith("FORM")) return {};
  const bool aifc = entete.sliced(8) == "AIFC";
  if (!aifc && entete.sliced(8) != "AIFF") return {};
  std::optional<QByteArray> commun;
  std::optional<qint64> son;
  ParcourirMorceaux(fichier, 12, true, [&](const Morceau& m) {
    if (m.Identifiant == "COMM") commun = fichier.Lire(m.Donnees, std::min<qint64>(m.Taille, 22));
    // SSND: an offset and a block size before the samples.
    else if (m.Identifiant == "SSND") son = std::max<qint64>(0, OctetsPresents(fichier, m, m.Taille) - 8);
    return !(commun && son);
  });
  // COMM: channels (2), sample frames (4), bits per sample (2), rate (10), then in AIFC the
  // compression type.
  if (!commun || commun->size() < 18) return {};
  const QByteArray& c = *commun;
  const qint64 canaux = qint64(*NombreBe(c, 0, 2));
  const quint64 trames = *NombreBe(c, 2, 4);
  const qint64 bits = qint64(*NombreBe(c, 6, 2));
  const std::optional<qint64> frequence = Etendu80(QByteArrayView(c).sliced(8, 10));
  if (canaux == 0 || !frequence || *frequence == 0) return {};
  const QByteArray compression = aifc ? c.mid(18, 4) : QByteArray("NONE");
  // Uncompressed samples whatever their byte order; floats take 32 or 64 bits.
  int largeur = 0;
  if (compression == "NONE" || compression == "twos" || compression == "sowt" || compression == "raw ") largeur = int(bits);
  else if (compression == "fl32" || compression == "FL32" || compression == "in32") largeur = 32;
  else if (compression == "fl64" || compression == "FL64") largeur = 64;
  else if (compression == "in24") largeur = 24;
  const std::optional<qint64> debit = largeur > 0 ? DebitPcm(*frequence, canaux, largeur)
                                      : son ? DebitEnKbits(quint64(*son), trames, quint64(*frequence))
                                            : std::nullopt;
  return Proprietes(DureeEnMs(trames, quint64(*frequence)), debit, frequence, canaux);
}
