#include "ui/pages/port_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace phonix::ui {
namespace {

// A nine-pin D connector seen from the front, in a 24-unit square.
void DrawSerial(QPainter& p) {
  QPainterPath shell;
  shell.moveTo(2, 7);
  shell.lineTo(22, 7);
  shell.lineTo(19, 17);
  shell.lineTo(5, 17);
  shell.closeSubpath();
  p.setPen(QPen(QColor(40, 40, 40), 1.2));
  p.setBrush(QColor(170, 180, 195));
  p.drawPath(shell);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 30));
  for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(5.6 + 3.2 * i, 10.5), 1.1, 1.1);
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(7.2 + 3.2 * i, 14), 1.1, 1.1);
}

// The USB trident: a stem with a circle, a square and an arrow on its branches.
void DrawUsb(QPainter& p) {
  const QColor ink(20, 60, 150);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(4, 12), QPointF(19, 12));
  p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10, 7), QPointF(14, 7)}));
  p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(12, 17), QPointF(15, 17)}));
  p.setBrush(ink);
  p.drawEllipse(QPointF(3.5, 12), 2, 2);
  p.drawEllipse(QPointF(15, 7), 1.6, 1.6);
  p.drawRect(QRectF(15, 15.6, 2.8, 2.8));
  p.drawPolygon(QPolygonF({QPointF(22, 12), QPointF(18.5, 10), QPointF(18.5, 14)}));
}

}  // namespace

QPixmap PortPicture(TPortKind kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  if (kind == TPortKind::Usb) {
    DrawUsb(p);
  } else {
    DrawSerial(p);
  }
  return pixmap;
}

}  // namespace phonix::ui
