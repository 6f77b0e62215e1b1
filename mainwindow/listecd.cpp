/*
 * Keeps a list's current row steady, without signals, through a focus change or a replacement of
 * its lines.
 */
#include "mainwindow/listecd.h"

#include <QScrollBar>

void ListeCD::focusInEvent(QFocusEvent* evenement) {
  const bool aucune = currentRow() == -1;
  {
    const QSignalBlocker silence(this);
    QListWidget::focusInEvent(evenement);
    // Qt's focus handling picks a row when none is current.
    if (aucune) setCurrentRow(-1);
  }
  viewport()->update();
}

bool RemplacerLignes(QListWidget& liste, const QStringList& lignes) {
  QStringList actuelles;
  for (int i = 0; i < liste.count(); ++i) actuelles << liste.item(i)->text();
  if (actuelles == lignes) return true;
  const int ligne = liste.currentRow();
  // Row 0 keeps its place and is left out of the search. A line moved from 3 to 4 stays current;
  // one that is gone gives -1 and a false result.
  const int nouvelle = ligne <= 0 ? ligne : static_cast<int>(lignes.indexOf(actuelles[ligne], 1));
  const int defilement = liste.verticalScrollBar()->value();
  const QSignalBlocker silence(liste);
  liste.clear();
  liste.addItems(lignes);
  liste.setCurrentRow(nouvelle);
  liste.verticalScrollBar()->setValue(defilement);
  return ligne <= 0 || nouvelle >= 1;
}
