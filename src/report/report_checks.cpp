/*
 * Computes the report's verdicts from levels and limits without changing the object or its series.
 * LevelTenths first turns levels into whole tenths, and the margin, spread and directivity
 * functions subtract and compare those integers. In a cell address -1 stands for the mean or total
 * over that dimension, so (-1, -1, -1) is the grand mean. A margin or background test that cannot
 * be formed comes back empty, which lets the caller tell missing data from a failed check.
 */
#include "report/report_checks.h"

#include <cmath>
#include <cstdlib>

#include "core/tdata.h"
#include "core/tenths.h"
#include "core/workspace.h"

namespace phonix {

namespace {

constexpr int kRowEnvironmental = 1;

bool HasBands(const TData& element) {
  return element.BandType() != btLevelA;
}

// A null series counts as having no overload, which covers standards without a second background.
// The series' own cells are asked before its cycles, and one hit ends the search.
bool AnyOverload(const TWorkspace& workspace, const TData* series) {
  if (!series) return false;
  if (series->HasIncludedOverload()) return true;
  for (const TData* cycle : workspace.CyclesOf(series)) {
    if (cycle->HasIncludedOverload()) return true;
  }
  return false;
}

// Smallest (object - background) of the cells both hold included, over the
// positions and the given band positions.
std::optional<TFoundLevel> LowestMargin(const TData& objectSeries, const TData& background,
                                        int firstBand, int bandCount) {
  std::optional<TFoundLevel> lowest;
  for (int c = 0; c < objectSeries.ChannelCount(); ++c) {
    for (int b = firstBand; b < firstBand + bandCount; ++b) {
      if (!objectSeries.IsIncluded(c, b, -1) || !background.IsIncluded(c, b, -1)) continue;
      const int margin = LevelTenths(objectSeries, c, b, -1) - LevelTenths(background, c, b, -1);
      // Strictly smaller, so on a tie the lower position wins, then the lower band. An object at
      // 523 tenths over a background of 418 has a margin of 105.
      if (!lowest || margin < lowest->tenths) {
        // The loop counts from the series' first band, so b is translated into the band index. -1
        // means the total, not a band, and passes unchanged.
        const int band =
            b < 0 ? b : BandIndexOf(objectSeries.BandType(), objectSeries.BandMin(), b);
        lowest = TFoundLevel{margin, c + 1, band};
      }
    }
  }
  return lowest;
}

}  // namespace

int LevelTenths(const TData& element, int ch, int band, int sample) {
  // Rounds instead of truncating: a product that lands just below 453 would become 452 with a
  // plain cast.
  return static_cast<int>(std::lround(element.GetLevel(ch, band, sample) * 10));
}

TOverloadFound FindOverloads(const TWorkspace& workspace, const TReportSeries& series) {
  return {AnyOverload(workspace, series.background1) || AnyOverload(workspace, series.background2),
          AnyOverload(workspace, series.objectSeries)};
}

std::optional<TBackgroundTest> BackgroundTest(const TData& object, const TReportSeries& series) {
  const TData* b1 = series.background1;
  const TData* b2 = series.background2;
  const TData* o = series.objectSeries;
  if (!b1 || !b2 || !o) return std::nullopt;
  for (const TData* one : {b1, b2, o}) {
    if (!one->IsIncluded(-1, -1, -1)) return std::nullopt;
  }
  const int l1 = LevelTenths(*b1, -1, -1, -1);
  const int l2 = LevelTenths(*b2, -1, -1, -1);
  TBackgroundTest test;
  test.marginTenths = LevelTenths(*o, -1, -1, -1) - (l2 >= l1 ? l2 : l1);
  test.differenceTenths = std::abs(l1 - l2);
  // Take a margin of 50 tenths, backgrounds 20 apart and criteria of 3.0 and 8.0 dB: the margin
  // lies between the two, so the test passes only if DifBkg1_2 is at least 2.0 dB. Below the lower
  // criterion passed keeps its initial false.
  if (test.marginTenths >= ToTenths(object.dLbkgMinCr2())) {
    test.passed = true;
  } else if (test.marginTenths >= ToTenths(object.dLbkgMinCr1())) {
    test.passed = test.differenceTenths <= ToTenths(object.DifBkg1_2());
  }
  return test;
}

int SpreadLimit(const TData& object) {
  // The number of positions, with the repeated ones added, stays the limit for area types the
  // switch does not name. ts3746_2011 doubles whatever it has: area 0 gives 8 dB, and 14 positions
  // on an area above 2 give 28 dB.
  int limit = object.ChannelCount() + static_cast<int>(object.CountedTwicePositions().size());
  const int area = object.AreaType();
  switch (object.Standard()) {
    case ts3744_1995:
    case ts3744_2011:
      if (area == 0) limit = 10;
      if (area == 1) limit = 5;
      if (area == 2) limit = 3;
      break;
    case ts3746_2011:
      if (area == 0) limit = 4;
      if (area == 1 || area == 2) limit = 3;
      limit *= 2;
      break;
    case ts60076_2017: break;
  }
  return limit;
}

TSpread PositionSpread(const TData& object, const TData& objectSeries) {
  TSpread spread;
  spread.limit = SpreadLimit(object);
  for (int c = 0; c < objectSeries.ChannelCount(); ++c) {
    if (!objectSeries.IsIncluded(c, -1, -1)) continue;
    const TFoundLevel level{LevelTenths(objectSeries, c, -1, -1), c + 1, -1};
    // Each level is tested against both ends, so a single included position is min and max at once
    // and the spread is 0.
    if (!spread.min || level.tenths < spread.min->tenths) spread.min = level;
    if (!spread.max || level.tenths > spread.max->tenths) spread.max = level;
  }
  return spread;
}

std::optional<TFoundLevel> LowestBandMargin(const TData& objectSeries, const TData& background) {
  if (!HasBands(objectSeries)) return std::nullopt;
  return LowestMargin(objectSeries, background, 0, objectSeries.BandCount());
}

std::optional<TFoundLevel> LowestTotalMargin(const TData& objectSeries, const TData& background) {
  // Starting at band -1 with a count of 1 makes the loop visit the total alone.
  return LowestMargin(objectSeries, background, -1, 1);
}

std::optional<int> SurfaceMargin(const TData& objectSeries, const TData& background) {
  if (!objectSeries.IsIncluded(-1, -1, -1) || !background.IsIncluded(-1, -1, -1)) {
    return std::nullopt;
  }
  return LevelTenths(objectSeries, -1, -1, -1) - LevelTenths(background, -1, -1, -1);
}

bool MarginMet(int marginTenths, const TData& object) {
  return marginTenths >= ToTenths(object.dLbkgMin());
}

std::optional<TFoundLevel> LargestEnvironmentalCorrection(const TData& object) {
  if (!object.GetCorrectionUsed(kRowEnvironmental)) return std::nullopt;
  std::optional<TFoundLevel> largest;
  for (int b = 0; b < object.BandCount(); ++b) {
    const int band = BandIndexOf(object.BandType(), object.BandMin(), b);
    if (!object.IsCorrectionSet(kRowEnvironmental, band)) continue;
    const int tenths = ToTenths(object.GetCorrection(kRowEnvironmental, band));
    // The magnitude decides: -5,0 beside +1,0 must fail a 4,0 limit.
    if (!largest || std::abs(tenths) > std::abs(largest->tenths)) {
      // Position is 0 because the correction belongs to a band, not to a microphone. The sign is
      // kept for printing.
      largest = TFoundLevel{tenths, 0, band};
    }
  }
  return largest;
}

bool EnvironmentalCorrectionMet(int tenths, const TData& object) {
  return std::llabs(tenths) <= std::llabs(ToTenths(object.CorK2Max()));
}

std::vector<TDirectivityIndex> DirectivityIndices(const TData& object) {
  std::vector<TDirectivityIndex> indices;
  const int grand = LevelTenths(object, -1, -1, -1);
  for (int n = 1; n <= object.ChannelCount(); ++n) {
    if (!object.IsIncluded(n - 1, -1, -1)) continue;
    const int level = LevelTenths(object, n - 1, -1, -1);
    TDirectivityIndex index{n, std::nullopt};
    // A zero level counts as no reading, but the entry is still added with tenths empty, so the
    // position is not lost from the list. A level of 724 against a grand mean of 701 gives 23.
    if (level != 0 && grand != 0) index.tenths = level - grand;
    indices.push_back(index);
  }
  return indices;
}

}  // namespace phonix
