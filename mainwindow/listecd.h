#pragma once
#include <QListWidget>

// The list of CD names: a row is chosen only by the user or by the program, never because
// the list got the keyboard focus (which would run a CD's query unasked).
class ListeCD : public QListWidget {
  Q_OBJECT
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* evenement) override;
};
