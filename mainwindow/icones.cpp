/*
 * Each icon is painted on a transparent square pixmap, with coordinates given as fractions of its
 * side, so the same shapes serve any size. Later shapes cover earlier ones, which makes the order
 * of the calls part of the drawing. A QGuiApplication must exist before the first call, because
 * QPixmap needs one.
 */
#include "mainwindow/icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The white hub comes second, or the grey disc would hide it. Both are centred: the disc runs from
// 0.1 to 0.9 of the side, the hub from 0.4 to 0.6.
void Disque(QPainter& p, double t) {
  p.setBrush(QColor(200, 205, 215));
  p.setPen(QPen(QColor(70, 80, 100), t / 24));
  p.drawEllipse(QRectF(t * 0.1, t * 0.1, t * 0.8, t * 0.8));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(t * 0.4, t * 0.4, t * 0.2, t * 0.2));
}

}  // namespace

QIcon DessinerIcone(Icone icone, int taille) {
  QPixmap image(taille, taille);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = taille;
  switch (icone) {
    case Icone::Actualiser: {
      p.setPen(QPen(QColor(30, 120, 40), t / 9, Qt::SolidLine, Qt::RoundCap));
      // Angles are in sixteenths of a degree, anticlockwise from three o'clock. The arc runs from
      // 30 to 310 degrees, and the arrow head sits at its 30 degree end.
      p.drawArc(QRectF(t * 0.2, t * 0.2, t * 0.6, t * 0.6), 30 * 16, 280 * 16);
      QPainterPath pointe;
      pointe.moveTo(t * 0.78, t * 0.12);
      pointe.lineTo(t * 0.82, t * 0.45);
      pointe.lineTo(t * 0.52, t * 0.32);
      pointe.closeSubpath();
      p.fillPath(pointe, QColor(30, 120, 40));
      break;
    }
    case Icone::NouveauCD:
    case Icone::LecteurCD:
      Disque(p, t);
      if (icone == Icone::NouveauCD) {
        p.setPen(QPen(QColor(200, 40, 40), t / 8));
        // The two strokes of the plus cross at 0.78 and 0.75, over the lower right of the disc.
        p.drawLine(QPointF(t * 0.78, t * 0.55), QPointF(t * 0.78, t * 0.95));
        p.drawLine(QPointF(t * 0.58, t * 0.75), QPointF(t * 0.98, t * 0.75));
      }
      break;
    case Icone::Copier:
      p.setPen(QPen(QColor(60, 60, 60), t / 24));
      p.setBrush(QColor(190, 150, 90));
      p.drawRoundedRect(QRectF(t * 0.2, t * 0.15, t * 0.6, t * 0.8), t / 16, t / 16);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(t * 0.3, t * 0.3, t * 0.4, t * 0.55));
      p.setBrush(QColor(120, 120, 120));
      // Drawn last, to overlap the board's top edge at 0.15.
      p.drawRect(QRectF(t * 0.38, t * 0.08, t * 0.24, t * 0.14));
      break;
    case Icone::Enregistrer:
      p.setPen(QPen(QColor(20, 30, 70), t / 24));
      p.setBrush(QColor(50, 80, 160));
      p.drawRect(QRectF(t * 0.12, t * 0.12, t * 0.76, t * 0.76));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(t * 0.25, t * 0.12, t * 0.5, t * 0.3));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(t * 0.3, t * 0.58, t * 0.4, t * 0.3));
      break;
    case Icone::Aide: {
      p.setBrush(QColor(40, 90, 180));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(t * 0.08, t * 0.08, t * 0.84, t * 0.84));
      QFont police;
      police.setBold(true);
      // A size in pixels keeps the mark in proportion to the disc whatever the screen's
      // resolution: 19 pixels for an icon of 32.
      police.setPixelSize(static_cast<int>(t * 0.6));
      p.setFont(police);
      p.setPen(Qt::white);
      p.drawText(QRectF(0, 0, t, t), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
  }
  return QIcon(image);
}
