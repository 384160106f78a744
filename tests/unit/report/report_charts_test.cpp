// The report's chart page: the sound power bars with LwA last, and the
// position levels against the surface mean that the DI lines state.
#include "report/report_charts.h"

#include <gtest/gtest.h>

#include "core/bands.h"
#include "report/report_checks.h"
#include "report_fixture.h"

namespace phonix::test {
namespace {

using ReportChartsTest = ReportFixture;

// Bars keep their chart order here, so one vector comparison checks the number, the order and the
// text of the labels.
std::vector<std::string> Labels(const TChartData& chart) {
  std::vector<std::string> labels;
  for (const TChartBar& bar : chart.bars) labels.push_back(bar.label);
  return labels;
}

// Each bar above the mean by the position's DI, for A-only and band objects alike.
void ExpectPositionsMatchDirectivity(const TData& root, const TChartData& positions) {
  // One bar per position and one for the mean. The assertion leaves this helper before back()
  // could be called on an empty vector.
  ASSERT_EQ(positions.bars.size(), static_cast<std::size_t>(root.ChannelCount()) + 1);
  EXPECT_EQ(positions.bars.back().label, "śr");
  EXPECT_EQ(positions.bars.back().value, root.GetLevel(-1, -1, -1));
  // Unlike the power bars, which end in a total, these end in a mean.
  EXPECT_FALSE(positions.summaryIsTotal);
  for (const TDirectivityIndex& index : DirectivityIndices(root)) {
    // Positions count from 1 and bars from 0, so position 1 is bar 0.
    const TChartBar& bar = positions.bars.at(index.position - 1);
    EXPECT_TRUE(bar.included);
    EXPECT_EQ(bar.label, std::to_string(index.position));
    ASSERT_TRUE(index.tenths);
    // With positions at 80, 82, 78 and 80 dB the mean is 80.2 dB, so position 2 gives 1.8 * 10 =
    // 18 tenths. Rounding absorbs the floating-point error of the subtraction.
    EXPECT_EQ(std::lround((bar.value - positions.bars.back().value) * 10), *index.tenths);
  }
}

TEST_F(ReportChartsTest, AOnlyObjectHasTheLwABarAlone) {
  TData* root = NewObject({.positions = 4, .radius = 2});
  const double positions[] = {80, 82, 78, 80};
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 60.0; });
  FillSeries(*Series(root, 1), [&](int, int p, int, int) { return positions[p]; });
  ASSERT_TRUE(root->HasLwA());

  const std::optional<TReportCharts> charts = ReportCharts(*root);
  ASSERT_TRUE(charts);
  ASSERT_EQ(Labels(charts->power), std::vector<std::string>{"LwA"});
  EXPECT_EQ(charts->power.bars[0].value, root->GetLwA());
  EXPECT_TRUE(charts->power.summaryIsTotal);
  ExpectPositionsMatchDirectivity(*root, charts->positions);
}

TEST_F(ReportChartsTest, BandObjectHasABarPerBandThenLwA) {
  TData* root = NewObject({.bandType = btOctave, .bandMin = -3, .bandCount = 3, .positions = 4});
  FillSeries(*Series(root, 0), [](int, int, int, int) { return 50.0; });
  // The level grows with the band, so a bar holding another band's value would not match.
  FillSeries(*Series(root, 1), [](int, int p, int b, int) { return 70.0 + p + b; });
  ASSERT_TRUE(root->HasLwA());

  const std::optional<TReportCharts> charts = ReportCharts(*root);
  ASSERT_TRUE(charts);
  std::vector<std::string> labels;
  for (int b = 0; b < 3; ++b) {
    // b counts bars, while band is an index in one-third octave steps: -3, 0 and 3 for 500 Hz, 1
    // kHz and 2 kHz.
    const int band = BandIndexOf(btOctave, -3, b);
    labels.push_back(BandLabel(band));
    EXPECT_TRUE(charts->power.bars[b].included);
    EXPECT_EQ(charts->power.bars[b].value, root->GetCorrection(-1, band));
  }
  labels.push_back("LwA");
  EXPECT_EQ(Labels(charts->power), labels);
  EXPECT_EQ(charts->power.bars.back().value, root->GetLwA());
  ExpectPositionsMatchDirectivity(*root, charts->positions);
}

TEST_F(ReportChartsTest, NothingMeasuredHasNoChartPage) {
  // The object has a layout but none of its series is filled, so the result is an empty optional.
  TData* root = NewObject({.positions = 4});
  EXPECT_FALSE(ReportCharts(*root));
}

}  // namespace
}  // namespace phonix::test
