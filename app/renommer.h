#pragma once
#include <QStringList>

#include "core/utilisateur.h"

struct Etat;

// The user of the CD management words, who is not there: what would be shown goes to
// stderr, and the first failure is given up.
class UtilisateurCommande : public Utilisateur {
 public:
  bool Question(const QString&, const QString&, SorteQuestion) override { return true; }
  bool ErreurReessayer(const QString& texte, const QString& titre) override;
  void Information(const QString& texte, const QString& titre) override;
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override { return {}; }
  void Progression(const QString&, int) override {}
};

// "Aucun CD ne porte le nom NOM".
QString TexteAucunCD(const QString& nom);

// The word "renommer": gives the CD ANCIEN (found ignoring letter case) the name NOUVEAU, both
// trimmed, as the renaming window does but without asking; prints the number of rows renamed.
//   renommer ANCIEN NOUVEAU
// Returns the exit code: 2 for a wrong use or a name a name box would refuse, 1 for a taken
// name, no such CD or a failure; nothing changes then.
int Renommer(Etat& etat, const QStringList& arguments);
