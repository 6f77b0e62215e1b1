#pragma once
#include <QDialog>
#include <array>

#include "settings/editionformats.h"

struct TableFormats;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The extension window: the known extensions, kept sorted, a box for a new one, and the
// buttons that add, remove or bring back the defaults. Loaded for one opening, shown modal;
// CommandFermExt, Escape and the close box all close it.
class FrmExtension : public QDialog {
  Q_OBJECT
 public:
  // Centred on `proprietaire` at load; ListExt holds the table's extensions.
  FrmExtension(TableFormats& formats, QWidget& proprietaire);

  QLabel* LabelExt;
  std::array<QLabel*, 2> LabelExt2;
  QListWidget* ListExt;
  QLineEdit* Text1;
  QPushButton *CommandAjoutExt, *CommandSupprExt, *CommandDefault, *CommandFermExt;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // Centred again once shown, when its frame is known.
  void showEvent(QShowEvent* evenement) override;

 private:
  void RemplirListExt();
  void Text1_Change();
  void Text1_Click();
  void ListExt_Click();
  void CommandAjoutExt_Click();
  void CommandSupprExt_Click();
  void CommandDefault_Click();

  EditionFormats edition;
  QWidget& proprietaire;
};
