#pragma once
#include <QByteArrayView>
#include <QString>
#include <optional>

// Turning tag bytes into text, and the cleaning every title goes through.

// One Windows-1252 character a byte (0x80 is "€"; the five unassigned codes keep their value).
QString Decoder1252(QByteArrayView octets);
// A text read one byte per character: UTF-8 when it is valid UTF-8 holding at least one
// multi-byte sequence (many taggers write UTF-8 there), Windows-1252 otherwise.
QString DecoderOctets(QByteArrayView octets);
// The text when every byte is valid UTF-8 (a real U+FFFD included), nothing otherwise.
std::optional<QString> Utf8Valide(QByteArrayView octets);
// UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecoderUtf8(QByteArrayView octets);
// UTF-16, little-endian unless `grandBoutiste`; a byte-order mark, when `marque` allows
// one, decides instead (and is dropped). Stops at the first zero character.
QString DecoderUtf16(QByteArrayView octets, bool grandBoutiste, bool marque);

// Removes spaces (U+0020 only) at both ends.
QString SansEspaces(const QString& texte);
// At most 254 characters: a value longer than that is cut.
inline constexpr int LongueurMaxValeur = 254;
QString Couper(const QString& texte);
// A value as the readers keep it: at most 254 characters, spaces trimmed at both ends.
inline QString Valeur(const QString& texte) { return SansEspaces(Couper(texte)); }

// Whether a character belongs to the 175 characters a cleaned title may hold.
bool CaractereAdmis(QChar c);
// The cleaning: double quote to apostrophe, "Ã" merged with the next character, every other
// character outside the allowed set to a space, spaces trimmed, first letter upper-cased.
// Empty when nothing is left (the caller then takes the file name).
QString NettoyerTitre(const QString& titre);
