#pragma once
#include "core/utilisateur.h"

// The user of the command words, who is not there: a question is answered yes, a long path is
// shortened, what would be shown goes to stderr, and the first failure is given up.
class UtilisateurCommande : public Utilisateur {
 public:
  bool Question(const QString&, const QString&, SorteQuestion) override { return true; }
  bool ErreurReessayer(const QString& texte, const QString& titre) override;
  void Information(const QString& texte, const QString& titre) override;
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override {
    return {ChoixNomLong::ModifierTous, {}};
  }
  void Progression(const QString&, int) override {}
};
