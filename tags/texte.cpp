/*
 * Turns raw tag bytes into QString and reduces titles to a limited character set. The byte
 * decoders rest on a strict UTF-8 check and fall back to Windows-1252, which accepts any byte, so
 * they return text even for malformed input. UTF-16 is assembled by hand from byte pairs. Title
 * cleaning works afterwards on decoded text, repairing accents that were decoded with the wrong
 * charset before it filters, trims and capitalises. The functions keep no state between calls.
 */
#include "tags/texte.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// Windows-1252 from 0x80 to 0x9F; the unassigned codes keep their own value.
constexpr char16_t Cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The pair "Ã" + a character is what UTF-8 leaves when read as Windows-1252.
QChar FusionA(QChar suivant) {
  // Each listed result is the second character plus 0x40: "é" is C3 A9 in UTF-8, and 0xA9 + 0x40 =
  // 0xE9. An unlisted pair collapses into one space.
  switch (suivant.unicode()) {
    case 0xA9: return QChar(0xE9);  // é
    case 0xA8: return QChar(0xE8);  // è
    case 0xA0: return QChar(0xE0);  // à
    case 0xAA: return QChar(0xEA);  // ê
    case 0xB9: return QChar(0xF9);  // ù
    case 0xA7: return QChar(0xE7);  // ç
    case 0xAE: return QChar(0xEE);  // î
    case 0xAF: return QChar(0xEF);  // ï
    case 0xAB: return QChar(0xEB);  // ë
    case 0xB4: return QChar(0xF4);  // ô
    case 0xBB: return QChar(0xFB);  // û
    default: return QLatin1Char(' ');
  }
}

}  // namespace

QString Decoder1252(QByteArrayView octets) {
  QString texte(octets.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < octets.size(); ++i) {
    const auto octet = static_cast<unsigned char>(octets[i]);
    // Byte 0x80 takes entry 0, "€"; 0xE9 lies outside the table's range and is already the code of
    // "é".
    texte[i] = (octet >= 0x80 && octet < 0xA0) ? QChar(Cp1252[octet - 0x80]) : QChar(octet);
  }
  return texte;
}

std::optional<QString> Utf8Valide(QByteArrayView octets) {
  // Stateless makes a sequence cut off at the end count as an error instead of being held for a
  // next call.
  QStringDecoder decodeur(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString texte = decodeur.decode(octets);
  if (decodeur.hasError()) return std::nullopt;
  return texte;
}

QString DecoderOctets(QByteArrayView octets) {
  const bool multiOctets =
      std::any_of(octets.begin(), octets.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const auto utf8 = Utf8Valide(octets);
  // C3 A9 gives "é" as UTF-8; a lone E9 is invalid there and gives "é" through Windows-1252. Pure
  // ASCII reads the same either way.
  return utf8 && multiOctets ? *utf8 : Decoder1252(octets);
}

QString DecoderUtf8(QByteArrayView octets) {
  const auto utf8 = Utf8Valide(octets);
  return utf8 ? *utf8 : Decoder1252(octets);
}

QString DecoderUtf16(QByteArrayView octets, bool grandBoutiste, bool marque) {
  qsizetype debut = 0;
  if (marque && octets.size() >= 2) {
    const auto a = static_cast<unsigned char>(octets[0]), b = static_cast<unsigned char>(octets[1]);
    if (a == 0xFF && b == 0xFE) { grandBoutiste = false; debut = 2; }
    else if (a == 0xFE && b == 0xFF) { grandBoutiste = true; debut = 2; }
  }
  QString texte;
  // An odd last byte has no partner and is ignored.
  for (qsizetype i = debut; i + 1 < octets.size(); i += 2) {
    const auto a = static_cast<unsigned char>(octets[i]), b = static_cast<unsigned char>(octets[i + 1]);
    // Little-endian 41 00 gives 0x0041, "A"; big-endian needs 00 41.
    const char16_t code = grandBoutiste ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    if (code == 0) break;
    texte += QChar(code);
  }
  return texte;
}

QString SansEspaces(const QString& texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte[debut] == QLatin1Char(' ')) ++debut;
  while (fin > debut && texte[fin - 1] == QLatin1Char(' ')) --fin;
  // For a text of spaces only, `debut` reaches `fin` and the result is empty.
  return texte.mid(debut, fin - debut);
}

QString Couper(const QString& texte) { return texte.left(LongueurMaxValeur); }

bool CaractereAdmis(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0x21 && u <= 0x7E) return u != 0x22 && u != 0x5E && u != 0x5F && u != 0x7C;
  if (u == 0x20AC) return true;
  // 0xC3 is left out, so a leading "ã" stays lower-case in NettoyerTitre: its capital is refused
  // here.
  return (u >= 0xA7 && u <= 0xAB) || u == 0xAD || u == 0xAE || (u >= 0xB0 && u <= 0xB5) ||
         (u >= 0xB7 && u <= 0xC2) || (u >= 0xC4 && u <= 0xFE);
}

QString NettoyerTitre(const QString& titre) {
  QString propre;
  propre.reserve(titre.size());
  for (qsizetype i = 0; i < titre.size(); ++i) {
    const QChar c = titre[i];
    if (c == QLatin1Char('"')) propre += QLatin1Char('\'');
    else if (c.unicode() == 0xC3 && i + 1 < titre.size()) propre += FusionA(titre[++i]);
    else if (c.unicode() == 0xC3) propre += c;  // a final "Ã" is left as it is
    else propre += CaractereAdmis(c) ? c : QLatin1Char(' ');
  }
  // Trimming comes after the replacements, which can put spaces at the ends, and before the
  // capital, which needs the first remaining character at index 0.
  propre = SansEspaces(propre);
  // A capital outside the allowed set (that of the micro sign is Greek) is not taken.
  if (!propre.isEmpty() && CaractereAdmis(propre[0].toUpper())) propre[0] = propre[0].toUpper();
  return propre;
}
