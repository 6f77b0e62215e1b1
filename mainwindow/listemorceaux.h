#pragma once
#include <QTableView>

// The track list: one column without headers or grid, every row the height of a line of
// its font. A table view places a million rows at once, where a list view lays each of them
// out again whenever rows change.
class ListeMorceaux : public QTableView {
  Q_OBJECT
 public:
  explicit ListeMorceaux(QWidget* parent);

 protected:
  void changeEvent(QEvent* evenement) override;

 private:
  void AjusterHauteurLignes();
};
