/*
 * Undoes, with signals blocked, the row Qt makes current when focus arrives without one.
 */
#include "mainwindow/listecd.h"

void ListeCD::focusInEvent(QFocusEvent* evenement) {
  const bool aucune = currentRow() == -1;
  {
    const QSignalBlocker silence(this);
    QListWidget::focusInEvent(evenement);
    if (aucune) setCurrentRow(-1);
  }
  viewport()->update();
}
