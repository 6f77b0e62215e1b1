#pragma once
#include "core/utilisateur.h"

// The user of the command words, who is not there: a question is answered yes, a long path is
// shortened, what would be shown goes to stderr, and the first failure is given up. A wait for
// another program is told once on stderr, and so is the wait given up after a minute.
class UtilisateurCommande : public Utilisateur {
 public:
  bool Question(const QString&, const QString&, SorteQuestion) override { return true; }
  bool ErreurReessayer(const QString& texte, const QString& titre) override;
  void Information(const QString& texte, const QString& titre) override;
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override {
    return {ChoixNomLong::ModifierTous, {}};
  }
  void Progression(const QString&, int) override {}
  bool Attendre(const QString& texte, qint64 attenteMs) override;

 private:
  bool attenteDite = false;
};
