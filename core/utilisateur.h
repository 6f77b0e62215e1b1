#pragma once
#include <QString>

// What a long operation asks of the user. The windows answer with their boxes, the
// command line without asking, and tests from a script.
// The title of the box that shows a failure.
inline const QString TitreBoiteErreur = QStringLiteral("Erreur !");

class Utilisateur {
 public:
  virtual ~Utilisateur() = default;

  // A yes/no question; true for Yes. A warning shows the exclamation icon with Yes as the
  // default button, a confirmation the question icon with No as the default. A grave warning
  // shows the exclamation icon with No as the default.
  enum class SorteQuestion { Avertissement, Confirmation, AvertissementGrave };
  virtual bool Question(const QString& texte, const QString& titre, SorteQuestion sorte) = 0;
  // A failure shown with the exclamation icon, Retry and Cancel; true for Retry.
  virtual bool ErreurReessayer(const QString& texte, const QString& titre) = 0;
  // A message with the information icon and one OK button. Where nobody can be asked,
  // nothing is shown.
  virtual void Information(const QString& texte, const QString& titre) {
    Q_UNUSED(texte);
    Q_UNUSED(titre);
  }

  // A path too long to be stored: what to do with it.
  enum class ChoixNomLong { Ignorer = 0, IgnorerTous = 1, Memoriser = 2, ModifierTous = 3 };
  struct ReponseNomLong {
    ChoixNomLong Choix = ChoixNomLong::Ignorer;
    QString Nom;  // with Memoriser: the name to store after the prefix (edited by the user)
  };
  // `prefixe` is "[CD]\" or the drive ("C:\"), `propose` the shortened rest offered.
  virtual ReponseNomLong ChoisirNomLong(const QString& cheminLong, const QString& prefixe, const QString& propose) = 0;

  // The progress text of a long operation and its percentage (-1 while there is none); the
  // window repaints and lets its events run here, at fixed points of the operation.
  virtual void Progression(const QString& texte, int pourcentage) = 0;

  // The operation waits for another program (which holds the catalogue) and has waited
  // `attenteMs` so far: called again and again while it lasts. False gives up the wait, which
  // is then shown as a failure with Retry and Cancel. Unless told otherwise the wait is
  // shown as progress and given up after a minute.
  static constexpr qint64 AttenteMaxMs = 60000;
  virtual bool Attendre(const QString& texte, qint64 attenteMs) {
    Progression(texte, -1);
    return attenteMs < AttenteMaxMs;
  }

  // The current player cannot be run (no path, or its file is missing): the players are
  // shown so the user can correct them. True to try again with the player then current
  // (none ends the action); false ends it. Where nobody can be asked, nothing is corrected.
  virtual bool CorrigerPlayer() { return false; }

  // A copy's destination name `ancien` is taken: the name to try next (`propose` offered),
  // or the file left out, or the copy stopped. The window only renames (this file, or this
  // one and every later clash); where nobody can be asked, every clash is renamed.
  enum class ChoixNomExistant { Renommer, RenommerTous, Sauter, Arreter };
  struct ReponseNomExistant {
    ChoixNomExistant Choix = ChoixNomExistant::Renommer;
    QString Nom;  // with Renommer and RenommerTous: the name to try next
  };
  virtual ReponseNomExistant NomExistant(const QString& ancien, const QString& propose) {
    Q_UNUSED(ancien);
    return {ChoixNomExistant::RenommerTous, propose};
  }
};

inline const QString TexteCatalogueOccupeAttente = QStringLiteral("Catalogue occupé par un autre programme, attente...");
