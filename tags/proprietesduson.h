#pragma once
// Shared by the properties' readers: checked arithmetic from a header's counts to
// milliseconds and kbit/s, the properties kept of values that may be absurd, the ID3v2 tags
// some files begin with and the tags others end with.
#include <QtNumeric>
#include <algorithm>
#include <limits>
#include <optional>

#include "tags/lecteuroctets.h"
#include "tags/proprietes.h"
#include "tags/valeurs.h"

// Beyond these a header is taken for damaged rather than believed.
inline constexpr quint64 MaxFrequence = 10000000;
inline constexpr quint64 MaxCanaux = 4096;

// a × b / c rounded to the nearest; nothing for a zero c, a product beyond 64 bits (no count
// of a sane header comes near) or a result beyond qint64.
inline std::optional<qint64> ProduitQuotient(quint64 a, quint64 b, quint64 c) {
  quint64 produit = 0;
  if (c == 0 || qMulOverflow(a, b, &produit)) return std::nullopt;
  const quint64 reste = produit % c;
  const quint64 quotient = produit / c + (reste >= c - reste ? 1 : 0);
  if (quotient > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
  return qint64(quotient);
}

// `unites` counted `parSeconde` a second, in milliseconds.
inline std::optional<qint64> DureeEnMs(quint64 unites, quint64 parSeconde) {
  return ProduitQuotient(unites, 1000, parSeconde);
}

// The average bit rate of `octets` lasting `unites` counted `parSeconde` a second, in
// kbit/s: from the counts themselves, not from a duration already rounded.
inline std::optional<qint64> DebitEnKbits(quint64 octets, quint64 unites, quint64 parSeconde) {
  quint64 bits = 0, milliemes = 0;
  if (qMulOverflow(octets, quint64(8), &bits) || qMulOverflow(unites, quint64(1000), &milliemes)) return std::nullopt;
  return ProduitQuotient(bits, parSeconde, milliemes);
}

// A bit rate a header writes in bit/s, in kbit/s.
inline std::optional<qint64> KbitsDeBits(quint64 bitsParSeconde) { return ProduitQuotient(bitsParSeconde, 1, 1000); }

// The properties from values that may be missing, zero or absurd: only the meaningful ones stay.
inline ProprietesAudio Proprietes(std::optional<qint64> dureeMs, std::optional<qint64> debitKbits,
                                  std::optional<qint64> frequenceHz, std::optional<qint64> canaux) {
  const auto entier = [](std::optional<qint64> v, quint64 maximum) -> std::optional<int> {
    if (!v || *v <= 0 || quint64(*v) > maximum) return std::nullopt;
    return int(*v);
  };
  ProprietesAudio proprietes;
  if (dureeMs && *dureeMs > 0) proprietes.DureeMs = dureeMs;
  proprietes.DebitKbits = entier(debitKbits, std::numeric_limits<int>::max());
  proprietes.FrequenceHz = entier(frequenceHz, MaxFrequence);
  proprietes.Canaux = entier(canaux, MaxCanaux);
  return proprietes;
}

// What a header counts of its sound; zero where it gives nothing.
struct CompteSon {
  quint64 Echantillons = 0;  // per channel
  quint64 Frequence = 0;
  quint64 Canaux = 0;
  quint64 Octets = 0;  // the coded sound's, for the average bit rate
};

// The properties of those counts: a zero or absurd rate leaves the duration and bit rate
// unknown with it, no sample leaves them unknown too.
inline ProprietesAudio ProprietesDuSon(const CompteSon& son) {
  const qint64 canaux = qint64(std::min(son.Canaux, MaxCanaux + 1));
  if (son.Frequence == 0 || son.Frequence > MaxFrequence) return Proprietes({}, {}, {}, canaux);
  return Proprietes(DureeEnMs(son.Echantillons, son.Frequence), DebitEnKbits(son.Octets, son.Echantillons, son.Frequence),
                    qint64(son.Frequence), canaux);
}

// Where the sound starts after the ID3v2 tags at `position` (none: `position` itself): each a
// 10-byte header whose last four bytes hold a size of 7 bits each, 10 more with a footer.
// Nothing when a tag's header is damaged or runs past the end of the file.
inline std::optional<qint64> ApresTagsId3v2(LecteurOctets& fichier, qint64 position = 0) {
  for (int tags = 0; tags < 8 && fichier.Egal(position, "ID3"); ++tags) {
    const QByteArray entete = fichier.Lire(position, 10);
    if (entete.size() < 10 || uint8_t(entete[3]) == 0xFF || uint8_t(entete[4]) == 0xFF) return std::nullopt;
    qint64 taille = 0;
    for (int i = 6; i < 10; ++i) {
      if (uint8_t(entete[i]) & 0x80) return std::nullopt;
      taille = taille << 7 | uint8_t(entete[i]);
    }
    const bool pied = uint8_t(entete[5]) & 0x10;
    taille += pied ? 20 : 10;
    if (taille > fichier.Taille() - position) return std::nullopt;
    position += taille;
  }
  return position;
}

// The sound's bytes from `debut` to the tags at the end of the file: an ID3v1 tag, and an
// APEv2 tag before it (with its header when it has one). A tag longer than what follows
// `debut` is damaged: its length is not used. Both lie in the reader's last window.
inline quint64 OctetsAvantTagsDeFin(LecteurOctets& fichier, qint64 debut) {
  constexpr qint64 id3v1 = 128, piedApe = 32;
  qint64 fin = fichier.Taille();
  if (fin - debut >= id3v1 && fichier.Egal(fin - id3v1, "TAG")) fin -= id3v1;
  if (fin - debut >= piedApe) {
    const QByteArray pied = fichier.Lire(fin - piedApe, piedApe);
    const auto taille = NombreLe(pied, 12, 4);
    const auto drapeaux = NombreLe(pied, 20, 4);
    if (pied.startsWith("APETAGEX") && taille && drapeaux) {
      const quint64 tag = *taille + (*drapeaux & 0x80000000u ? piedApe : 0);
      if (tag >= quint64(piedApe) && tag <= quint64(fin - debut)) fin -= qint64(tag);
    }
  }
  return quint64(std::max<qint64>(fin - debut, 0));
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
