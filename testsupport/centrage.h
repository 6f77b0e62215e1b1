#pragma once
#include <QPoint>
#include <QRect>
#include <QWidget>

// Where `fenetre`'s frame must start to sit centred on the frame `autour`.
inline QPoint CoinCentre(const QWidget& fenetre, const QRect& autour) {
  const QRect propre = fenetre.frameGeometry();
  return {autour.left() + (autour.width() - propre.width()) / 2,
          autour.top() + (autour.height() - propre.height()) / 2};
}

// Where `fenetre`'s frame must start to sit centred on its owner's frame.
inline QPoint CoinCentre(const QWidget& fenetre, const QWidget& proprietaire) {
  return CoinCentre(fenetre, proprietaire.frameGeometry());
}
