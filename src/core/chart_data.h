#pragma once
// What a level chart draws: bars with their labels and captions, the last bar
// the summary, and the vertical scale with its grid. The measurement page's
// chart and the report's chart page are both made of it.

#include <string>
#include <vector>

namespace phonix {

// One bar of the chart; the last one is the summary (mean or total).
struct TChartBar {
  double value = 0;
  bool included = false;
  std::string label;
};

struct TChartData {
  std::vector<TChartBar> bars;
  std::string bandCaption;      // "zakres widmowy: A", "pasmo: 1kHz"; empty for bands
  std::string positionCaption;  // "pozycja mikrofonu: 3", "czas: 5 s", "średnia"
  bool summaryIsTotal = false;  // the bands view: the summary is the A total
  bool HasIncluded() const;
};

// The chart's scale: the vertical range and its grid.
struct TChartScale {
  double bottom = 0;
  double top = 100;
};
// From the measuring range when rangeLow < rangeHigh (both set), else from the
// values above 0; rounded to 5 dB when any value is included.
TChartScale ChartScaleOf(const TChartData& data, int rangeLow, int rangeHigh);

struct TChartTick {
  int level = 0;
  int lineWidth = 1;   // the horizontal line: 3 px at 10 px per dB and more
  int tickLength = 1;  // 6 px at bottom and top, 3 px at multiples of 10
  std::string label;   // "60dB" at bottom and top only
};
// Lines every 5 dB; with 10 px per dB and more, 1 px lines at every dB between
// (tickLength 0).
std::vector<TChartTick> ChartTicks(const TChartScale& scale, double pixelsPerDb);

}  // namespace phonix
