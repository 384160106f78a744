// Level statistics: the means and deviations of one element, their update
// with every reading, and the batch recomputations of a file.
#include "core/statistics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/level_means.h"
#include "power_fixture.h"

namespace phonix {
namespace {

using test::EnergyMean;
using test::EnergySum;
using test::StdDev;
using test::Tenth;

// --- Means of one element -------------------------------------------------------------

class LevelMeansTest : public ::testing::Test {
 protected:
  test::TScriptedConfirmation script;
  TData data{kindSeries};

  void Layout(int positions, int seconds, int bandType = btLevelA, int bands = 0) {
    data.SetLayout(bandType, bands, seconds, 1, positions, 0);
  }
};

TEST_F(LevelMeansTest, MeanAndDeviationOverSamples) {
  Layout(1, 2);
  data.PutLevel(0, -1, 80.0, 0);
  data.PutLevel(0, -1, 90.0, 1);
  const double mean = MeanOverSamples(data, 0, -1);
  EXPECT_NEAR(mean, EnergyMean({80, 90}), 1e-9);
  PutStatistic(data, 0, -1, mean, -1);
  EXPECT_DOUBLE_EQ(data.GetLevel(0, -1, -1), 87.4);
  // Arithmetic deviation around the stored 87.4.
  EXPECT_NEAR(StdDevOverSamples(data, 0, -1), StdDev({80, 90}, 87.4), 1e-9);
  EXPECT_DOUBLE_EQ(Tenth(StdDevOverSamples(data, 0, -1)), 7.8);
}

TEST_F(LevelMeansTest, OneSampleHasNoDeviation) {
  Layout(1, 2);
  data.PutLevel(0, -1, 80.0, 0);
  PutStatistic(data, 0, -1, MeanOverSamples(data, 0, -1), -1);
  const double deviation = StdDevOverSamples(data, 0, -1);
  EXPECT_EQ(deviation, kNoLevel);
  PutStatistic(data, 0, -1, deviation, -2);
  EXPECT_FALSE(data.IsIncluded(0, -1, -2));
  EXPECT_EQ(data.GetLevel(0, -1, -2), 0.0);
}

TEST_F(LevelMeansTest, PositionsCountedTwiceWeighTheirEnergyAgain) {
  struct TCase {
    const char* listed;
    std::vector<double> expectedOver;  // the levels the mean runs over
  };
  const TCase cases[] = {
      {"", {80, 90, 80, 80}},
      {"2", {80, 90, 90, 80, 80}},
      {"2, 2", {80, 90, 90, 90, 80, 80}},
      {"2, 4", {80, 90, 90, 80, 80, 80}},
  };
  for (const TCase& c : cases) {
    TData object(kindSeries);
    object.SetLayout(btLevelA, 0, 1, 1, 4, 0);
    object.SetCountedTwice(c.listed);
    for (int p = 0; p < 4; ++p) object.PutLevel(p, -1, p == 1 ? 90.0 : 80.0, 0);
    EXPECT_NEAR(MeanOverPositions(object, -1, 0), EnergyMean(c.expectedOver), 1e-9) << c.listed;
  }
  // The documented example: position 2 counted twice gives 86.6 dB.
  EXPECT_NEAR(EnergyMean({80, 90, 90, 80, 80}), 10 * std::log10((3e8 + 2e9) / 5), 1e-9);
}

TEST_F(LevelMeansTest, SingleChannelBackgroundUsesItsPositionOnly) {
  data.SetBackground(true);
  Layout(10, 1);
  data.SetUseSingleChannel(true);
  data.SetNumSingleChannel(9);
  for (int p = 0; p < 10; ++p) data.PutLevel(p, -1, 50.0 + p, 0);
  double all;
  EXPECT_DOUBLE_EQ(MeanOverPositionsAll(data, -1, 0, all), 59.0);
  EXPECT_DOUBLE_EQ(all, 59.0);
}

TEST_F(LevelMeansTest, ExcludedSamplesLeaveTheMeans) {
  Layout(2, 2);
  for (int s = 0; s < 2; ++s) {
    data.PutLevel(0, -1, 70.0, s);
    data.PutLevel(1, -1, 60.0, s);
  }
  data.SetIncluded(0, -1, false, 0);
  double all;
  EXPECT_DOUBLE_EQ(MeanOverSamplesAll(data, 0, -1, all), 70.0);
  data.SetIncluded(0, -1, false, 1);
  EXPECT_EQ(MeanOverSamplesAll(data, 0, -1, all), kNoLevel);
  EXPECT_DOUBLE_EQ(all, 70.0);  // the all-samples mean still sees them
  PutStatistic(data, 0, -1, MeanOverSamples(data, 0, -1), -1);
  PutStatistic(data, 1, -1, MeanOverSamples(data, 1, -1), -1);
  EXPECT_DOUBLE_EQ(MeanOverPositions(data, -1, -1), 60.0);
  EXPECT_NEAR(MeanOverPositionsAll(data, -1, 0, all), 60.0, 1e-9);
  EXPECT_NEAR(all, EnergyMean({70, 60}), 1e-9);
  // A position that never held anything has no all-samples mean either.
  TData empty(kindSeries);
  empty.SetLayout(btLevelA, 0, 2, 1, 1, 0);
  empty.AppendSample();
  MeanOverSamplesAll(empty, 0, -1, all);
  EXPECT_EQ(all, kNoLevel);
}

TEST_F(LevelMeansTest, BandSums) {
  Layout(1, 1, btThirdOctave, 3);
  data.PutLevel(0, 0, 60.0, 0);
  data.PutLevel(0, 1, 63.0, 0);
  data.PutLevel(0, 2, 0.0, 0);  // measured, but 0 dB
  double measured;
  EXPECT_NEAR(BandSumMeasured(data, 0, 0, measured), EnergySum({60, 63, 0}), 1e-9);
  EXPECT_NEAR(measured, EnergySum({60, 63}), 1e-9);
  data.SetIncluded(0, 1, false, 0);
  EXPECT_NEAR(BandSum(data, 0, 0), EnergySum({60, 0}), 1e-9);
  data.SetIncluded(0, 0, false, 0);
  data.SetIncluded(0, 2, false, 0);
  EXPECT_EQ(BandSumMeasured(data, 0, 0, measured), kNoLevel);
  EXPECT_NEAR(measured, EnergySum({60, 63}), 1e-9);

  // The grand total sums the included band means above 0 dB.
  PutStatistic(data, -1, 0, 70.0, -1);
  PutStatistic(data, -1, 1, 70.0, -1);
  PutStatistic(data, -1, 2, kNoLevel, -1);
  PutGrandTotal(data);
  EXPECT_DOUBLE_EQ(data.GetLevel(-1, -1, -1), Tenth(EnergySum({70, 70})));
}

// Today's pass over the samples of (p, b), in doubles from the first sample
// on: what the sums the store keeps must give to the tenth.
TSampleSums FreshPass(const TData& data, int p, int b) {
  TSampleSums sums;
  const TLevelStore& store = data.Store();
  for (int s = 0; s < data.SampleCount(); ++s) {
    const std::uint16_t raw = store.Cell(store.CellIndex(p, b, s));
    const int tenths = raw & TLevelStore::kLevelMask;
    const double energy = std::pow(10.0, tenths / 100.0);
    sums.allEnergy += energy;
    ++sums.allCount;
    if (tenths == TLevelStore::kNoValue || (raw & TLevelStore::kIncludedBit) == 0) continue;
    sums.energy += energy;
    sums.tenths += tenths;
    sums.squares += tenths * tenths;
    ++sums.count;
  }
  return sums;
}

// The means over samples come from sums the store keeps with every write, not
// from a pass over the samples. After a long random run of stores, exclusions,
// inclusions, erasures and shortenings over the whole range of levels, the
// kept sums equal those counted afresh from the cells, and the means and
// deviations equal, to the tenth, those of a pass over the samples.
TEST_F(LevelMeansTest, KeptSumsAgreeWithAFreshPassAfterAnyChanges) {
  constexpr int kPositions = 3, kBands = 4, kSeconds = 12;
  Layout(kPositions, kSeconds, btThirdOctave, kBands);
  std::mt19937 random(20261219);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto level = [&pick] { return pick(0, 9) == 0 ? kNoLevel : pick(0, 2046) / 10.0; };
  const auto expectAgreement = [this](int step) {
    TLevelStore recounted;
    recounted.Load(data.Store().Bytes(), kPositions, kBands, data.SampleCount());
    for (int p = -1; p < kPositions; ++p) {
      for (int b = -1; b < kBands; ++b) {
        SCOPED_TRACE(::testing::Message() << "step " << step << ", (" << p << ", " << b << ")");
        ASSERT_TRUE(data.Store().SampleSums(p, b) == recounted.SampleSums(p, b));
        if (data.SampleCount() == 0) continue;
        const TSampleSums kept = SumOverSamples(data, p, b);
        const TSampleSums fresh = FreshPass(data, p, b);
        ASSERT_EQ(kept.count, fresh.count);
        ASSERT_EQ(kept.allCount, fresh.allCount);
        ASSERT_EQ(Tenth(MeanOf(kept)), Tenth(MeanOf(fresh)));
        ASSERT_EQ(Tenth(AllMeanOf(kept)), Tenth(AllMeanOf(fresh)));
        const int mean = static_cast<int>(std::lround(MeanOf(fresh) * 10));
        ASSERT_EQ(StdDevOf(kept, mean), StdDevOf(fresh, mean));
      }
    }
  };
  for (int step = 1; step <= 20000; ++step) {
    const int p = pick(0, kPositions - 1), b = pick(0, kBands - 1);
    const int s = pick(0, data.SampleCount());  // the next sample as well
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2: data.PutLevel(p, b, level(), s); break;
      case 3: data.PutLevelFlagged(p, b, pick(0, 1) == 1, level(), s); break;
      case 4:
      case 5: data.SetIncluded(p, b, false, s); break;
      case 6: data.SetIncluded(p, b, true, s); break;
      case 7:  // derived cells: band totals, means over positions and over samples
        data.PutLevel(pick(-1, kPositions - 1), pick(-1, kBands - 1), level(), pick(-2, s));
        break;
      case 8:
        if (pick(0, 19) == 0) data.ErasePositions(p, pick(p, kPositions - 1));
        break;
      default:
        if (pick(0, 49) == 0) {
          data.SetNeedMeasureTime(pick(1, kSeconds - 1));
          data.SetNeedMeasureTime(kSeconds);
        }
        break;
    }
    if (step % 101 == 0) expectAgreement(step);
    if (HasFatalFailure()) return;
  }
  expectAgreement(0);
}

// --- Updates with every reading, through the workspace ------------------------------------

class StatisticsTest : public test::PowerFixture {
 protected:
  // A-only background and object series of 3 positions and 2 seconds.
  TData* SmallObject(int cycles = 1, int bandType = btLevelA, int bands = 0) {
    TLayout layout;
    layout.positions = 3;
    layout.seconds = 2;
    layout.cycles = cycles;
    layout.bandType = bandType;
    layout.bandMin = bandType == btOctave ? -3 : -1;
    layout.bandCount = bands;
    return NewObject(layout);
  }
};

TEST_F(StatisticsTest, EveryReadingKeepsTheDerivedCells) {
  TData* root = SmallObject();
  TData& background = *Series(root, 0);
  const double levels[3][2] = {{50.0, 52.0}, {55.0, 51.0}, {49.0, 49.0}};
  // Two positions measured: the means cover what is there.
  for (int p = 0; p < 2; ++p) {
    for (int s = 0; s < 2; ++s) background.PutLevel(p, -1, levels[p][s], s);
  }
  const double mean0 = Tenth(EnergyMean({50, 52}));
  const double mean1 = Tenth(EnergyMean({55, 51}));
  EXPECT_DOUBLE_EQ(background.GetLevel(0, -1, -1), mean0);
  EXPECT_DOUBLE_EQ(background.GetLevel(1, -1, -1), mean1);
  EXPECT_DOUBLE_EQ(background.GetLevel(1, -1, -2), Tenth(StdDev({55, 51}, mean1)));
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, 0), Tenth(EnergyMean({50, 55})));
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, 1), Tenth(EnergyMean({52, 51})));
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, -1), Tenth(EnergyMean({mean0, mean1})));
  const double sample0 = Tenth(EnergyMean({50, 55})), sample1 = Tenth(EnergyMean({52, 51}));
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, -2),
                   Tenth(StdDev({sample0, sample1}, background.GetLevel(-1, -1, -1))));
  EXPECT_FALSE(background.Complete());

  for (int s = 0; s < 2; ++s) background.PutLevel(2, -1, levels[2][s], s);
  EXPECT_TRUE(background.Complete());
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, -1), Tenth(EnergyMean({mean0, mean1, 49.0})));
  // The third position's single level has no spread, but two samples: 0.0.
  EXPECT_DOUBLE_EQ(background.GetLevel(2, -1, -2), 0.0);
  EXPECT_TRUE(background.IsIncluded(2, -1, -2));
}

// A reading and the cells its statistics derive carry one time: the clock is
// read once, however long the update takes.
TEST_F(StatisticsTest, AReadingAndItsStatisticsReadTheClockOnce) {
  TData* root = SmallObject(1, btOctave, 2);
  TData& series = *Series(root, 1);
  TDayCount seen = 0;
  stats.OnUpdated = [&seen] {
    seen = NowDays();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  };
  series.PutLevel(0, 0, 70.0, 0);  // a band with its update
  EXPECT_EQ(series.LastChangeTime(), seen);
  // The update of the band totals, as the measurement asks for it.
  stats.UpdateStatistics(&series, 0, -1, 0);
  EXPECT_EQ(series.LastChangeTime(), seen);
}

TEST_F(StatisticsTest, SpectrumGivesBandTotalsPerSampleAndPosition) {
  TData* root = SmallObject(1, btOctave, 2);
  TData& series = *Series(root, 0);
  StoreReading(series, 0, 0, {60.0, 64.0});
  StoreReading(series, 0, 1, {62.0, 61.0});
  EXPECT_DOUBLE_EQ(series.GetLevel(0, -1, 0), Tenth(EnergySum({60, 64})));
  EXPECT_DOUBLE_EQ(series.GetLevel(0, -1, 1), Tenth(EnergySum({62, 61})));
  const double band0 = Tenth(EnergyMean({60, 62})), band1 = Tenth(EnergyMean({64, 61}));
  EXPECT_DOUBLE_EQ(series.GetLevel(-1, 0, -1), band0);
  EXPECT_DOUBLE_EQ(series.GetLevel(-1, 1, -1), band1);
  // The grand total is the band sum of the band means.
  EXPECT_DOUBLE_EQ(series.GetLevel(-1, -1, -1), Tenth(EnergySum({band0, band1})));
  EXPECT_DOUBLE_EQ(series.GetLevel(0, -1, -1),
                   Tenth(EnergyMean({Tenth(EnergySum({60, 64})), Tenth(EnergySum({62, 61}))})));

  // Excluding a band drops it from the total; excluding both keeps the
  // measured sum as the value but not as a part of the means.
  series.SetIncluded(0, 1, false, 0);
  EXPECT_DOUBLE_EQ(series.GetLevel(0, -1, 0), 60.0);
  EXPECT_TRUE(series.IsIncluded(0, -1, 0));
  series.SetIncluded(0, 0, false, 0);
  EXPECT_DOUBLE_EQ(series.GetLevel(0, -1, 0), Tenth(EnergySum({60, 64})));
  EXPECT_FALSE(series.IsIncluded(0, -1, 0));
  EXPECT_DOUBLE_EQ(series.GetLevel(0, -1, -1), Tenth(EnergySum({62, 61})));
}

TEST_F(StatisticsTest, CyclesPassTheirMeansIntoTheirSeries) {
  TData* root = SmallObject(2, btOctave, 2);
  TData& series = *Series(root, 1);
  const std::vector<TData*> cycles = ws.CyclesOf(&series);
  ASSERT_EQ(cycles.size(), 2u);
  cycles[1]->SetRangeLow(40);
  cycles[1]->SetRangeHigh(110);
  FillSeries(series, [](int c, int p, int b, int s) { return 60.0 + 5 * c + p + 2 * b + s; });
  for (int c = 0; c < 2; ++c) {
    for (int p = 0; p < 3; ++p) {
      for (int b = -1; b < 2; ++b) {
        EXPECT_DOUBLE_EQ(series.GetLevel(p, b, c), cycles[c]->GetLevel(p, b, -1)) << c << p << b;
      }
    }
  }
  EXPECT_TRUE(series.Complete());
  const double band0 = Tenth(EnergyMean({cycles[0]->GetLevel(0, 0, -1), series.GetLevel(0, 0, 1)}));
  EXPECT_DOUBLE_EQ(series.GetLevel(0, 0, -1), band0);
  EXPECT_EQ(series.RangeLow(), 40);
  EXPECT_EQ(series.RangeHigh(), 110);
}

// Records the wait window and whether the statistics counted as valid meanwhile.
struct TRecordingWait : TWaitIndicator {
  const TLevelStatistics* stats = nullptr;
  std::vector<std::string> shown;
  int hidden = 0;
  bool validWhileShown = true;
  void ShowWait(const std::string& text) override {
    shown.push_back(text);
    validWhileShown = stats->StatisticsValid();
  }
  void HideWait() override { ++hidden; }
};

TEST_F(StatisticsTest, FileRecomputationShowsTheWaitAndRebuildsFromTheSamples) {
  TRecordingWait wait;
  wait.stats = &stats;
  stats.WaitIndicator = &wait;
  TData* root = SmallObject(2);
  TData& series = *Series(root, 1);
  FillSeries(series, [](int c, int p, int, int s) { return 70.0 + c + p + s; });
  const double expected = series.GetLevel(-1, -1, -1);
  // Spoil derived cells of a cycle and of the series behind the events' backs.
  TData& cycle = *ws.CyclesOf(&series)[1];
  cycle.PutLevel(1, -1, 20.0, -1);
  series.PutLevel(1, -1, 20.0, 1);
  series.PutLevel(-1, -1, 20.0, -1);

  stats.RecalcFileStatistics(root);
  EXPECT_EQ(wait.shown, std::vector<std::string>{"trwa\xC2\xA0"
                                                 "przeliczanie\xC2\xA0"
                                                 "danych..."});
  EXPECT_EQ(wait.hidden, 1);
  EXPECT_FALSE(wait.validWhileShown);
  EXPECT_TRUE(stats.StatisticsValid());
  EXPECT_DOUBLE_EQ(cycle.GetLevel(1, -1, -1), Tenth(EnergyMean({72, 73})));
  EXPECT_DOUBLE_EQ(series.GetLevel(1, -1, 1), cycle.GetLevel(1, -1, -1));
  EXPECT_DOUBLE_EQ(series.GetLevel(-1, -1, -1), expected);
}

TEST_F(StatisticsTest, PositionMeansFollowThePositionsCountedTwice) {
  TData* root = SmallObject(2);
  for (TData* series : ws.SeriesOf(root)) {
    FillSeries(*series, [](int c, int p, int, int) { return 60.0 + 10 * p + c; });
  }
  TData& objectSeries = *Series(root, 1);
  TData& cycle = *ws.CyclesOf(&objectSeries)[0];
  for (TData* e : ws.FileElements(root)) e->SetCountedTwice("1");
  stats.RecalcPositionMeans(root);
  EXPECT_DOUBLE_EQ(cycle.GetLevel(-1, -1, 0), Tenth(EnergyMean({60, 60, 70, 80})));
  EXPECT_DOUBLE_EQ(cycle.GetLevel(-1, -1, -1), Tenth(EnergyMean({60, 60, 70, 80})));
  EXPECT_DOUBLE_EQ(objectSeries.GetLevel(-1, -1, 1), Tenth(EnergyMean({61, 61, 71, 81})));
  EXPECT_TRUE(stats.StatisticsValid());
}

TEST_F(StatisticsTest, ErasedPositionLeavesThePositionMeans) {
  TData* root = SmallObject();
  TData& background = *Series(root, 0);
  Fill(background, [](int p, int, int s) { return 50.0 + 5 * p + s; });
  ASSERT_TRUE(background.ErasePositions(1, 1));
  stats.RecalcElementPositionMeans(&background);
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, 1), Tenth(EnergyMean({51, 61})));
  const double mean0 = Tenth(EnergyMean({50, 51})), mean2 = Tenth(EnergyMean({60, 61}));
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, -1), Tenth(EnergyMean({mean0, mean2})));
  const double sample0 = Tenth(EnergyMean({50, 60})), sample1 = Tenth(EnergyMean({51, 61}));
  EXPECT_DOUBLE_EQ(background.GetLevel(-1, -1, -2),
                   Tenth(StdDev({sample0, sample1}, background.GetLevel(-1, -1, -1))));
}

TEST_F(StatisticsTest, ErasedCycleLeavesItsSeriesIncomplete) {
  TData* root = SmallObject(2);
  for (TData* series : ws.SeriesOf(root)) {
    FillSeries(*series, [](int c, int p, int, int) { return 60.0 + p + c + 10 * c; });
  }
  TData& objectSeries = *Series(root, 1);
  ASSERT_TRUE(objectSeries.Complete());
  ASSERT_TRUE(root->HasLwA());
  TData& cycle = *ws.CyclesOf(&objectSeries)[1];
  ws.SetCurrentElement(&cycle);
  script.Then(ansYes);  // the cycle is complete: asked before erasing
  ASSERT_TRUE(ws.EraseData());
  EXPECT_FALSE(objectSeries.Complete());
  EXPECT_FALSE(objectSeries.IsIncluded(0, -1, 1));
  EXPECT_DOUBLE_EQ(objectSeries.GetLevel(-1, -1, -1), Tenth(EnergyMean({60, 61, 62})));
  EXPECT_FALSE(root->HasLwA());
}

TEST_F(StatisticsTest, PartlyMeasuredCycleGathersOnlyWhatItMeasured) {
  for (const int bands : {0, 2}) {
    TData* root = SmallObject(2, bands ? btOctave : btLevelA, bands);
    TData& series = *Series(root, 1);
    const std::vector<TData*> cycles = ws.CyclesOf(&series);
    Fill(*cycles[0], [](int p, int b, int s) { return 60.0 + p + b + s; });
    // The second cycle measured its first position only.
    for (int s = 0; s < 2; ++s)
      StoreReading(*cycles[1], 0, s, std::vector<double>(bands ? bands : 1, 70.0));
    stats.GatherCycle(cycles[1], false);
    const int band = bands ? 0 : -1;
    EXPECT_TRUE(series.IsMeasured(0, band, 1)) << bands;
    EXPECT_DOUBLE_EQ(series.GetLevel(0, band, 1), 70.0) << bands;
    for (int p = 1; p < 3; ++p) {
      EXPECT_FALSE(series.IsMeasured(p, band, 1)) << bands << p;
      EXPECT_FALSE(series.IsIncluded(p, band, 1)) << bands << p;
      EXPECT_FALSE(series.IsIncluded(p, -1, 1)) << bands << p;
    }
    EXPECT_FALSE(series.Complete()) << bands;
    EXPECT_DOUBLE_EQ(series.GetLevel(1, band, -1), cycles[0]->GetLevel(1, band, -1)) << bands;
    EXPECT_FALSE(root->HasLwA()) << bands;
  }
}

TEST_F(StatisticsTest, ExcludingACycleMeanRegathersTheSeries) {
  TData* root = SmallObject(2);
  TData& objectSeries = *Series(root, 1);
  FillSeries(objectSeries, [](int c, int, int, int) { return 60.0 + 10 * c; });
  TData& cycle = *ws.CyclesOf(&objectSeries)[1];
  for (int s = 0; s < 2; ++s) cycle.SetIncluded(0, -1, false, s);
  stats.GatherCycle(&cycle, false);
  EXPECT_FALSE(objectSeries.IsIncluded(0, -1, 1));
  // Position 0 keeps only its first cycle.
  EXPECT_DOUBLE_EQ(objectSeries.GetLevel(0, -1, -1), 60.0);
  EXPECT_DOUBLE_EQ(objectSeries.GetLevel(1, -1, -1), Tenth(EnergyMean({60, 70})));
}

}  // namespace
}  // namespace phonix
