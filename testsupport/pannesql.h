#pragma once
#include <sqlite3.h>

// A test SQL function, set on the catalogue's connection with a `Panne` as its user data, that
// fails at its `rang`-th call only; a trigger calls it to make a statement fail half-way.
struct Panne {
  int rang = 0;
  int appels = 0;
  bool passee = false;
};

inline void PanneSql(sqlite3_context* contexte, int, sqlite3_value**) {
  auto* panne = static_cast<Panne*>(sqlite3_user_data(contexte));
  if (!panne->passee && ++panne->appels == panne->rang) {
    panne->passee = true;
    sqlite3_result_error(contexte, "panne de test", -1);
    return;
  }
  sqlite3_result_int(contexte, 0);
}
