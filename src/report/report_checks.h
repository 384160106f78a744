#pragma once
// The checks of the standards that the report states: the spread of the
// position means, the margins above the background, the largest
// environmental correction, the directivity indices, the background test of
// ts60076_2017 and the overload note. Levels are compared in the tenths the
// store holds, so a verdict never hangs on a rounding error.

#include <optional>
#include <vector>

namespace phonix {

class TData;
class TWorkspace;

// The measurement series of an object: the background, the object with
// background and, for ts60076_2017, the second background (else null).
struct TReportSeries {
  TData* background1 = nullptr;
  TData* objectSeries = nullptr;
  TData* background2 = nullptr;
};

// The level of a cell in tenths of a dB.
int LevelTenths(const TData& element, int ch, int band, int sample);

// Which series reported an overload in an included cell: every series and
// every cycle of it.
struct TOverloadFound {
  bool background = false;
  bool object = false;
};
TOverloadFound FindOverloads(const TWorkspace& workspace, const TReportSeries& series);

// ts60076_2017: the object series above the higher background (m) and the
// difference of the two backgrounds (d), from the grand means; none when one
// of the three is not included.
struct TBackgroundTest {
  int marginTenths = 0;
  int differenceTenths = 0;
  bool passed = false;
};
std::optional<TBackgroundTest> BackgroundTest(const TData& object, const TReportSeries& series);

// A level or margin with the 1-based position and the band index it was found at.
struct TFoundLevel {
  int tenths = 0;
  int position = 0;
  int band = 0;
};

// The lowest and highest position means of the object series (first wins ties).
struct TSpread {
  std::optional<TFoundLevel> min;
  std::optional<TFoundLevel> max;
  int limit = 0;  // dB
  bool passed() const { return min && max && limit * 10 >= max->tenths - min->tenths; }
};
int SpreadLimit(const TData& object);
TSpread PositionSpread(const TData& object, const TData& objectSeries);

// Smallest margin of the object series above the background: per position
// and band, per position in the band total (band -1), and of the grand means.
std::optional<TFoundLevel> LowestBandMargin(const TData& objectSeries, const TData& background);
std::optional<TFoundLevel> LowestTotalMargin(const TData& objectSeries, const TData& background);
std::optional<int> SurfaceMargin(const TData& objectSeries, const TData& background);
bool MarginMet(int marginTenths, const TData& object);

// The environmental correction (row 1, when in use) of largest magnitude over
// the object's bands, first band on ties.
std::optional<TFoundLevel> LargestEnvironmentalCorrection(const TData& object);
bool EnvironmentalCorrectionMet(int tenths, const TData& object);

// Directivity index of each position whose mean is included: its mean minus
// the grand mean; none when either level is zero.
struct TDirectivityIndex {
  int position = 0;  // 1-based
  std::optional<int> tenths;
};
std::vector<TDirectivityIndex> DirectivityIndices(const TData& object);

}  // namespace phonix
