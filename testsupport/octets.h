#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

// Builders of the bytes that test fixtures and generated benchmark files are made of.

// A number in `octets` bytes, least significant first / most significant first.
inline QByteArray Le(uint64_t valeur, int octets) {
  QByteArray b(octets, '\0');
  for (int i = 0; i < octets; ++i) b[i] = char(valeur >> (8 * i) & 0xFF);
  return b;
}
inline QByteArray Be(uint64_t valeur, int octets) {
  QByteArray b(octets, '\0');
  for (int i = 0; i < octets; ++i) b[octets - 1 - i] = char(valeur >> (8 * i) & 0xFF);
  return b;
}
// ID3v2's 28-bit size in four bytes of seven bits.
inline QByteArray SyncSafe(uint32_t valeur) {
  return Be(((valeur & 0xFE00000) << 3) | ((valeur & 0x1FC000) << 2) | ((valeur & 0x3F80) << 1) | (valeur & 0x7F), 4);
}
inline QByteArray Octets(std::initializer_list<int> liste) {
  QByteArray b;
  for (int o : liste) b += char(o);
  return b;
}
inline QByteArray Utf16Le(const QString& texte, bool zeroFinal = false) {
  QByteArray b;
  for (QChar c : texte) b += Le(c.unicode(), 2);
  return zeroFinal ? b + Le(0, 2) : b;
}
inline QByteArray Utf16Be(const QString& texte) {
  QByteArray b;
  for (QChar c : texte) b += Be(c.unicode(), 2);
  return b;
}

// The CRC of an Ogg page (polynomial 0x04C11DB7, no reflection), computed with its CRC field zero.
inline uint32_t CrcOgg(const QByteArray& page) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (char c : page) crc = (crc << 8) ^ table[((crc >> 24) ^ uint8_t(c)) & 0xFF];
  return crc;
}
