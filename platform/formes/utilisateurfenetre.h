#pragma once
#include <QList>
#include <QPointer>
#include <functional>

#include "core/utilisateur.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

// The user's side of a long operation run by a window: message boxes for the questions,
// the window's own label and bar for the progress. Everything runs on the interface thread;
// Progression lets the pending events run, so the caller keeps its windows from starting
// anything else meanwhile.
class UtilisateurFenetre : public Utilisateur {
 public:
  using FenetreNomLong = std::function<ReponseNomLong(const QString& cheminLong, const QString& prefixe,
                                                      const QString& propose)>;
  using FenetreNomExistant = std::function<ReponseNomExistant(const QString& ancien, const QString& propose)>;

  bool Question(const QString& texte, const QString& titre, SorteQuestion sorte) override;
  bool ErreurReessayer(const QString& texte, const QString& titre) override;
  void Information(const QString& texte, const QString& titre) override;
  ReponseNomLong ChoisirNomLong(const QString& cheminLong, const QString& prefixe, const QString& propose) override;
  ReponseNomExistant NomExistant(const QString& ancien, const QString& propose) override;
  void Progression(const QString& texte, int pourcentage) override;
  // Waits as long as the user likes: the wait ends when the cancel button is pressed.
  bool Attendre(const QString& texte, qint64 attenteMs) override;

  // The window the boxes belong to (none: boxes of their own).
  void ChoisirProprietaire(QWidget* fenetre);
  // Where the progress goes: the text and the bar beside it, hidden while there is no percentage.
  void ChoisirProgression(QLabel* texte, QProgressBar* barre);
  // The windows that show the busy pointer while a walk runs (progress without percentage).
  void ChoisirFenetresOccupees(const QList<QWidget*>& fenetres);
  // The long-name window lives above this layer: its owner hands in the call that shows it
  // and waits. Without one, the file is left out.
  void ChoisirFenetreNomLong(FenetreNomLong fenetre);
  // The window for a taken copy name lives above this layer too, handed in the same way; it
  // only renames (this file, or every later clash too). Without one, every clash is renamed.
  void ChoisirFenetreNomExistant(FenetreNomExistant fenetre);
  // The players window lives above this layer too: its owner hands in the call that opens it
  // (true to try again). Without one, nothing is corrected.
  bool CorrigerPlayer() override;
  void ChoisirFenetrePlayers(std::function<bool()> fenetre);
  // The button shown while a wait for another program lasts, which gives it up.
  void ChoisirBoutonAttente(QAbstractButton* bouton);
  // The operation is over: default pointers again.
  void Terminer();

 private:
  void Occuper(bool occupe);
  // The text and the bar shown, then the pending events run.
  void Afficher(const QString& texte, int pourcentage);
  void MontrerBoutonAttente(bool montre);

  QPointer<QWidget> proprietaire;
  QPointer<QLabel> texteProgression;
  QPointer<QProgressBar> barreProgression;
  QList<QPointer<QWidget>> fenetresOccupees;
  FenetreNomLong fenetreNomLong;
  FenetreNomExistant fenetreNomExistant;
  std::function<bool()> fenetrePlayers;
  QPointer<QAbstractButton> boutonAttente;
  QMetaObject::Connection abandonAttente;
  bool attenteAbandonnee = false;
  bool occupe = false;
};
