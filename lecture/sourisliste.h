#pragma once
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <functional>

// The mouse of a list of tracks, as the track actions take it. Only a left press selects a
// row; the other buttons keep the current row, so a right press acts on the row the user
// chose. Moves with a button held change nothing. A click is a left press and release over
// one row; the release that ends a double-click makes no click. Vue is the item view the
// list is made of.
template <typename Vue>
class SourisListe : public Vue {
 public:
  using Vue::Vue;

  std::function<void(Qt::MouseButton)> Appui;
  std::function<void(Qt::MouseButton)> Relache;
  std::function<void(int ligne)> Clic;
  // A double-click with the left or the right button.
  std::function<void(Qt::MouseButton)> DoubleClic;
  // The row of the last left press; none since the rows were replaced.
  QModelIndex LigneAppuiGauche() const { return ligneAppuiGauche; }

 protected:
  void mousePressEvent(QMouseEvent* evenement) override {
    if (evenement->button() == Qt::LeftButton) {
      Vue::mousePressEvent(evenement);
      ligneAppuiGauche = this->indexAt(evenement->position().toPoint());
      clicEnCours = ligneAppuiGauche.isValid();
    } else {
      evenement->accept();
    }
    if (Appui) Appui(evenement->button());
  }

  void mouseMoveEvent(QMouseEvent* evenement) override {
    // A drag with a button held would move the current row under the information shown.
    if (evenement->buttons() != Qt::NoButton) {
      evenement->accept();
      return;
    }
    Vue::mouseMoveEvent(evenement);
  }

  void mouseReleaseEvent(QMouseEvent* evenement) override {
    const bool gauche = evenement->button() == Qt::LeftButton;
    if (gauche) Vue::mouseReleaseEvent(evenement);
    else evenement->accept();
    const bool clic = gauche && clicEnCours && ligneAppuiGauche.isValid() &&
                      this->indexAt(evenement->position().toPoint()) == QModelIndex(ligneAppuiGauche);
    const int ligne = ligneAppuiGauche.row();
    if (gauche) clicEnCours = false;
    if (Relache) Relache(evenement->button());
    if (clic && Clic) Clic(ligne);
  }

  void mouseDoubleClickEvent(QMouseEvent* evenement) override {
    evenement->accept();
    clicEnCours = false;
    const Qt::MouseButton bouton = evenement->button();
    if ((bouton == Qt::LeftButton || bouton == Qt::RightButton) && DoubleClic) DoubleClic(bouton);
  }

 private:
  QPersistentModelIndex ligneAppuiGauche;
  bool clicEnCours = false;  // a left press over a row waits for its release
};
