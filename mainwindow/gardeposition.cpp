/*
 * Holds a table view's current row and top row on their tracks while the model is reread in place.
 * The start of the reread notes the rowids, each range of placed rows is searched for them, and
 * the end drops what was not found. An empty optional means there is nothing left to look for.
 */
#include "mainwindow/gardeposition.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "core/modelemorceaux.h"

GardePosition::GardePosition(QTableView& vue, ModeleMorceaux& modele) : QObject(&vue), vue(vue), modele(modele) {
  connect(&modele, &ModeleMorceaux::RelectureCommencee, this, &GardePosition::Noter);
  connect(&modele, &ModeleMorceaux::LignesPlacees, this, &GardePosition::Placees);
  connect(&modele, &ModeleMorceaux::ChargementFini, this, &GardePosition::Terminer);
  // Other rows altogether: nothing to keep.
  connect(&modele, &QAbstractItemModel::modelReset, this, [this] { courant = haut = std::nullopt; });
}

void GardePosition::Noter() {
  const QModelIndex actuel = vue.currentIndex();
  ligneCourante = actuel.isValid() ? actuel.row() : -1;
  courant = modele.Rowid(ligneCourante);
  ligneHaut = vue.rowAt(0);
  haut = modele.Rowid(ligneHaut);
}

void GardePosition::Placees(int premiere, int derniere) {
  for (int ligne = premiere; ligne <= derniere && (courant || haut); ++ligne) {
    const std::optional<qint64> rowid = modele.Rowid(ligne);
    if (!rowid) break;
    // Found counts even if the user has moved on, so Terminer will not clear the selection. With
    // row 5 noted and its track now at 8, the current index goes to 8 only if it is still on 5.
    if (courant && *rowid == *courant) {
      courant.reset();
      if (vue.currentIndex().row() == ligneCourante && ligne != ligneCourante) {
        vue.setCurrentIndex(modele.index(ligne));
        ligneCourante = ligne;
      }
    }
    if (haut && *rowid == *haut) {
      haut.reset();
      // Once the view has laid out the rows that came meanwhile.
      if (ligne != vue.rowAt(0)) QTimer::singleShot(0, this, [this, ligne] { MettreEnHaut(ligne); });
    }
  }
}

void GardePosition::MettreEnHaut(int ligne) {
  // Runs later from a timer, so the model may have shrunk since.
  if (ligne >= modele.rowCount()) return;
  const QHeaderView* lignes = vue.verticalHeader();
  // The scroll bar counts rows in per-item mode, pixels otherwise.
  vue.verticalScrollBar()->setValue(vue.verticalScrollMode() == QAbstractItemView::ScrollPerItem ? lignes->visualIndex(ligne)
                                                                                                : lignes->sectionPosition(ligne));
}

void GardePosition::Terminer() {
  if (courant && vue.currentIndex().row() == ligneCourante) {
    vue.selectionModel()->clearSelection();
    vue.selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
  }
  courant = haut = std::nullopt;
}
