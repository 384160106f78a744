#include "ui/window/menu_logo.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace phonix::ui {

namespace {

constexpr const char* kName = "VELARIS";
const QColor kNavy(0, 51, 102);
const QColor kWave(0, 122, 204);

}  // namespace

TMenuLogo::TMenuLogo(const QUrl& address, QWidget* parent) : QWidget(parent), address_(address) {
  setObjectName("ImLogo");
  setCursor(Qt::PointingHandCursor);
  // The window's status bar shows a control's hint; here it is the address.
  setToolTip(address_.toString());
  setAccessibleName(address_.toString());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont TMenuLogo::NameFont() const {
  QFont name = font();
  name.setBold(true);
  name.setLetterSpacing(QFont::PercentageSpacing, 110);
  return name;
}

// Sized by the font, so the logo grows with the menu bar at every scale.
QSize TMenuLogo::sizeHint() const {
  const QFontMetrics metrics(NameFont());
  const int h = metrics.height() + 4;
  return {h + metrics.horizontalAdvance(kName) + metrics.averageCharWidth() * 2, h};
}

void TMenuLogo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics(NameFont());
  const int h = height();
  const int mark = sizeHint().height();  // the square of the loudspeaker and its waves
  const double unit = mark / 12.0;
  const double top = (h - mark) / 2.0;
  // The loudspeaker: a box and its cone.
  QPainterPath speaker;
  speaker.moveTo(unit * 1.0, top + unit * 4.5);
  speaker.lineTo(unit * 3.0, top + unit * 4.5);
  speaker.lineTo(unit * 6.0, top + unit * 2.0);
  speaker.lineTo(unit * 6.0, top + unit * 10.0);
  speaker.lineTo(unit * 3.0, top + unit * 7.5);
  speaker.lineTo(unit * 1.0, top + unit * 7.5);
  speaker.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  p.drawPath(speaker);
  // Three waves, each a step wider.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kWave, std::max(1.0, unit * 0.9), Qt::SolidLine, Qt::RoundCap));
  for (int wave = 1; wave <= 3; ++wave) {
    const double r = unit * 1.6 * wave;
    p.drawArc(QRectF(unit * 6.0 - r, top + unit * 6.0 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
  }
  p.setFont(NameFont());
  p.setPen(kNavy);
  p.drawText(QRect(mark + metrics.averageCharWidth(), 0, width() - mark, h),
             Qt::AlignLeft | Qt::AlignVCenter, kName);
}

void TMenuLogo::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

// Pressed and released on the logo: the address opens; released elsewhere, nothing.
void TMenuLogo::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) QDesktopServices::openUrl(address_);
}

}  // namespace phonix::ui
