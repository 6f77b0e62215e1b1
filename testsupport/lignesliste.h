#pragma once
#include <QListWidget>
#include <QStringList>

// The texts of a list box's rows, in order: what a window test compares.
inline QStringList Lignes(const QListWidget* liste) {
  QStringList lignes;
  for (int i = 0; i < liste->count(); ++i) lignes << liste->item(i)->text();
  return lignes;
}
