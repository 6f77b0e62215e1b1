#pragma once
#include <QDialog>
#include <array>
#include <memory>

struct Etat;
class ArbreDossiers;
class ListeLecteurs;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SelecteurFormats;
class Utilisateur;
class UtilisateurFenetre;

// The copy options of a new CD: source drive, destination folder, the rules and a filter.
// Loaded once and hidden, not unloaded, by its buttons, so the filter text is kept from one
// copy to the next; its close box acts like "Annuler" and empties that text. "OK" writes the
// options back and clears Abandon; "Annuler" leaves them and Abandon as they were.
class FrmCDcopy : public QDialog {
  Q_OBJECT
 public:
  // Questions (a destination drive not ready) go to `utilisateur`; none: the window's own boxes.
  FrmCDcopy(Etat& etat, QWidget& principale, Utilisateur* utilisateur = nullptr);
  ~FrmCDcopy() override;

  // Fills the controls from the options and the copy selection (row 1 of the formats),
  // the first format shown being DecalageFormats. A drive or folder saved but gone is passed
  // over; with no drive saved, the program's own drive is offered.
  void Remplir();
  // The whole dialog: Abandon = 1, the formats shown from the first, filled, centred on the
  // main window and shown modally; DecalageFormats is put back when it closes. True when
  // the user confirmed with "OK".
  bool Demander();

  QGroupBox *FrameSource, *FrameDestin, *Frame1, *Frame2, *FrameType;
  QLabel *LabelSource, *LabelDestin, *Label1;
  ListeLecteurs *DriveSource, *Drivedestin;
  ArbreDossiers* DirDestin;
  std::array<QRadioButton*, 6> OptionCopier;
  SelecteurFormats* Formats;
  QCheckBox* CheckRepert;
  QLineEdit* TextCopy;
  QPushButton *ComCopierOK, *CommandAnnuler;

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  // Escape presses "Annuler".
  void reject() override;

 private:
  void Drivedestin_Change();
  void ComCopierOK_Click();
  void CommandAnnuler_Click();
  void RemplirFormats();
  // Shows a drive's root in DirDestin, passing a failure over; false when it failed.
  bool EssayerLecteur(const QString& lecteur);
  void ChoisirDestination(const QString& lecteur);

  Etat& etat;
  QWidget& principale;
  std::unique_ptr<UtilisateurFenetre> boites;
  Utilisateur& utilisateur;
  // The drive DirDestin shows, put back when a change of drive is cancelled.
  QString lecteurMontre;
};
