#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// The shown top-level window of type T, if any.
template <typename T>
T* FenetreMontree() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (auto* trouvee = qobject_cast<T*>(fenetre); trouvee && trouvee->isVisible()) return trouvee;
  return nullptr;
}

// Runs `action` at the first pass of events where a window of type T is shown and `pret`
// holds for it: the windows of a command open inside nested event loops.
template <typename T>
void Quand(std::function<bool(T*)> pret, std::function<void(T*)> action) {
  auto* minuterie = new QTimer;
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, pret, action] {
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
      auto* trouvee = qobject_cast<T*>(fenetre);
      if (!trouvee || !trouvee->isVisible() || !pret(trouvee)) continue;
      minuterie->stop();
      minuterie->deleteLater();
      action(trouvee);
      return;
    }
  });
  minuterie->start(0);
}

inline bool Toujours(QWidget*) { return true; }
