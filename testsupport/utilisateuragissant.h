#pragma once
#include <functional>

#include "testsupport/utilisateurscripte.h"

// The script's answers, with something done in the world while each error box is up, before
// it is answered (a disc put in, a folder made or removed).
class UtilisateurAgissant : public UtilisateurScripte {
 public:
  std::function<void()> AvantErreur;
  bool ErreurReessayer(const QString& texte, const QString& titre) override {
    if (AvantErreur) AvantErreur();
    return UtilisateurScripte::ErreurReessayer(texte, titre);
  }
};
