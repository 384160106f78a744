#pragma once
// The level chart drawn with a QPainter alone: bars over a dB scale with a
// caption strip on the left. The measurement page, its exported picture and
// the report's chart page all draw with it.

#include <QColor>
#include <QFontMetrics>
#include <QRect>

#include "core/chart_data.h"

class QPainter;

namespace phonix {

// The chart panel's colour, light green.
inline const QColor kChartBackground(192, 255, 192);

// Draws into rect with the painter's font; showSummary: the bands view's total.
// only: the part to draw (a repaint of single bars); empty for everything.
void DrawMeasureChart(QPainter& painter, const QRect& rect, const TChartData& data,
                      const TChartScale& scale, bool showSummary, const QRect& only = QRect());
// The bars' area of the chart drawn into rect.
QRect MeasureChartPlot(const QRect& rect, const QFontMetrics& metrics, bool twoCaptions);

}  // namespace phonix
