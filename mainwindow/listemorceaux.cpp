/*
 * Shows tracks in a single-column table whose column grows to fit the rows that come into view.
 * Scrolling, resizing and changes in the model lead to MesurerLignesVisibles, which raises
 * plusLarge and then has AjusterColonne apply it. A new model, a model reset or a new font goes
 * through Oublier, which drops the remembered width first.
 */
#include "mainwindow/listemorceaux.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

ListeMorceaux::ListeMorceaux(QWidget* parent) : SourisListe<QTableView>(parent) {
  horizontalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setWordWrap(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // One column: scrolling by items would jump from its start to its end.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  AjusterHauteurLignes();
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ListeMorceaux::MesurerLignesVisibles);
}

void ListeMorceaux::setModel(QAbstractItemModel* modele) {
  // QTableView::setModel does not undo the connections made below; without this the former model
  // would go on triggering measurements here.
  if (model()) disconnect(model(), nullptr, this, nullptr);
  QTableView::setModel(modele);
  Oublier();
  if (!modele) return;
  connect(modele, &QAbstractItemModel::modelReset, this, &ListeMorceaux::Oublier);
  // Texts arrive after their rows: a shown row is measured once it has its text.
  connect(modele, &QAbstractItemModel::dataChanged, this, &ListeMorceaux::MesurerLignesVisibles);
  connect(modele, &QAbstractItemModel::rowsInserted, this, &ListeMorceaux::MesurerLignesVisibles);
  connect(modele, &QAbstractItemModel::rowsRemoved, this, &ListeMorceaux::MesurerLignesVisibles);
}

void ListeMorceaux::changeEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::FontChange) {
    AjusterHauteurLignes();
    Oublier();
  }
  QTableView::changeEvent(evenement);
}

void ListeMorceaux::resizeEvent(QResizeEvent* evenement) {
  QTableView::resizeEvent(evenement);
  MesurerLignesVisibles();
}

void ListeMorceaux::AjusterHauteurLignes() {
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  // The style's own minimum can exceed a line of text, so it is lowered to let the row height
  // above stand.
  verticalHeader()->setMinimumSectionSize(1);
}

void ListeMorceaux::Oublier() {
  plusLarge = 0;
  MesurerLignesVisibles();
}

void ListeMorceaux::MesurerLignesVisibles() {
  if (model() && model()->rowCount() > 0) {
    const int premiere = std::max(0, rowAt(0));
    int derniere = rowAt(viewport()->height() - 1);
    // rowAt gives -1 below the last row, when the rows do not fill the viewport: measuring then
    // runs to the last row.
    if (derniere < 0) derniere = model()->rowCount() - 1;
    for (int ligne = premiere; ligne <= derniere; ++ligne)
      plusLarge = std::max(plusLarge, sizeHintForIndex(model()->index(ligne, 0)).width());
  }
  AjusterColonne();
}

void ListeMorceaux::AjusterColonne() {
  if (!model() || model()->columnCount() == 0) return;
  // With plusLarge at 500, a 300 pixel viewport gives a 500 pixel column to scroll; a 640 pixel
  // one gives 640.
  const int largeur = std::max(plusLarge, viewport()->width());
  if (columnWidth(0) != largeur) setColumnWidth(0, largeur);
}
