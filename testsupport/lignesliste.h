#pragma once
#include <QComboBox>
#include <QListWidget>
#include <QStringList>

// The texts of a list box's rows, in order: what a window test compares.
inline QStringList Lignes(const QListWidget* liste) {
  QStringList lignes;
  for (int i = 0; i < liste->count(); ++i) lignes << liste->item(i)->text();
  return lignes;
}

// The texts of a combo box's items, in order.
inline QStringList Lignes(const QComboBox* liste) {
  QStringList lignes;
  for (int i = 0; i < liste->count(); ++i) lignes << liste->itemText(i);
  return lignes;
}

// The texts of the ticked rows of a check list, in order.
inline QStringList Coches(const QListWidget* liste) {
  QStringList coches;
  for (int i = 0; i < liste->count(); ++i)
    if (liste->item(i)->checkState() == Qt::Checked) coches << liste->item(i)->text();
  return coches;
}
