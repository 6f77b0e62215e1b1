/*
 * Passes mouse events on to whichever callbacks are set; without mouse tracking, Qt sends moves
 * only while a button is held.
 */
#include "mainwindow/barrereglage.h"

#include <QMouseEvent>

BarreReglage::BarreReglage(QWidget* parent) : QWidget(parent) { setCursor(Qt::SizeHorCursor); }

void BarreReglage::mousePressEvent(QMouseEvent* evenement) {
  if (Appui) Appui(evenement->button(), evenement->position().x());
}

void BarreReglage::mouseMoveEvent(QMouseEvent* evenement) {
  if (Mouvement) Mouvement(evenement->position().x());
}

void BarreReglage::mouseReleaseEvent(QMouseEvent*) {
  if (Relache) Relache();
}
