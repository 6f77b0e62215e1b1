#include "platform/sqlite/comparaison.h"

#include <QChar>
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

int CollationSansCasse(void*, int la, const void* a, int lb, const void* b) {
  try {
    return ComparerSansCasse({static_cast<const char*>(a), static_cast<size_t>(la)},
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
      PlierCasse(Texte(arguments[1]), *nouveau);
      motifLocal = *nouveau;
      // SQLite may free the kept copy at once; the local one then serves this row.
      sqlite3_set_auxdata(contexte, 1, nouveau.release(), DetruireMotif);
      motif = &motifLocal;
    }
    if (motif->empty()) { sqlite3_result_int(contexte, 1); return; }
    thread_local std::string texte;
    PlierCasse(Texte(arguments[0]), texte);
    const void* trouve = memmem(texte.data(), texte.size(), motif->data(), motif->size());
    sqlite3_result_int(contexte, trouve != nullptr);
  } catch (...) {
    sqlite3_result_error(contexte, "CONTIENT", -1);
  }
}

}  // namespace

void PlierCasse(std::string_view texte, std::string& plie) {
  // Most titles are plain ASCII: they are lowered in place, byte for byte.
  plie.resize(texte.size());
  size_t i = 0;
  for (; i < texte.size(); ++i) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    if (octet >= 0x80) break;
    plie[i] = static_cast<char>((octet >= 'A' && octet <= 'Z') ? octet + 32 : octet);
  }
  if (i == texte.size()) return;
  plie.resize(i);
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

int ComparerSansCasse(std::string_view a, std::string_view b) {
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

int EnregistrerComparaisons(sqlite3* connexion) {
  int code = sqlite3_create_collation(connexion, "SANSCASSE", SQLITE_UTF8, nullptr, CollationSansCasse);
  if (code != SQLITE_OK) return code;
  return sqlite3_create_function(connexion, "CONTIENT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 nullptr, FonctionContient, nullptr, nullptr);
}
