#pragma once
#include <QWidget>
#include <functional>

// The splitter bar between the two lists: it reports presses, moves and releases of either
// button, with x measured inside the bar.
class BarreReglage : public QWidget {
  Q_OBJECT
 public:
  explicit BarreReglage(QWidget* parent);
  std::function<void(Qt::MouseButton, double)> Appui;
  std::function<void(double)> Mouvement;
  std::function<void()> Relache;

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
};
