#pragma once
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>

#include "settings/reglages.h"

struct Etat;
class QAction;
class QMenu;

// The main window: the list of CD names, the track counter and the menus.
class FrmMP3 : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmMP3(Etat& etat);

  // What the settings file gave the window's controls, and the saved size and state.
  void AppliquerReglages(const ReglagesAffichage& reglages);
  // Rebuilds the list of CD names; no row is selected.
  void RemplirListeCD(const QStringList& lignes);
  // Shows the window in the state it was saved in.
  void Montrer();

  QListWidget* List1;
  QLabel* Label1;
  QMenu* menufichier;
  QAction* menuquitter;

 protected:
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void menuquitter_Click();
  void EnregistrerTailles();
  ReglagesAffichage LireControles() const;

  Etat& etat;
  ReglagesAffichage reglages;
  bool fermee = false;
};
