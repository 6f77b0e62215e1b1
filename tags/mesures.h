#pragma once
// Shared by the properties' readers: the checked arithmetic that turns header fields into
// milliseconds and kbit/s, and the ID3v2 tags some formats carry before their own header.
#include <limits>
#include <optional>

#include "tags/lecteuroctets.h"
#include "tags/proprietes.h"
#include "tags/valeurs.h"

// GCC and Clang's 128-bit integer: a product of two 64-bit fields never overflows it.
__extension__ typedef unsigned __int128 EntierLarge;

// a * b / c rounded to the nearest; nothing when c is zero or the result leaves qint64.
inline std::optional<qint64> ProduitQuotient(quint64 a, quint64 b, quint64 c) {
  if (c == 0) return std::nullopt;
  const EntierLarge quotient = (static_cast<EntierLarge>(a) * b + c / 2) / c;
  if (quotient > static_cast<EntierLarge>(std::numeric_limits<qint64>::max())) return std::nullopt;
  return static_cast<qint64>(quotient);
}

inline std::optional<qint64> DureeDesEchantillons(quint64 echantillons, quint64 frequence) {
  return ProduitQuotient(echantillons, 1000, frequence);
}

// Bits per millisecond are kbit/s.
inline std::optional<qint64> DebitMoyen(quint64 octets, std::optional<qint64> dureeMs) {
  if (!dureeMs || *dureeMs <= 0) return std::nullopt;
  return ProduitQuotient(octets, 8, quint64(*dureeMs));
}

// The properties from values that may be missing, zero or absurd: only the meaningful ones stay.
inline ProprietesAudio Proprietes(std::optional<qint64> dureeMs, std::optional<qint64> debitKbits,
                                  std::optional<qint64> frequenceHz, std::optional<qint64> canaux) {
  const auto entier = [](std::optional<qint64> v) -> std::optional<int> {
    if (!v || *v <= 0 || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*v);
  };
  ProprietesAudio proprietes;
  if (dureeMs && *dureeMs > 0) proprietes.DureeMs = dureeMs;
  proprietes.DebitKbits = entier(debitKbits);
  proprietes.FrequenceHz = entier(frequenceHz);
  proprietes.Canaux = entier(canaux);
  return proprietes;
}

// Where the sound starts after the ID3v2 tags at `position` (none: `position` itself); nothing
// when a tag's header is damaged or runs past the end of the file.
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
