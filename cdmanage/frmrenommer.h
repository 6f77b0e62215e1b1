#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

// The window where the user gives a catalogued CD a new name. It steps through the rows of
// the main window's list of CD names; the renaming itself is the main window's, handed in.
// Fermer, Escape and the close box all close it (finished()).
class FrmRenommer : public QDialog {
  Q_OBJECT
 public:
  // Loads the window centred on `principale`, on the selected row of `List1`.
  FrmRenommer(QListWidget& List1, QWidget& principale);

  // Renames the CD `ancien` to `nouveau` (trimmed): true when it has its new name, the list of
  // CD names rebuilt and that CD selected in it.
  std::function<bool(const QString& ancien, const QString& nouveau)> RenommerCD;

  QLabel *Label3, *Label1, *Label2;
  QLineEdit *TextRenAncien, *TextRenNouveau;
  QScrollBar* HScroll1;
  QPushButton *CommandRenommer, *CommandRenOK;

 private:
  void Form_Load();
  void HScroll1_Change();
  void TextRenNouveau_Change();
  void CommandRenommer_Click();

  QListWidget& List1;
};
