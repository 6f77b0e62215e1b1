#pragma once
#include <QCheckBox>
#include <QObject>
#include <QPushButton>
#include <array>

#include "lecture/selecteurformats.h"

struct Etat;

// The format boxes and arrows of one window, over one selection row. A caption wider than
// its box is drawn cut, and named whole in the box's tooltip. Selection changes made
// by the user are signalled, so the main window can refresh its track list.
class SelecteurFormats : public QObject {
  Q_OBJECT
 public:
  SelecteurFormats(Etat& etat, QWidget* fenetre, int rangee);

  // Captions and ticks from the table, with the boxes' click handling blocked.
  void AfficherFormats();
  // The same for the layout, unblocked: a tick that really changes passes through the click handling.
  void MontrerFormats();

  std::array<QCheckBox*, NombreBoitesFormats> CheckFormat;
  QPushButton* CommandExtMoins;
  QPushButton* CommandExtPlus;

 signals:
  void SelectionModifiee();
  // The arrows moved the view: the boxes show other captions, which may want other widths.
  void LegendesChangees();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void CheckFormat_Click(int boite);
  void CheckFormat_AppuiDroit(int boite);
  void Fleches(const EtatFleches& fleches);

  Etat& etat;
  int rangee;
};
