#pragma once
#include <QPersistentModelIndex>
#include <QTableView>

#include "lecture/sourisliste.h"

// The track list: one column without headers or grid, every row the height of a line of
// its font. A table view places a million rows at once, where a list view lays each of them
// out again whenever rows change. The column is as wide as the widest row shown since the
// rows were last replaced (never less than the list), so the horizontal scroll bar reaches
// the end of every row the user has seen; rows never shown are never measured.
class ListeMorceaux : public SourisListe<QTableView> {
  Q_OBJECT
 public:
  explicit ListeMorceaux(QWidget* parent);
  void setModel(QAbstractItemModel* modele) override;


 protected:
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void AjusterHauteurLignes();
  // The rows shown now widen the column when one of them is wider than any seen before.
  void MesurerLignesVisibles();
  void Oublier();
  void AjusterColonne();

  int plusLarge = 0;  // the widest row seen since the rows were replaced
};
