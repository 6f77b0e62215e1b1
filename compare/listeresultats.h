#pragma once
#include <QListWidget>
#include <QStringList>
#include <functional>

#include "compare/morceauanalyse.h"

// A result list of the new-CD windows, not sorted: each item shows a track's title and
// carries the track. Only the mouse acts on the tracks: a left press and release over an item
// is a click, a left double-click asks for the whole list; the other buttons keep the current
// item, so a right press shows the information of the item the user chose. The keys only move
// the current item.
class ListeResultats : public QListWidget {
  Q_OBJECT
 public:
  explicit ListeResultats(QWidget* parent);

  // Appends an item for the track.
  void Ajouter(const MorceauAnalyse& morceau);
  MorceauAnalyse Morceau(int ligne) const;
  // The paths of every item, in list order.
  QStringList Chemins() const;
  // The font (name, size, bold, italic) and the text and background colours of another list.
  void PrendreApparence(const QWidget& modele);

  std::function<void(Qt::MouseButton)> Appui;
  std::function<void(Qt::MouseButton)> Relache;
  std::function<void(int ligne)> Clic;
  std::function<void()> DoubleClic;

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  int ligneAppui = -1;  // the item of a left press that waits for its release
};
