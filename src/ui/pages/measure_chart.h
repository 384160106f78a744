#pragma once
// ImChart, the bar chart of the measurement page: the series of the show type
// over the scale of the element's measuring range (or of the values), with a
// caption strip on the left. The same drawing makes the exported picture.

#include <QImage>
#include <QWidget>

#include "app/pages/measure_page.h"
#include "print/level_chart.h"

namespace phonix::ui {

// The export picture: Trunc(6.27 inches) wide at dotsPerInch, in bold.
QImage MeasureChartPicture(const TChartData& data, const TChartScale& scale, bool showSummary,
                           double dotsPerInch, const QFont& font);

class TMeasureChart : public QWidget {
  Q_OBJECT

 public:
  explicit TMeasureChart(const TMeasureGrid& grid, QWidget* parent = nullptr);

  // The bands view's total is drawn (a click into the chart toggles it).
  bool ShowTotal() const { return showTotal_; }
  TChartScale Scale() const;
  // Redraws with the grid's current series.
  void Redraw() { update(); }
  // A reading changed bar `bar` (and so the summary): only those two are
  // repainted while the scale stays.
  void RedrawBar(int bar);

 signals:
  // The mouse is over the top-right corner (the save buttons' place).
  void CornerHovered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool RangeShown() const;

  // The column a bar takes in the chart drawn into `rect`.
  static QRect BarSlot(const QRect& rect, const QFont& font, int bars, int bar, bool twoCaptions);

  const TMeasureGrid& grid_;
  bool showTotal_ = true;
  TChartScale drawnScale_;
  QRegion pendingBars_;  // bar slots asked for by RedrawBar, not painted yet
};

}  // namespace phonix::ui
