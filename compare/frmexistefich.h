#pragma once
#include <QDialog>
#include <optional>

#include "core/utilisateur.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The window that asks for another name when a copy's destination file is taken. It has no
// close box and ignores Escape and close requests: it is left only through its two buttons,
// which rename this file or this one and every later clash of the copy.
class FrmExisteFich : public QDialog {
  Q_OBJECT
 public:
  explicit FrmExisteFich(QWidget& proprietaire);

  // The taken name and the name offered in its place.
  void Preparer(const QString& ancien, const QString& propose);
  // Shows the window modally, centred over its owner, until one of the buttons is pressed.
  Utilisateur::ReponseNomExistant Demander();
  const std::optional<Utilisateur::ReponseNomExistant>& Reponse() const { return reponse; }

  QLabel *LabelExistefich, *LabelAncien, *LabelNouveauNom;
  QLineEdit *TextAncienNom, *TextNouveauNom;
  QPushButton *CommandOK, *Command1;

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void reject() override;

 private:
  void TextNouveauNom_Change();
  void CommandOK_Click();
  void Command1_Click();
  void Repondre(Utilisateur::ChoixNomExistant choix);

  QWidget& proprietaire;
  std::optional<Utilisateur::ReponseNomExistant> reponse;
};

// Loads the window over `proprietaire`, asks and unloads it.
Utilisateur::ReponseNomExistant DemanderNomExistant(QWidget& proprietaire, const QString& ancien,
                                                    const QString& propose);
