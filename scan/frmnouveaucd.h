#pragma once
#include <QDialog>
#include <QPointer>

struct Etat;
class ListeLecteurs;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The window where the user names a new CD and picks its source drive; a re-scan shows it
// with its own captions while the drive is walked again. It is a window of its own over
// the main window (which is disabled meanwhile, and would disable its children with it).
class FrmNouveauCD : public QDialog {
  Q_OBJECT
 public:
  // Loads the window centred on the main window.
  FrmNouveauCD(Etat& etat, QWidget& principale);

  // The captions of a re-scan.
  void LegendesRescan();
  // While a cataloguing runs the buttons are hidden and the window cannot be closed.
  void Occuper(bool oui);
  bool Occupee() const { return occupee; }

  QGroupBox *FrameNom, *FrameNouveauDrive;
  QLabel *LabelNouveauNom, *LabelNouveauDrive, *Label1, *LabelPatientez;
  QLineEdit* TextNouveau;
  ListeLecteurs* DriveNouveau;
  QProgressBar* BarreProgression;
  QPushButton *CommandNouveauOK, *CommandNouveauAnnuler;

 signals:
  // Form_Unload: the window has closed.
  void Dechargee();

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  // Escape presses the cancel button.
  void reject() override;

 private:
  // Fixed at the size of its captions, centred on the main window.
  void Ajuster();
  void TextNouveau_Change();
  void CommandNouveauAnnuler_Click();

  Etat& etat;
  QPointer<QWidget> principale;
  bool occupee = false;
};
