#pragma once
#include <QList>
#include <QStringList>
#include <functional>

#include "core/utilisateur.h"

// Answers from a script, in order, and records what was asked. An unexpected question fails
// the test rather than guessing.
class UtilisateurScripte : public Utilisateur {
 public:
  QList<bool> Questions;        // answers to Question, in order
  QList<bool> Erreurs;          // answers to ErreurReessayer, in order
  QList<ReponseNomLong> NomsLongs;

  QStringList Demandes;         // every question and error asked, as "title | text", in order
  QList<SorteQuestion> SortesQuestions;  // the kind of each Question, in order
  QStringList Informations;     // every information shown, as "title | text", in order
  QStringList NomsLongsVus;     // the long paths shown
  QStringList Progressions;     // every progress text, in order
  // Each call of a wait for another program; its answer (false gives up). Without one, an
  // unexpected wait fails the test.
  std::function<bool(qint64 attenteMs)> Attente;
  int Attentes = 0;
  // Each call of the players window for a player that cannot run: what the user does there
  // and the answer (true tries again). Without one, an unexpected call fails the test.
  std::function<bool()> CorrectionPlayer;
  int CorrectionsPlayer = 0;
  // Called at every progress call, after it is recorded (a test cancels from here), with
  // every percentage given.
  std::function<void(const QString& texte, int pourcentage)> SurProgression;
  QList<int> Pourcentages;
  // Answers to a taken copy name, in order, and the names shown ("ancien -> propose").
  // Without one, an unexpected clash fails the test.
  QList<ReponseNomExistant> NomsExistants;
  QStringList NomsExistantsVus;

  bool Question(const QString& texte, const QString& titre, SorteQuestion sorte) override;
  bool ErreurReessayer(const QString& texte, const QString& titre) override;
  void Information(const QString& texte, const QString& titre) override;
  ReponseNomLong ChoisirNomLong(const QString& cheminLong, const QString& prefixe, const QString& propose) override;
  void Progression(const QString& texte, int pourcentage) override;
  bool Attendre(const QString& texte, qint64 attenteMs) override;
  bool CorrigerPlayer() override;
  ReponseNomExistant NomExistant(const QString& ancien, const QString& propose) override;
};
