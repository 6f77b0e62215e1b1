#pragma once
#include <QElapsedTimer>
#include <optional>
#include <type_traits>

#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "platform/lecteurs/erreures.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/transaction.h"

// Runs `etape` until it succeeds. A failed file or catalogue operation is shown with its French
// description, Retry and Cancel; Cancel gives nothing. Whatever the step changed in the
// catalogue has rolled back before the user is asked, since every change is a transaction.
// A step that returns nothing gives true when it succeeded.
template <class Etape>
auto AvecReessai(Utilisateur& utilisateur, Etape etape) {
  using Resultat = std::conditional_t<std::is_void_v<decltype(etape())>, bool, decltype(etape())>;
  for (;;) {
    QString description;
    try {
      if constexpr (std::is_void_v<decltype(etape())>) {
        etape();
        return std::optional<Resultat>(true);
      } else {
        return std::optional<Resultat>(etape());
      }
    } catch (const ErreurES& erreur) {
      description = erreur.Description;
    } catch (const ErreurSqlite& erreur) {
      description = erreur.Message;
    }
    if (!utilisateur.ErreurReessayer(description, TitreBoiteErreur)) return std::optional<Resultat>();
  }
}

// The same for an operation the user can stop: Cancel also sets Abandon.
template <class Etape>
auto AvecReessai(Etat& etat, Utilisateur& utilisateur, Etape etape) {
  auto resultat = AvecReessai(utilisateur, etape);
  if (!resultat) etat.Abandon = 1;
  return resultat;
}

// What a catalogue write does while another program holds the catalogue: the wait is shown
// through the user side, which may give it up.
inline Transaction::Patienter AttendreLeCatalogue(Utilisateur& utilisateur) {
  QElapsedTimer depuis;
  depuis.start();
  return [&utilisateur, depuis] { return utilisateur.Attendre(TexteCatalogueOccupeAttente, depuis.elapsed()); };
}
