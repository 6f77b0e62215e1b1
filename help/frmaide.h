#pragma once
#include <QMainWindow>

class QAction;
class QMenu;
class QTextEdit;

// The help window: the help file of the program directory, read-only, filling the window.
// Not modal; one instance, which its owner keeps and opens again.
class FrmAide : public QMainWindow {
  Q_OBJECT
 public:
  FrmAide(const QString& cheminAppli, QWidget& proprietaire);

  // A hidden window reads the help file again, takes its design size and is centred on its
  // owner; an open one is only brought forward.
  void Ouvrir();

  QMenu* menuFichier;
  QAction* AideQuit;
  QTextEdit* RichTextBox1;

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void Form_Load();

  QString cheminAppli;
  QWidget& proprietaire;
  bool centrerAuPremierAffichage = false;
};
