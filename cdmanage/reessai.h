#pragma once
#include <optional>

#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "platform/sqlite/erreursqlite.h"

// Runs `etape` until it succeeds. A failure is shown with Retry and Cancel; Cancel gives
// nothing and sets Abandon. The step's transaction has rolled back before the user is asked.
template <class Etape>
auto AvecReessaiCD(Etat& etat, Utilisateur& utilisateur, Etape etape) -> std::optional<decltype(etape())> {
  for (;;) {
    QString description;
    try {
      return etape();
    } catch (const ErreurSqlite& erreur) {
      description = erreur.Message;
    }
    if (!utilisateur.ErreurReessayer(description, TitreBoiteErreur)) {
      etat.Abandon = 1;
      return std::nullopt;
    }
  }
}
