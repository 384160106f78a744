/*
 * Draws a bar chart of levels with a rotated caption strip, a level axis, grid lines and labels.
 * GeometryOf splits the rectangle for both public functions, so MeasureChartPlot returns the plot
 * area DrawMeasureChart uses, given the same font, rectangle and caption count. Painting goes from
 * back to front: fill, strip, grid, axis line, bars. A non-empty "only" rectangle limits the fill
 * and the bars to that part and leaves out the strip and the texts.
 */
#include "print/level_chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace phonix {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kSummary(192, 255, 255);
const QColor kStrip(0, 128, 128);

// The chart's parts within rect.
struct TChartGeometry {
  int line = 0;
  int strip = 0;
  int axis = 0;
  QRect plot;
};

TChartGeometry GeometryOf(const QRect& rect, const QFontMetrics& metrics, bool twoCaptions) {
  TChartGeometry g;
  g.line = metrics.height();
  g.strip = (twoCaptions ? 2 : 1) * g.line + 6;
  g.axis = metrics.horizontalAdvance(QStringLiteral("100dB")) + 10;
  g.plot = QRect(rect.left() + g.strip + g.axis, rect.top() + g.line / 2 + 2,
                 std::max(rect.width() - g.strip - g.axis - 6, 1),
                 std::max(rect.height() - g.line / 2 - g.line - 8, 1));
  return g;
}

}  // namespace

QRect MeasureChartPlot(const QRect& rect, const QFontMetrics& metrics, bool twoCaptions) {
  return GeometryOf(rect, metrics, twoCaptions).plot;
}

void DrawMeasureChart(QPainter& painter, const QRect& rect, const TChartData& data,
                      const TChartScale& scale, bool showSummary, const QRect& only) {
  painter.save();
  const QFontMetrics metrics(painter.font());
  const TChartGeometry g = GeometryOf(rect, metrics, !data.bandCaption.empty());
  const int line = g.line;
  const int strip = g.strip;
  const int axis = g.axis;
  const QRect plot = g.plot;
  // Texts under "only" are wiped here and not redrawn below, so the area passed has to keep clear
  // of the strip and the labels.
  painter.fillRect(only.isEmpty() ? rect : only, kChartBackground);

  // The caption strip, written bottom-up.
  if (only.isEmpty()) {
    painter.fillRect(QRect(rect.left(), rect.top(), strip, rect.height()), kStrip);
    painter.save();
    painter.setPen(Qt::white);
    // After moving to the lower left corner and turning by -90 degrees, x runs up the strip and y
    // runs across it, so adding one line to y places the next caption to the right.
    painter.translate(rect.left(), rect.bottom());
    painter.rotate(-90);
    int y = 3;
    for (const std::string& caption : {data.bandCaption, data.positionCaption}) {
      if (caption.empty()) continue;
      painter.drawText(QRect(4, y, rect.height() - 8, line), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(caption));
      y += line;
    }
    painter.restore();
  }

  // At least 1 dB, so equal or reversed scale ends cause no division by zero.
  const double span = std::max(scale.top - scale.bottom, 1.0);
  const double perDb = plot.height() / span;
  const auto yOf = [&](double level) {
    // Pixel rows grow downwards. With a 40 to 100 dB scale on 300 pixels, perDb is 5 and 60 dB
    // lies 100 pixels above the bottom.
    return plot.bottom() - static_cast<int>(std::lround((level - scale.bottom) * perDb));
  };

  const QColor lines = kChartBackground.darker(100).toRgb();
  const QColor gridColor(std::max(lines.red() - 16, 0), std::max(lines.green() - 16, 0),
                         std::max(lines.blue() - 16, 0));
  for (const TChartTick& tick : ChartTicks(scale, perDb)) {
    const int ty = yOf(tick.level);
    painter.setPen(QPen(gridColor, tick.lineWidth));
    painter.drawLine(plot.left(), ty, plot.right(), ty);
    if (tick.tickLength > 0) {
      painter.setPen(Qt::black);
      painter.drawLine(plot.left() - tick.tickLength, ty, plot.left(), ty);
    }
    if (!tick.label.empty() && only.isEmpty()) {
      painter.setPen(Qt::black);
      painter.drawText(QRect(rect.left() + strip, ty - line / 2, axis - 8, line),
                       Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tick.label));
    }
  }
  painter.setPen(Qt::black);
  painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());

  const int n = static_cast<int>(data.bars.size());
  if (n > 0) {
    const double slot = static_cast<double>(plot.width()) / n;
    const int width = std::max(static_cast<int>(slot * 0.7), 1);
    // One-third octaves whose labels do not fit show every third.
    int widest = 0;
    for (const TChartBar& bar : data.bars) {
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(bar.label)));
    }
    // Without a total, labels of 30 pixels in slots of 20 give 32 / 20 + 1 = 2.6, cut to 2, so
    // every second label is drawn.
    const int every = widest + 2 > slot ? (data.summaryIsTotal ? 3 : (widest + 2) / slot + 1) : 1;
    for (int i = 0; i < n; ++i) {
      const TChartBar& bar = data.bars[i];
      const bool summary = i == n - 1;
      const int x = plot.left() + static_cast<int>(i * slot + (slot - width) / 2);
      if (!only.isEmpty() && (x + width < only.left() || x > only.right())) continue;
      if (bar.included && bar.value > 0 && bar.value >= scale.bottom &&
          (!summary || !data.summaryIsTotal || showSummary)) {
        const int top = std::max(yOf(std::min(bar.value, scale.top)), plot.top());
        const QRect body(x, top, width, plot.bottom() - top);
        if (summary) {
          painter.setPen(kNavy);
          painter.setBrush(kSummary);
          // QPainter::drawRect with a one-pixel pen covers one pixel more to the right and below,
          // hence the smaller rectangle.
          painter.drawRect(body.adjusted(0, 0, -1, -1));
          painter.setBrush(Qt::NoBrush);
        } else {
          painter.fillRect(body, kNavy);
        }
      }
      // The last bar keeps its label even when its index falls between the steps.
      if ((i % every == 0 || summary) && only.isEmpty()) {
        painter.setPen(Qt::black);
        // 20 more pixels on each side keep the text centred on its slot and leave room for labels
        // wider than it.
        painter.drawText(QRect(plot.left() + static_cast<int>(i * slot) - 20, plot.bottom() + 2,
                               static_cast<int>(slot) + 40, line),
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(bar.label));
      }
    }
  }
  painter.restore();
}

}  // namespace phonix
