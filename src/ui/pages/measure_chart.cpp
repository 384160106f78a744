/*
 * Draws the bar chart on screen and into an export image, both through DrawMeasureChart. The
 * widget keeps no copy of the readings: painting an element asks grid_ for its series afresh.
 * RedrawBar and paintEvent share drawnScale_ and pendingBars_: the first asks for two slots and
 * notes them, the second compares the exposed region with that note and draws either those slots
 * or the whole chart.
 */
#include "ui/pages/measure_chart.h"

#include <QMouseEvent>
#include <QPainter>

namespace phonix::ui {
namespace {

constexpr int kCorner = 28;

}  // namespace

QImage MeasureChartPicture(const TChartData& data, const TChartScale& scale, bool showSummary,
                           double dotsPerInch, const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  // The cast drops the fraction: at 96 dpi 601.92 becomes 601 pixels, and a quarter of that is
  // 150. The height goes beyond this if the bold caption text needs more.
  const int width = static_cast<int>(dotsPerInch * 6.27);
  const int height = std::max(
      width / 4,
      QFontMetrics(bold).horizontalAdvance(QStringLiteral("pozycja mikrofonu: średnia")) + 5);
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(kChartBackground);
  QPainter painter(&picture);
  painter.setFont(bold);
  DrawMeasureChart(painter, picture.rect(), data, scale, showSummary);
  return picture;
}

TMeasureChart::TMeasureChart(const TMeasureGrid& grid, QWidget* parent)
    : QWidget(parent), grid_(grid) {
  setObjectName("ImChart");
  setAccessibleName("Wykres wyników");
  setMouseTracking(true);
  setMinimumHeight(78);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
}

bool TMeasureChart::RangeShown() const {
  const TData* element = grid_.Element();
  return element && element->RangeLow() != kRangeNone && element->RangeHigh() != kRangeNone &&
         element->RangeLow() < element->RangeHigh();
}

TChartScale TMeasureChart::Scale() const {
  const TData* element = grid_.Element();
  if (!element) return {};
  return ChartScaleOf(grid_.Chart(), element->RangeLow(), element->RangeHigh());
}

QRect TMeasureChart::BarSlot(const QRect& rect, const QFont& font, int bars, int bar,
                             bool twoCaptions) {
  const QRect plot = MeasureChartPlot(rect, QFontMetrics(font), twoCaptions);
  // With a plot 100 pixels wide and 8 bars a slot is 12.5, so bar 3 starts 37 pixels in and is 13
  // wide. At least one bar is assumed, so an empty series does not divide by zero.
  const double slot = static_cast<double>(plot.width()) / std::max(bars, 1);
  const int left = plot.left() + static_cast<int>(bar * slot);
  return QRect(left, plot.top(), static_cast<int>(slot) + 1, plot.height() + 1);
}

void TMeasureChart::RedrawBar(int bar) {
  const TChartData data = grid_.Chart();
  const TData* element = grid_.Element();
  const int n = static_cast<int>(data.bars.size());
  if (!element || bar < 0 || bar >= n) return update();
  const TChartScale scale = ChartScaleOf(data, element->RangeLow(), element->RangeHigh());
  // Another scale changes the whole drawing, so two fresh slots would not match the old bars
  // around them.
  if (scale.bottom != drawnScale_.bottom || scale.top != drawnScale_.top) return update();
  const bool two = !data.bandCaption.empty();
  // The summary sits in the last slot; if bar is that slot itself, it is merely asked for twice.
  for (int slot : {bar, n - 1}) {
    const QRect area = BarSlot(rect(), font(), n, slot, two);
    pendingBars_ += area;
    update(area);
  }
}

void TMeasureChart::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setFont(font());
  if (!grid_.Element()) {
    painter.fillRect(rect(), kChartBackground);
    return;
  }
  const TChartData data = grid_.Chart();
  drawnScale_ = ChartScaleOf(data, grid_.Element()->RangeLow(), grid_.Element()->RangeHigh());
  // Single bars are repainted alone; their slots hold no text but their labels.
  const QRect whole = rect();
  // Anything else exposed (a hint, a panel gone) is drawn whole.
  const bool part = (event->region() - pendingBars_).isEmpty();
  // Emptied once it has been compared, so slots noted for this paint cannot make a later exposure
  // pass for a bar update.
  pendingBars_ = QRegion();
  if (!part) {
    DrawMeasureChart(painter, whole, data, drawnScale_, showTotal_);
    return;
  }
  for (const QRect& slot : event->region()) {
    painter.setClipRect(slot);
    DrawMeasureChart(painter, whole, data, drawnScale_, showTotal_, slot);
  }
}

void TMeasureChart::mousePressEvent(QMouseEvent* event) {
  // The same condition picks the hand cursor in mouseMoveEvent; change both together.
  if (event->button() == Qt::LeftButton && grid_.ShowType() == stBands && !RangeShown()) {
    showTotal_ = !showTotal_;
    update();
  }
  QWidget::mousePressEvent(event);
}

void TMeasureChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool toggles = grid_.ShowType() == stBands && !RangeShown();
  setCursor(toggles ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (at.x() >= width() - kCorner && at.y() <= kCorner) emit CornerHovered();
  QWidget::mouseMoveEvent(event);
}

}  // namespace phonix::ui
