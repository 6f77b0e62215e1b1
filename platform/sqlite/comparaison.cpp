#include "platform/sqlite/comparaison.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Decodes one UTF-8 sequence at texte[i]; an invalid byte stands for itself.
char32_t LireCaractere(std::string_view texte, size_t& i) {
  const auto octet = static_cast<unsigned char>(texte[i]);
  size_t suite = 0;
  char32_t code = 0;
  if (octet >= 0xF0 && octet < 0xF5) { suite = 3; code = octet & 0x07; }
  else if (octet >= 0xE0 && octet < 0xF0) { suite = 2; code = octet & 0x0F; }
  else if (octet >= 0xC2 && octet < 0xE0) { suite = 1; code = octet & 0x1F; }
  if (suite == 0 || i + suite >= texte.size()) { ++i; return octet; }
  for (size_t k = 1; k <= suite; ++k) {
    const auto c = static_cast<unsigned char>(texte[i + k]);
    if ((c & 0xC0) != 0x80) { ++i; return octet; }
    code = (code << 6) | (c & 0x3F);
  }
  i += suite + 1;
  return code;
}

char32_t Plier(char32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code + 32 : code;
  return QChar::toCaseFolded(code);
}

// The first-level key of one code point: at most three code points (a ligature spelt out),
// none for a combining mark.
struct Cle {
  std::array<char32_t, 3> Codes{};
  uint8_t Nombre = 0;
  void Ajouter(char32_t code) {
    if (Nombre < Codes.size()) Codes[Nombre++] = code;
  }
};

// Letters that no decomposition takes apart, written as a French reader reads them.
const char* Epellation(char32_t plie) {
  switch (plie) {
    case 0x00DF: return "ss";  // ß
    case 0x00E6: return "ae";  // æ
    case 0x0153: return "oe";  // œ
    case 0x00F8: return "o";   // ø
    case 0x0111: return "d";   // đ
    case 0x0142: return "l";   // ł
    case 0x0127: return "h";   // ħ
    case 0x0167: return "t";   // ŧ
    case 0x0131: return "i";   // dotless ı
  }
  return nullptr;
}

bool Combinant(char32_t code) {
  switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
  }
}

// Case folded, decomposed (compatibility forms too: "ﬁ" is "fi"), marks dropped, then each
// remaining letter folded again and spelt out.
Cle CalculerCle(char32_t code) {
  Cle cle;
  const char32_t plie = QChar::toCaseFolded(code);
  const QString decompose = QString::fromUcs4(&plie, 1).normalized(QString::NormalizationForm_KD);
  for (const char32_t partie : decompose.toUcs4()) {
    if (Combinant(partie)) continue;
    const char32_t lettre = QChar::toCaseFolded(partie);
    if (const char* epellation = Epellation(lettre)) {
      for (const char* c = epellation; *c; ++c) cle.Ajouter(char32_t(*c));
    } else {
      cle.Ajouter(lettre);
    }
  }
  return cle;
}

// The keys of the Basic Multilingual Plane, 256 code points a block, each block worked out
// the first time one of its letters is met, by whichever thread meets it. They last as long
// as the program.
struct Bloc {
  std::array<Cle, 256> Cles;
};

const Bloc& BlocDe(char32_t code) {
  static std::array<std::atomic<const Bloc*>, 256> blocs{};
  std::atomic<const Bloc*>& place = blocs[code >> 8];
  if (const Bloc* bloc = place.load(std::memory_order_acquire)) return *bloc;
  auto nouveau = std::make_unique<Bloc>();
  for (char32_t i = 0; i < 256; ++i) nouveau->Cles[i] = CalculerCle((code & ~char32_t(0xFF)) | i);
  const Bloc* attendu = nullptr;
  if (place.compare_exchange_strong(attendu, nouveau.get(), std::memory_order_acq_rel)) return *nouveau.release();
  return *attendu;
}

// Walks the first-level code points of a UTF-8 text, ASCII byte by byte.
class FluxDeBase {
 public:
  explicit FluxDeBase(std::string_view texte) : texte(texte) {}

  bool Suivant(char32_t& code) {
    for (;;) {
      if (k < cle->Nombre) {
        code = cle->Codes[k++];
        return true;
      }
      if (i >= texte.size()) return false;
      const auto octet = static_cast<unsigned char>(texte[i]);
      if (octet < 0x80) {
        ++i;
        code = (octet >= 'A' && octet <= 'Z') ? octet + 32 : octet;
        return true;
      }
      NonAscii = true;
      const char32_t lu = LireCaractere(texte, i);
      k = 0;
      if (lu < 0x10000) {
        cle = &BlocDe(lu).Cles[lu & 0xFF];
      } else {
        // Beyond the first plane (emoji, rare scripts) letters are only case folded.
        horsPlan = Cle();
        horsPlan.Ajouter(QChar::toCaseFolded(lu));
        cle = &horsPlan;
      }
    }
  }

  bool NonAscii = false;

 private:
  static inline const Cle Vide{};
  std::string_view texte;
  size_t i = 0;
  const Cle* cle = &Vide;
  uint8_t k = 0;
  Cle horsPlan;
};

void EcrireUtf8(char32_t code, std::string& sortie) {
  if (code < 0x80) { sortie += static_cast<char>(code); }
  else if (code < 0x800) {
    sortie += static_cast<char>(0xC0 | (code >> 6));
    sortie += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    sortie += static_cast<char>(0xE0 | (code >> 12));
    sortie += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (code >> 18));
    sortie += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string_view Texte(sqlite3_value* valeur) {
  const auto* octets = reinterpret_cast<const char*>(sqlite3_value_text(valeur));
  if (!octets) return {};
  return {octets, static_cast<size_t>(sqlite3_value_bytes(valeur))};
}

template <int (*Comparer)(std::string_view, std::string_view)>
int Collation(void*, int la, const void* a, int lb, const void* b) {
  try {
    return Comparer({static_cast<const char*>(a), static_cast<size_t>(la)},
                    {static_cast<const char*>(b), static_cast<size_t>(lb)});
  } catch (...) {
    return 0;
  }
}

void DetruireMotif(void* motif) { delete static_cast<std::string*>(motif); }

// CONTIENT(texte, motif): the folded pattern is kept with the statement, so a query folds
// its search text once, not once a row.
void FonctionContient(sqlite3_context* contexte, int, sqlite3_value** arguments) {
  try {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) { sqlite3_result_int(contexte, 0); return; }
    auto* motif = static_cast<std::string*>(sqlite3_get_auxdata(contexte, 1));
    std::string motifLocal;
    if (!motif) {
      auto nouveau = std::make_unique<std::string>();
      FormeDeBase(Texte(arguments[1]), *nouveau);
      motifLocal = *nouveau;
      // SQLite may free the kept copy at once; the local one then serves this row.
      sqlite3_set_auxdata(contexte, 1, nouveau.release(), DetruireMotif);
      motif = &motifLocal;
    }
    if (motif->empty()) { sqlite3_result_int(contexte, 1); return; }
    thread_local std::string texte;
    FormeDeBase(Texte(arguments[0]), texte);
    const void* trouve = memmem(texte.data(), texte.size(), motif->data(), motif->size());
    sqlite3_result_int(contexte, trouve != nullptr);
  } catch (...) {
    sqlite3_result_error(contexte, "CONTIENT", -1);
  }
}

// Most titles are plain ASCII: their leading ASCII bytes are lowered in place, byte for
// byte, into `sortie`, which then holds just them. Returns where the first other byte stands
// (the size of the text when there is none).
size_t MinusculesAscii(std::string_view texte, std::string& sortie) {
  sortie.resize(texte.size());
  size_t i = 0;
  for (; i < texte.size(); ++i) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    if (octet >= 0x80) break;
    sortie[i] = static_cast<char>((octet >= 'A' && octet <= 'Z') ? octet + 32 : octet);
  }
  if (i != texte.size()) sortie.resize(i);
  return i;
}

}  // namespace

void PlierCasse(std::string_view texte, std::string& plie) {
  size_t i = MinusculesAscii(texte, plie);
  if (i == texte.size()) return;
  while (i < texte.size()) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    if (octet < 0x80) {
      plie += static_cast<char>((octet >= 'A' && octet <= 'Z') ? octet + 32 : octet);
      ++i;
      continue;
    }
    const size_t debut = i;
    const char32_t code = LireCaractere(texte, i);
    if (i == debut + 1 && code == octet) { plie += static_cast<char>(octet); continue; }
    EcrireUtf8(Plier(code), plie);
  }
}

void FormeDeBase(std::string_view texte, std::string& forme) {
  const size_t i = MinusculesAscii(texte, forme);
  if (i == texte.size()) return;
  FluxDeBase flux(texte.substr(i));
  for (char32_t code; flux.Suivant(code);) {
    if (code < 0x80) forme += static_cast<char>(code);
    else EcrireUtf8(code, forme);
  }
}

int ComparerSansCasse(std::string_view a, std::string_view b) {
  // Identical bytes compare equal at both levels: texts sorted side by side share long
  // beginnings ("Édith Piaf - "), skipped at once, back to the start of a character.
  const size_t commun = std::min(a.size(), b.size());
  size_t debut = 0;
  // Eight bytes at a time: paths of one album share forty bytes and more.
  for (std::uint64_t x, y; debut + 8 <= commun; debut += 8) {
    std::memcpy(&x, a.data() + debut, 8);
    std::memcpy(&y, b.data() + debut, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) debut += size_t(std::countr_zero(x ^ y) / 8);
      break;
    }
  }
  while (debut < commun && a[debut] == b[debut]) ++debut;
  const auto suite = [](std::string_view t, size_t i) { return i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80; };
  while (debut > 0 && (suite(a, debut) || suite(b, debut))) --debut;
  a.remove_prefix(debut);
  b.remove_prefix(debut);

  // Plain ASCII on both sides needs no key.
  size_t i = 0;
  for (; i < a.size() && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x | y) >= 0x80) break;
    const unsigned char px = (x >= 'A' && x <= 'Z') ? x + 32 : x, py = (y >= 'A' && y <= 'Z') ? y + 32 : y;
    if (px != py) return px < py ? -1 : 1;
  }
  if (i == a.size() || i == b.size()) {
    if (a.size() == b.size()) return 0;
    // What is left may still be nothing at the first level (a lone combining mark).
    if (i == a.size()) { FluxDeBase reste(b.substr(i)); char32_t c; if (reste.Suivant(c)) return -1; }
    else { FluxDeBase reste(a.substr(i)); char32_t c; if (reste.Suivant(c)) return 1; }
    return ComparerCodesPlies(a, b);
  }
  FluxDeBase fluxA(a.substr(i)), fluxB(b.substr(i));
  for (;;) {
    char32_t x, y;
    const bool dansA = fluxA.Suivant(x), dansB = fluxB.Suivant(y);
    if (!dansA || !dansB) {
      if (dansA != dansB) return dansA ? 1 : -1;
      break;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  // Plain ASCII texts equal at the first level are equal at the second.
  if (!fluxA.NonAscii && !fluxB.NonAscii) return 0;
  return ComparerCodesPlies(a, b);
}

int ComparerCodesPlies(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    char32_t x, y;
    if (ca < 0x80) { x = Plier(ca); ++i; } else { x = Plier(LireCaractere(a, i)); }
    if (cb < 0x80) { y = Plier(cb); ++j; } else { y = Plier(LireCaractere(b, j)); }
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int EnregistrerComparaisons(sqlite3* connexion, int ordre) {
  int code = sqlite3_create_collation(connexion, "SANSCASSE", SQLITE_UTF8, nullptr,
                                      ordre == OrdreCodesPlies ? Collation<ComparerCodesPlies> : Collation<ComparerSansCasse>);
  if (code != SQLITE_OK) return code;
  return sqlite3_create_function(connexion, "CONTIENT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, FonctionContient, nullptr, nullptr);
}
