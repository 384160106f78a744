/*
 * Computes a chart's vertical scale and its grid ticks in whole decibels. ChartScaleOf starts from
 * the measuring range or the spread of the positive values and widens it to multiples of 5 when an
 * included value exists. ChartTicks then walks a scale one dB at a time.
 */
#include "core/chart_data.h"

#include <algorithm>
#include <cmath>

#include "core/tdata.h"

namespace phonix {

bool TChartData::HasIncluded() const {
  return std::any_of(bars.begin(), bars.end(),
                     [](const TChartBar& bar) { return bar.included && bar.value > 0; });
}

TChartScale ChartScaleOf(const TChartData& data, int rangeLow, int rangeHigh) {
  TChartScale scale;
  if (rangeLow != kRangeNone && rangeHigh != kRangeNone && rangeLow < rangeHigh) {
    scale = {static_cast<double>(rangeLow), static_cast<double>(rangeHigh)};
  } else {
    bool any = false;
    for (const TChartBar& bar : data.bars) {
      if (bar.value <= 0) continue;
      scale.bottom = any ? std::min(scale.bottom, bar.value) : bar.value;
      scale.top = any ? std::max(scale.top, bar.value) : bar.value;
      any = true;
    }
    // Without a positive value the default 0..100 is used.
    if (!any) return TChartScale{};
  }
  if (!data.HasIncluded()) return scale;
  const double lowest = scale.bottom;
  double top = std::trunc(scale.top / 5) * 5;
  if (top < scale.top) top += 5;
  double bottom = std::trunc(scale.bottom / 5) * 5;
  if (bottom == top) bottom -= 5;
  // A gap under the lowest value of less than 0.5 dB or a tenth of the span lowers the bottom by
  // 5. For 41..78 the scale is first 40..80; its span of 40 exceeds 10 * 1, so the bottom becomes
  // 35.
  if (lowest - bottom < 0.5 || top - bottom > 10 * (lowest - bottom)) bottom -= 5;
  if (std::lround(bottom) == std::lround(top)) bottom -= 5;
  return {bottom, top};
}

std::vector<TChartTick> ChartTicks(const TChartScale& scale, double pixelsPerDb) {
  std::vector<TChartTick> ticks;
  const bool dense = pixelsPerDb >= 10;
  const int bottom = static_cast<int>(std::lround(scale.bottom));
  const int top = static_cast<int>(std::lround(scale.top));
  for (int level = bottom; level <= top; ++level) {
    // The ends get a labelled tick even when the scale was not rounded to 5 dB.
    const bool end = level == bottom || level == top;
    TChartTick tick;
    tick.level = level;
    if (level % 5 == 0 || end) {
      tick.lineWidth = dense ? 3 : 1;
      tick.tickLength = end ? 6 : level % 10 == 0 ? 3 : 1;
      if (end) tick.label = std::to_string(level) + "dB";
    } else if (dense) {
      tick.tickLength = 0;
    } else {
      continue;
    }
    ticks.push_back(tick);
  }
  return ticks;
}

}  // namespace phonix
