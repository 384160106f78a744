/*
 * Turns an object's results into two bar charts. ReportCharts adds the sound power per band and
 * then LwA, next the level of each position and then the surface mean, and returns nothing when
 * neither chart has an included bar.
 */
#include "report/report_charts.h"

#include <string>
#include <utility>

#include "core/bands.h"
#include "core/tdata.h"

namespace phonix {
namespace {

constexpr int kRowPower = -1;

// An unset value becomes 0.0 with its flag false, so the bar keeps its place and the zero can be
// told from a real level.
TChartBar Bar(bool set, double value, std::string label) {
  return {set ? value : 0.0, set, std::move(label)};
}

}  // namespace

std::optional<TReportCharts> ReportCharts(const TData& object) {
  TReportCharts charts;
  if (object.BandType() != btLevelA) {
    for (int b = 0; b < object.BandCount(); ++b) {
      const int band = BandIndexOf(object.BandType(), object.BandMin(), b);
      charts.power.bars.push_back(Bar(object.IsCorrectionSet(kRowPower, band),
                                      object.GetCorrection(kRowPower, band), BandLabel(band)));
    }
  }
  charts.power.bars.push_back(Bar(object.HasLwA(), object.GetLwA(), "LwA"));
  charts.power.summaryIsTotal = true;
  charts.power.positionCaption = "poziom mocy akustycznej Lw [dB]";

  for (int ch = 0; ch < object.ChannelCount(); ++ch) {
    charts.positions.bars.push_back(
        Bar(object.IsIncluded(ch, -1, -1), object.GetLevel(ch, -1, -1), std::to_string(ch + 1)));
  }
  charts.positions.bars.push_back(
      Bar(object.IsIncluded(-1, -1, -1), object.GetLevel(-1, -1, -1), "śr"));
  charts.positions.bandCaption = "poziom dźwięku A na pozycjach [dB]";
  charts.positions.positionCaption = "śr: średnia na powierzchni";

  // The bar lists are not empty even without results, since LwA and the mean are added regardless,
  // so the flags have to decide.
  if (!charts.power.HasIncluded() && !charts.positions.HasIncluded()) return std::nullopt;
  return charts;
}

}  // namespace phonix
