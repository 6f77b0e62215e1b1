#pragma once
#include <QDialog>
#include <optional>

#include "core/utilisateur.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The window that asks what to store for a path longer than the catalogue holds. It has no
// close box and ignores close requests: it is left only through its four buttons, which
// neither hide nor unload it.
class FrmTropLong : public QDialog {
  Q_OBJECT
 public:
  // Centred on `centre` at load.
  explicit FrmTropLong(const QWidget& centre);

  // The long path, the prefix ("[CD]\" or "C:\") and the shortened rest offered; a stored
  // path holds at most 255 characters, so the box takes 255 less the prefix.
  void Preparer(const QString& cheminLong, const QString& prefixe, const QString& propose);
  // Shows the window and lets events run until one of the four buttons is pressed.
  Utilisateur::ReponseNomLong Attendre();
  // The answer of the last button pressed, if any.
  const std::optional<Utilisateur::ReponseNomLong>& Reponse() const { return reponse; }

  QLabel *LabeltropLong, *LabelLongNom, *LabelNouveauNom, *LabelPath;
  QLineEdit* TextNouveauNom;
  QPushButton *Command1, *Command2, *CommandIgnorer, *CommandIgnorerTous;

 signals:
  void Repondu();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  // Escape presses the cancel button.
  void reject() override;

 private:
  void Command1_Click();
  void Command2_Click();
  void CommandIgnorer_Click();
  void CommandIgnorerTous_Click();
  void Repondre(Utilisateur::ChoixNomLong choix);

  std::optional<Utilisateur::ReponseNomLong> reponse;
};

// Loads the window centred on `centre`, waits for the answer and unloads it.
Utilisateur::ReponseNomLong DemanderNomLong(const QWidget& centre, const QString& cheminLong, const QString& prefixe,
                                            const QString& propose);
