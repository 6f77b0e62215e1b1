#pragma once
#include <QLabel>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

#include "platform/formes/nommer.h"

// A label of the fixed dialogs: its text wraps within a fixed width, so the dialog's size
// does not follow the text.
inline QLabel* TexteFixe(QWidget* parent, const char* nom, const char* texte, int largeur) {
  auto* label = Nommer(new QLabel(QString::fromUtf8(texte), parent), nom);
  label->setWordWrap(true);
  label->setFixedWidth(largeur);
  return label;
}

// A control that keeps its place while hidden, so that a fixed dialog never resizes.
inline void GarderPlace(QWidget* controle) {
  QSizePolicy politique = controle->sizePolicy();
  politique.setRetainSizeWhenHidden(true);
  controle->setSizePolicy(politique);
}
