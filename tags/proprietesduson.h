#pragma once
// Shared by the readers of coded sound (Monkey's Audio, WavPack, Musepack, ASF, MP4, AAC):
// checked arithmetic from a header's counts to the properties, the ID3v2 tag some files
// begin with and the tags others end with.
#include <QtNumeric>
#include <limits>
#include <optional>

#include "tags/proprietes.h"
#include "tags/valeurs.h"

// Beyond these a header is taken for damaged rather than believed.
inline constexpr quint64 MaxFrequence = 10000000;
inline constexpr quint64 MaxCanaux = 4096;

// a × b / c rounded to the nearest; nothing for a zero c or a product that overflows.
inline std::optional<quint64> ProduitQuotient(quint64 a, quint64 b, quint64 c) {
  quint64 produit = 0;
  if (c == 0 || qMulOverflow(a, b, &produit)) return std::nullopt;
  const quint64 reste = produit % c;
  return produit / c + (reste >= c - reste ? 1 : 0);
}

// `unites` counted `parSeconde` a second, in milliseconds.
inline std::optional<qint64> DureeEnMs(quint64 unites, quint64 parSeconde) {
  const auto ms = ProduitQuotient(unites, 1000, parSeconde);
  if (!ms || *ms > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
  return qint64(*ms);
}

// The average bit rate of `octets` lasting `unites` counted `parSeconde` a second, in kbit/s;
// nothing for no bytes or no time.
inline std::optional<int> DebitEnKbits(quint64 octets, quint64 unites, quint64 parSeconde) {
  quint64 bits = 0, millieme = 0;
  if (octets == 0 || qMulOverflow(octets, quint64(8), &bits) || qMulOverflow(unites, quint64(1000), &millieme))
    return std::nullopt;
  const auto debit = ProduitQuotient(bits, parSeconde, millieme);
  if (!debit || *debit == 0 || *debit > quint64(std::numeric_limits<int>::max())) return std::nullopt;
  return int(*debit);
}

// A bit rate a header writes in bit/s, in kbit/s; nothing for one that rounds to none.
inline std::optional<int> KbitsDeBits(quint64 bitsParSeconde) {
  const auto debit = ProduitQuotient(bitsParSeconde, 1, 1000);
  if (!debit || *debit == 0 || *debit > quint64(std::numeric_limits<int>::max())) return std::nullopt;
  return int(*debit);
}

// What a header counts of its sound; zero where it gives nothing.
struct CompteSon {
  quint64 Echantillons = 0;  // per channel
  quint64 Frequence = 0;
  quint64 Canaux = 0;
  quint64 Octets = 0;  // the coded sound's, for the average bit rate
};

// Each value the counts give: a zero or absurd rate leaves the duration and bit rate unknown
// with it, no sample leaves them unknown too.
inline ProprietesAudio ProprietesDuSon(const CompteSon& son) {
  ProprietesAudio proprietes;
  if (son.Canaux > 0 && son.Canaux <= MaxCanaux) proprietes.Canaux = int(son.Canaux);
  if (son.Frequence == 0 || son.Frequence > MaxFrequence) return proprietes;
  proprietes.FrequenceHz = int(son.Frequence);
  if (son.Echantillons == 0) return proprietes;
  proprietes.DureeMs = DureeEnMs(son.Echantillons, son.Frequence);
  if (proprietes.DureeMs) proprietes.DebitKbits = DebitEnKbits(son.Octets, son.Echantillons, son.Frequence);
  return proprietes;
}

// Where the sound starts after an ID3v2 tag at the head of the file, 0 without one: a
// 10-byte header whose last four bytes hold a size of 7 bits each, 10 more with a footer.
inline qint64 ApresId3v2(LecteurOctets& fichier) {
  const QByteArray entete = fichier.Lire(0, 10);
  if (entete.size() < 10 || !entete.startsWith("ID3")) return 0;
  qint64 taille = 0;
  for (int i = 6; i < 10; ++i) {
    const auto octet = static_cast<uint8_t>(entete[i]);
    if (octet & 0x80) return 0;
    taille = taille << 7 | octet;
  }
  return 10 + taille + (static_cast<uint8_t>(entete[5]) & 0x10 ? 10 : 0);
}

// Where the sound ends: before an ID3v1 tag and an APEv2 tag (with its header when it has
// one) at the end of the file. Both are in the last 4 KiB the title reader looked at.
inline qint64 AvantTagsDeFin(LecteurOctets& fichier) {
  qint64 fin = fichier.Taille();
  if (fichier.Egal(fin - 128, "TAG")) fin -= 128;
  const QByteArray pied = fichier.Lire(fin - 32, 32);
  if (fin < 32 || !pied.startsWith("APETAGEX")) return fin;
  const auto taille = NombreLe(pied, 12, 4);
  const auto drapeaux = NombreLe(pied, 20, 4);
  if (!taille || !drapeaux) return fin;
  const quint64 tag = *taille + (*drapeaux & 0x80000000u ? 32 : 0);
  return tag <= quint64(fin) ? fin - qint64(tag) : fin;
}

// A size written 7 bits a byte, high bit set on every byte but the last (Musepack SV8
// packets, MPEG-4 descriptors), at most `maximum` bytes; `position` moves past it.
inline std::optional<quint64> TailleSeptBits(QByteArrayView octets, qsizetype& position, int maximum) {
  quint64 taille = 0;
  for (int i = 0; i < maximum; ++i) {
    if (position < 0 || position >= octets.size()) return std::nullopt;
    const auto octet = static_cast<uint8_t>(octets[position++]);
    taille = taille << 7 | (octet & 0x7F);
    if (!(octet & 0x80)) return taille;
  }
  return std::nullopt;
}
