#include "mainwindow/listemorceaux.h"

#include <QEvent>
#include <QHeaderView>

ListeMorceaux::ListeMorceaux(QWidget* parent) : QTableView(parent) {
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setWordWrap(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  AjusterHauteurLignes();
}

void ListeMorceaux::changeEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::FontChange) AjusterHauteurLignes();
  QTableView::changeEvent(evenement);
}

void ListeMorceaux::AjusterHauteurLignes() {
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  verticalHeader()->setMinimumSectionSize(1);
}
