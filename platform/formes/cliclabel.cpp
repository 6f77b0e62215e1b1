/*
 * Turns a left press followed by a left release inside the label into a call of the given
 * function. An event filter on the label sees both events, and appui carries the press over to the
 * release.
 */
#include "platform/formes/cliclabel.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

class ClicLabel : public QObject {
 public:
  ClicLabel(QLabel* label, std::function<void()> clic) : QObject(label), clic(std::move(clic)) {
    label->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (evenement->type() != QEvent::MouseButtonPress && evenement->type() != QEvent::MouseButtonRelease)
      return false;
    auto* souris = static_cast<QMouseEvent*>(evenement);
    if (souris->button() != Qt::LeftButton) return false;
    if (evenement->type() == QEvent::MouseButtonPress) {
      appui = true;
    } else if (appui) {
      // Cleared before the function runs, and also when the release falls outside, so one press
      // gives at most one click.
      appui = false;
      if (static_cast<QWidget*>(objet)->rect().contains(souris->position().toPoint())) clic();
    }
    // The event is only watched: the label still receives it.
    return false;
  }

 private:
  std::function<void()> clic;
  bool appui = false;
};

}  // namespace

void RendreCliquable(QLabel* label, std::function<void()> clic) { new ClicLabel(label, std::move(clic)); }
