/*
 * Makes a push button owned by its parent, then hands it to Nommer.
 */
#include "platform/formes/bouton.h"

#include <QPushButton>

#include "platform/formes/nommer.h"

QPushButton* Bouton(QWidget* parent, const char* nom, const char* legende, const char* bulle) {
  return Nommer(new QPushButton(QString::fromUtf8(legende), parent), nom, bulle);
}
