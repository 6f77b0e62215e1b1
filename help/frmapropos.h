#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's name and version, its logo, the maker's web site and mail
// address as links. Modal, centred on its owner; "OK" or the close box closes it.
class FrmApropos : public QDialog {
  Q_OBJECT
 public:
  FrmApropos(const QString& cheminAppli, QWidget& proprietaire);

  QLabel* Picture1;
  QLabel* LabelApropos[2];
  QLabel *Label1, *LabelUrl, *Label2, *Label3;
  QPushButton* CommandApropos;

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void LabelUrl_Click();
  void Label3_Click();

  QString cheminAppli;
  QWidget& proprietaire;
};

// The program's logo, drawn at this size: a disc under a note.
QPixmap DessinerLogo(int taille);
