#pragma once
#include <QElapsedTimer>
#include <QRect>
#include <QTest>
#include <QWidget>

#include "platform/formes/formes.h"

// The window's outer rectangle, with the frame the window manager announces.
inline QRect Exterieur(const QWidget& fenetre) { return fenetre.geometry().marginsAdded(CadreFenetre(fenetre)); }

// Under a window manager: the window is framed and has kept its place and size for 300 ms
// (the events run meanwhile); false after 5 s without.
inline bool AttendrePose(const QWidget& fenetre) {
  QElapsedTimer chrono;
  chrono.start();
  QRect vue;
  qint64 depuis = 0;
  while (chrono.elapsed() < 5000) {
    QTest::qWait(20);
    const QRect exterieur = Exterieur(fenetre);
    const bool encadree = fenetre.isVisible() && exterieur != fenetre.geometry();
    if (!encadree || exterieur != vue) {
      vue = encadree ? exterieur : QRect();
      depuis = chrono.elapsed();
    } else if (chrono.elapsed() - depuis >= 300) {
      return true;
    }
  }
  return false;
}

// Whether `dedans` is centred on `autour` to the pixel that halving leaves.
inline bool Centre(const QRect& dedans, const QRect& autour) {
  const QPoint ecart = (dedans.topLeft() + dedans.bottomRight()) - (autour.topLeft() + autour.bottomRight());
  return qAbs(ecart.x()) <= 1 && qAbs(ecart.y()) <= 1;
}
