/*
 * Paints the tree and status pictures in code, on small transparent canvases, and hands them out
 * by index or flag. An index picks a painter and its colours, and each painter starts from the
 * same blank pixmap. The finished images are kept in function-local statics, made on the first
 * call and shared afterwards. That first call needs a running GUI application, because a QPixmap
 * cannot be made without one.
 */
#include "ui/window/node_images.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace phonix::ui {

namespace {

constexpr int kSize = 16;

QPixmap Blank() {
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's pixels are undefined; the transparent fill also lets the row's background show
  // around the shape.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A page with a folded corner, filled with the state's colour.
QPixmap Sheet(const QColor& fill, bool mark) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // Half coordinates centre the one-unit pen on a pixel, so upright and level edges stay sharp
  // despite antialiasing.
  path.moveTo(3.5, 1.5);
  path.lineTo(10.5, 1.5);
  path.lineTo(13.5, 4.5);
  path.lineTo(13.5, 14.5);
  path.lineTo(3.5, 14.5);
  path.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(fill);
  p.drawPath(path);
  p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
  p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
  if (mark) {
    p.setPen(QPen(QColor(0, 110, 0), 1.6));
    p.drawLine(QPointF(5.5, 9.5), QPointF(7.5, 11.8));
    p.drawLine(QPointF(7.5, 11.8), QPointF(11.5, 6.5));
  }
  return pixmap;
}

QPixmap Category(bool group, bool current) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor edge = current ? QColor(0, 0, 128) : QColor(90, 90, 90);
  p.setPen(QPen(edge, 1));
  if (group) {
    p.setBrush(current ? QColor(255, 214, 90) : QColor(240, 220, 150));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
  } else {
    p.setBrush(current ? QColor(80, 140, 230) : QColor(220, 220, 220));
    p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
  }
  return pixmap;
}

QPixmap Draw(int index) {
  switch (index) {
    case 0: return Category(false, false);
    case 1: return Category(false, true);
    case 2: return Category(true, false);
    case 3: return Category(true, true);
    case 4: return Sheet(Qt::white, false);              // plain
    case 5: return Sheet(QColor(255, 220, 120), false);  // modified
    case 6: return Sheet(QColor(200, 225, 255), false);  // loaded
    case 7: return Sheet(QColor(255, 120, 100), false);  // being measured
    case 8: return Sheet(QColor(255, 220, 120), true);   // modified, complete
    default: return Sheet(QColor(200, 225, 255), true);  // loaded, complete
  }
}

}  // namespace

QIcon NodeImage(int index) {
  static const std::array<QIcon, kNodeImageCount> images = [] {
    std::array<QIcon, kNodeImageCount> made;
    for (int i = 0; i < kNodeImageCount; ++i) made[i] = QIcon(Draw(i));
    return made;
  }();
  // An index out of range takes the nearest end: -1 gives image 0, and 12 gives image 9.
  return images[std::clamp(index, 0, kNodeImageCount - 1)];
}

namespace {

QPixmap Lock() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 0, 0), 1.5));
  p.setBrush(Qt::NoBrush);
  // Arc angles count sixteenths of a degree, so this is the upper half of the ellipse. It ends at
  // y = 1.5 + 8 / 2 = 5.5, where the two legs begin.
  p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
  p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
  p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
  p.setPen(QPen(QColor(90, 0, 0), 1));
  p.setBrush(QColor(224, 0, 0));
  p.drawRect(QRectF(2.5, 7.5, 11, 7));
  return pixmap;
}

}  // namespace

QPixmap DataStatusImage(bool readOnly) {
  // Drawn once: the status field shows one of them on every selection.
  static const std::array<QPixmap, 2> images = {Sheet(QColor(200, 225, 255), false), Lock()};
  return images[readOnly ? 1 : 0];
}

}  // namespace phonix::ui
