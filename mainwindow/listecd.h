#pragma once
#include <QListWidget>
#include <QStringList>

// The list of CD names: a row is chosen only by the user or by the program, never because
// the list got the keyboard focus (which would run a CD's query unasked).
class ListeCD : public QListWidget {
  Q_OBJECT
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* evenement) override;
};

// Gives the list of CD names these rows, as no click would: the chosen row stays on its CD
// (the first row on the whole catalogue) and the list keeps its scroll. False when a CD was
// chosen and is gone: then no row is.
bool RemplacerLignes(QListWidget& liste, const QStringList& lignes);
