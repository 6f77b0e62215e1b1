#pragma once
#include <QDialog>

struct Etat;
class ListeLecteurs;
class QGroupBox;
class QLabel;
class QPushButton;

// The choice of a source drive: for a search on a new CD, or, with its own captions, for the
// program's CD-ROM drive. Shown modally and unloaded by both buttons, so each use starts from
// the search's captions; the close box and Escape act like "Annuler".
class FrmRechCD : public QDialog {
  Q_OBJECT
 public:
  // Loads the window centred on the main window, its drive list filled.
  FrmRechCD(Etat& etat, QWidget& principale);

  QLabel *LabelRechtitre, *LabelRech;
  QGroupBox* FrameRech;
  ListeLecteurs* DriveRech;
  QPushButton *CommandOK, *CommandAnnul;

 protected:
  void reject() override;

 private:
  void CommandOK_Click();
  void CommandAnnul_Click();

  Etat& etat;
};
