#pragma once
#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>

// The track list: one column without headers or grid, every row the height of a line of
// its font. A table view places a million rows at once, where a list view lays each of them
// out again whenever rows change. The column is as wide as the widest row shown since the
// rows were last replaced (never less than the list), so the horizontal scroll bar reaches
// the end of every row the user has seen; rows never shown are never measured.
class ListeMorceaux : public QTableView {
  Q_OBJECT
 public:
  explicit ListeMorceaux(QWidget* parent);
  void setModel(QAbstractItemModel* modele) override;

  // The mouse as the track actions take it. Only a left press selects a row; moves with a
  // button held change nothing. A click is a left press and release over one row; the
  // release that ends a double-click makes no click.
  std::function<void(Qt::MouseButton)> Appui;
  std::function<void(Qt::MouseButton)> Relache;
  std::function<void()> Clic;
  std::function<void(Qt::MouseButton)> DoubleClic;
  // The row of the last left press; none since the rows were replaced.
  QModelIndex LigneAppuiGauche() const { return ligneAppuiGauche; }

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void AjusterHauteurLignes();
  // The rows shown now widen the column when one of them is wider than any seen before.
  void MesurerLignesVisibles();
  void Oublier();
  void AjusterColonne();

  int plusLarge = 0;  // the widest row seen since the rows were replaced
  QPersistentModelIndex ligneAppuiGauche;
  bool clicEnCours = false;  // a left press over a row waits for its release
};
