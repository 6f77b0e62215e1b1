#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <type_traits>

// Runs `action` on the next modal window, a T, once it is open: the call comes from inside
// that window's own modal loop, so the action can read it and press its buttons.
template <typename T = QWidget>
void QuandModale(std::function<void(std::type_identity_t<T>*)> action) {
  QTimer::singleShot(0, [action] {
    auto* fenetre = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!fenetre) qFatal("no modal %s open", T::staticMetaObject.className());
    action(fenetre);
  });
}
