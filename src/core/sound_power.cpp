/*
 * Turns the measured levels of a complete file into K1, corrected position levels and sound power,
 * stored in the object root. A recalculation asked for on a series goes through ComputeK1 and then
 * ComputeResults; one asked for on the root runs ComputeResults alone with the K1 already stored.
 * The class installs itself in hooks of the workspace and the statistics, so both must outlive it.
 * Level differences and correction sums are taken in whole tenths of a decibel, and -1 in place of
 * a channel, band or sample addresses a mean or total.
 */
#include "core/sound_power.h"

#include <cmath>

#include "core/detached_handlers.h"
#include "core/level_means.h"
#include "core/level_range.h"
#include "core/statistics.h"
#include "core/tenths.h"
#include "core/workspace.h"

namespace phonix {

namespace {

constexpr int kFirstSpectralRow = 0;  // K1
constexpr int kLastSpectralRow = 4;   // other corrections
constexpr int kRowRssDiff = -3;
constexpr int kRowRssPower = -2;
constexpr int kRowPower = -1;
constexpr int kRowK1 = 0;
constexpr double kInvalidValue = kTenthsInvalid;  // stored as the invalid marker

// Levels are held in tenths: differences taken in tenths are exact, so a
// difference of 6.0 dB meets a limit of 6.0 dB.
int LevelTenths(const TData& data, int ch, int band, int sample) {
  return static_cast<int>(std::lround(data.GetLevel(ch, band, sample) * 10));
}

double FromTenthsSum(long long tenths) {
  return static_cast<double>(tenths) / 10;
}

bool HasBands(const TData& data) {
  return data.BandType() > btLevelA;
}

// Sum of the spectral corrections in use at band index i, in tenths. A
// one-third-octave band without a value of its own takes its octave's.
long long CorrectionSumTenths(const TData& object, int index) {
  long long sum = 0;
  const TCorrectionTable& table = object.Corrections();
  for (int row = kFirstSpectralRow; row <= kLastSpectralRow; ++row) {
    if (!table.Used(row)) continue;
    std::int32_t tenths = table.Tenths(row, index);
    // Each row falls back on its own, so one sum may mix one-third-octave and octave values. The
    // octave's cell may be unset too, hence the test before adding.
    if (tenths == kTenthsUnset && object.BandType() == btThirdOctave) {
      tenths = table.Tenths(row, NearestOctave(index));
    }
    if (IsTenthsSet(tenths)) sum += tenths;
  }
  return sum;
}

long long ScalarCorrectionTenths(const TData& object) {
  long long sum = 0;
  if (object.HasK1A()) sum += object.ScalarTenths(scK1A);
  if (object.HasK2A()) sum += object.ScalarTenths(scK2A);
  return sum;
}

// The background K1 is taken against: the first one, or for ts60076_2017 the
// lower of the two by their grand means (the second when equal).
TData* ChooseBackground(const TData& object, TData& background1, TData* background2) {
  if (object.Standard() != ts60076_2017) return &background1;
  // Without an included grand mean for both backgrounds there is nothing to compare; the null
  // makes ComputeK1 stop with the old results already cleared.
  if (!background2 || !background1.IsIncluded(-1, -1, -1) || !background2->IsIncluded(-1, -1, -1)) {
    return nullptr;
  }
  return LevelTenths(background1, -1, -1, -1) < LevelTenths(*background2, -1, -1, -1) ? &background1
                                                                                      : background2;
}

// K1 of one band (or of the total) in dB, the invalid marker, or nullopt when
// one of the two means is missing.
std::optional<double> K1Of(const TData& object, const TData& background, const TData& series,
                           int band) {
  if (!background.IsIncluded(-1, band, -1) || !series.IsIncluded(-1, band, -1)) {
    return std::nullopt;
  }
  // Both are means over positions and samples. With 60.0 dB against 52.0 dB the difference is 600
  // - 520 = 80 tenths, so 8.0 dB; within limits of 6 and 15 that gives a K1 of about 0.75 dB.
  const int dL = LevelTenths(series, -1, band, -1) - LevelTenths(background, -1, band, -1);
  const std::optional<double> k1 = BackgroundCorrection(
      dL / 10.0, object.dLbkgMin(), object.dLbkgMax(), StandardDefaults(object.Standard()).fixedK1);
  // Means that exist but give no valid K1 are stored as a marker, unlike a missing mean, which
  // leaves the cell unset. CorrectPositionLevels relies on the difference for ts60076_2017.
  return k1 ? *k1 : kInvalidValue;
}

// Bands with no position holding a level over the cycles stay out of the totals.
std::vector<bool> ExcludedBands(const TData& object) {
  std::vector<bool> excluded(static_cast<std::size_t>(object.BandCount()), false);
  if (object.Standard() == ts60076_2017) return excluded;
  for (int b = 0; b < object.BandCount(); ++b) {
    bool any = false;
    for (int p = 0; p < object.ChannelCount() && !any; ++p) {
      double all;
      MeanOverSamplesAll(object, p, b, all);
      any = all > 0 && !IsNoLevel(all);
    }
    excluded[static_cast<std::size_t>(b)] = !any;
  }
  return excluded;
}

// The corrected level of every position, band and cycle.
void CorrectPositionLevels(TData& object, const TData& series) {
  const bool bands = HasBands(object);
  const bool ts60076 = object.Standard() == ts60076_2017;
  const int first = bands ? 0 : -1;
  const int last = bands ? object.BandCount() - 1 : -1;
  for (int p = 0; p < object.ChannelCount(); ++p) {
    for (int b = first; b <= last; ++b) {
      const int index = bands ? BandIndexOf(object.BandType(), object.BandMin(), b) : 0;
      const long long correction =
          bands ? CorrectionSumTenths(object, index) : ScalarCorrectionTenths(object);
      const bool k1Invalid =
          ts60076 && (bands ? object.IsCorrectionInvalid(kRowK1, index) : object.IsK1AInvalid());
      for (int c = 0; c < object.Cycle(); ++c) {
        // A series with several cycles holds each cycle's mean as one sample, so sample c belongs
        // to cycle c. With a single cycle the mean over its samples, at -1, is taken.
        const int o = series.Cycle() == 1 ? -1 : c;
        // A level of 60.0 dB with corrections of 0.7 and 2.0 dB gives 600 - 27 = 573 tenths, so
        // 57.3 dB. An invalid K1 under ts60076_2017 stores 0.0 instead.
        if (series.IsIncluded(p, b, o)) {
          const double level =
              k1Invalid ? 0.0 : FromTenthsSum(LevelTenths(series, p, b, o) - correction);
          object.PutLevel(p, b, level, c);
        } else {
          object.PutLevel(p, b, 0.0, c);
          object.SetIncluded(p, b, false, c);
        }
      }
    }
  }
}

// Each position's band total per cycle. It counts as included when any band
// of that position and cycle that takes part in the totals is included.
void StoreBandTotals(TData& object, const std::vector<bool>& excluded) {
  const bool ts60076 = object.Standard() == ts60076_2017;
  for (int p = 0; p < object.ChannelCount(); ++p) {
    for (int c = 0; c < object.Cycle(); ++c) {
      double measured;
      double total = BandSumMeasured(object, p, c, measured);
      // When the included bands give no level, the sum over the measured bands is stored instead.
      // Outside ts60076_2017 a measured sum without a level replaces the total as well.
      if (IsNoLevel(total) || (IsNoLevel(measured) && !ts60076)) total = measured;
      bool included = false;
      for (int b = 0; b < object.BandCount() && !included; ++b) {
        included = !excluded[static_cast<std::size_t>(b)] && object.IsIncluded(p, b, c);
      }
      object.PutLevel(p, -1, total, c);
      if (!included || IsNoLevel(total)) object.SetIncluded(p, -1, false, c);
    }
  }
}

// Turns the means over positions and cycles into sound power with the surface area; excluded needs
// an entry for every band. Cells without a result are written as unset, so no earlier value stays
// behind.
void StoreSoundPower(TData& object, const std::vector<bool>& excluded) {
  const double area = object.SurfaceArea();
  for (int b = 0; b < object.BandCount(); ++b) {
    const int index = BandIndexOf(object.BandType(), object.BandMin(), b);
    const double level = object.GetLevel(-1, b, -1);
    // A band without any level above 0 dB has no sound power to report.
    std::optional<double> power;
    if (object.IsIncluded(-1, b, -1) && !excluded[static_cast<std::size_t>(b)] && level > 0) {
      power = SoundPowerLevel(level, area);
    }
    object.SetCorrection(kRowPower, index, power ? *power : kUnsetValue);
  }
  const double total = object.GetLevel(-1, -1, -1);
  std::optional<double> power;
  // The total only has to differ from 0, so a negative one can still get a sound power, whereas a
  // band needs a level above 0 dB.
  if (object.IsIncluded(-1, -1, -1) && total != 0) power = SoundPowerLevel(total, area);
  object.SetLwA(power ? *power : kUnsetValue);
}

bool IsSet(const TData& object, int row, int index) {
  // The range test comes first because StoreRssDifference also asks for the neighbours of an
  // octave, which may lie outside the table.
  return IsBandIndex(index) && object.IsCorrectionSet(row, index);
}

std::int32_t Cell(const TData& object, int row, int index) {
  return object.Corrections().Tenths(row, index);
}

// The measured minus the calibrated sound power of an RSS pattern, per band
// (the calibration may be given at octave indexes only) and in total.
void StoreRssDifference(TData& object) {
  for (int b = 0; b < object.BandCount(); ++b) {
    const int index = BandIndexOf(object.BandType(), object.BandMin(), b);
    const int octave = NearestOctave(index);
    std::optional<long long> diff;
    if (object.BandType() == btThirdOctave) {
      const int measured = IsSet(object, kRowPower, index) ? index : octave;
      const int calibrated = IsSet(object, kRowRssPower, index) ? index : octave;
      if (IsSet(object, kRowPower, measured) && IsSet(object, kRowRssPower, calibrated)) {
        // Starting from 0LL does the subtraction in 64 bits; two extreme 32-bit cells could
        // otherwise overflow.
        diff = 0LL + Cell(object, kRowPower, measured) - Cell(object, kRowRssPower, calibrated);
      }
    } else if (IsSet(object, kRowPower, octave)) {
      // The octave's calibrated level from the one-third-octave values within it.
      double energy = 0;
      bool any = false;
      for (int i = octave - 1; i <= octave + 1; ++i) {
        if (!IsSet(object, kRowRssPower, i)) continue;
        // Energies are added, not decibels; 100 times the logarithm of the sum then gives tenths,
        // the unit of the cells.
        energy += Energy(FromTenths(Cell(object, kRowRssPower, i)));
        any = true;
      }
      // Cells far beyond any level (a damaged file) sum to no energy or to an
      // infinite one: then there is no calibrated level to take it from.
      const double calibrated = RoundHalfEven(100 * std::log10(energy));
      if (any && std::isfinite(calibrated)) {
        diff = Cell(object, kRowPower, octave) - static_cast<long long>(calibrated);
      }
    }
    object.SetCorrection(kRowRssDiff, index, diff ? FromTenthsSum(*diff) : kUnsetValue);
  }
  const bool both = object.HasLwA() && object.HasRssLwA();
  object.SetRssDiffA(
      both ? FromTenthsSum(0LL + object.ScalarTenths(scLwA) - object.ScalarTenths(scRssLwA))
           : kUnsetValue);
}

}  // namespace

std::optional<double> BackgroundCorrection(double dL, double dLbkgMin, double dLbkgMax,
                                           double fixedK1) {
  // Written as a negation so that NaN is turned away together with zero and negative differences.
  if (!(dL > 0)) return std::nullopt;
  // With limits of 6 and 15 and a fixed value of 1.3, a difference of 16 dB gives 0 and one of 5
  // dB gives 1.3; the limits themselves use the formula.
  if (dL > dLbkgMax) return 0.0;
  if (dL < dLbkgMin) return fixedK1;
  const double k1 = -10 * std::log10(1 - std::pow(10.0, -dL / 10));
  // A tiny positive dL can round the power to 1; the logarithm of 0 then makes K1 infinite, which
  // counts as invalid.
  if (!std::isfinite(k1)) return std::nullopt;
  return k1;
}

std::optional<double> SoundPowerLevel(double lp, double area) {
  // An area of 100 adds 20 dB, so 57.3 dB becomes 77.3 dB. An area of 0 gives minus infinity and a
  // negative one NaN; both end as nullopt.
  const double lw = lp + 10 * std::log10(area);
  if (!std::isfinite(lw)) return std::nullopt;
  return lw;
}

TSoundPower::TSoundPower(TWorkspace& workspace, TLevelStatistics& statistics)
    : workspace_(workspace), statistics_(statistics) {
  workspace_.ResultsHook = [this](TData* element) { RecalcResults(element); };
  workspace_.ClearResultsHook = [this](TData* element) { ClearResults(element); };
  statistics_.ResultsIfCompleteHook = [this](TData* element) { RecalcResultsIfComplete(element); };
}

// The hooks capture this object, so they must be emptied before it goes.
TSoundPower::~TSoundPower() {
  workspace_.ResultsHook = nullptr;
  workspace_.ClearResultsHook = nullptr;
  statistics_.ResultsIfCompleteHook = nullptr;
}

std::vector<TData*> TSoundPower::MeasurementSeries(const TData* element) const {
  const TData* root = workspace_.RootOf(element);
  if (!root) return {};
  std::vector<TData*> series = workspace_.SeriesOf(root);
  // The result has exactly two or three entries, or none, so callers may index it after testing
  // for empty; further series are cut off.
  const std::size_t needed = StandardHasSecondBackground(root->Standard()) ? 3 : 2;
  if (series.size() < needed) return {};
  series.resize(needed);
  return series;
}

bool TSoundPower::SeriesComplete(const TData& series) const {
  if (!series.Complete()) return false;
  for (const TData* cycle : workspace_.CyclesOf(&series)) {
    if (!cycle->Complete()) return false;
  }
  return true;
}

void TSoundPower::RecalcResults(TData* element) {
  if (!element || element->Kind() == kindCycle || InclusionBulkChange) return;
  TData* root = workspace_.RootOf(element);
  const std::vector<TData*> series = MeasurementSeries(root);
  if (!root || series.empty()) return;
  for (const TData* one : series) {
    if (!SeriesComplete(*one)) return;
  }
  // A root keeps the K1 it holds, so changed corrections can be applied without taking K1 from the
  // background again. Entry 1 is the object series.
  if (element->Kind() == kindObject) {
    ComputeResults(*root, *series[1]);
  } else {
    ComputeK1(*root, *series[0], *series[1], series.size() > 2 ? series[2] : nullptr);
  }
}

void TSoundPower::ComputeK1(TData& object, TData& background1, TData& objectSeries,
                            TData* background2) {
  // Clearing first leaves bands without a mean unset instead of keeping an earlier K1.
  ClearResults(&object);
  const TData* background = ChooseBackground(object, background1, background2);
  if (!background) return;
  if (HasBands(object)) {
    for (int b = 0; b < object.BandCount(); ++b) {
      const std::optional<double> k1 = K1Of(object, *background, objectSeries, b);
      if (k1)
        object.SetCorrection(kRowK1, BandIndexOf(object.BandType(), object.BandMin(), b), *k1);
    }
    // CorrectionSumTenths skips rows not in use, so K1 has to be switched on before the results
    // are computed.
    object.SetCorrectionUsed(kRowK1, true);
  } else if (const std::optional<double> k1 = K1Of(object, *background, objectSeries, -1)) {
    object.SetK1A(*k1);
  }
  ComputeResults(object, objectSeries);
}

// The order matters: excluded bands are found from the corrected levels, the statistics need the
// band totals, the sound power reads the means the statistics store, and the RSS difference reads
// that sound power.
void TSoundPower::ComputeResults(TData& object, TData& objectSeries) {
  if (OnComputed) OnComputed();
  {
    // The block ends this guard before AnnounceResults, so listeners are called with it gone.
    TDetachedHandlers detached(object);
    CorrectPositionLevels(object, objectSeries);
    std::vector<bool> excluded;
    if (HasBands(object)) {
      excluded = ExcludedBands(object);
      StoreBandTotals(object, excluded);
    }
    WidenRange(object, objectSeries);
    RecalcStatistics(object);
    StoreSoundPower(object, excluded);
    if (object.Reference()) StoreRssDifference(object);
  }
  AnnounceResults(object);
}

void TSoundPower::ClearResults(TData* element) {
  TData* root = workspace_.RootOf(element);
  if (!root && element && element->Kind() == kindObject) root = element;
  if (!root) return;
  root->SetReportAutoText(std::string());
  // Runs over the whole index range, not just the object's present bands, so values outside these
  // are cleared too.
  for (int index = kBandIndexMin; index <= kBandIndexMax; ++index) {
    root->SetCorrection(kRowPower, index, kUnsetValue);
    root->SetCorrection(kRowK1, index, kUnsetValue);
    if (root->Reference()) root->SetCorrection(kRowRssDiff, index, kUnsetValue);
  }
  root->SetLwA(kUnsetValue);
  root->SetK1A(kUnsetValue);
  if (root->Reference()) root->SetRssDiffA(kUnsetValue);
  // ComputeK1 clears before it computes, so a listener is called for the emptied results and again
  // once new ones are stored.
  if (OnResultsChanged) OnResultsChanged(root);
}

void TSoundPower::RecalcResultsIfComplete(TData* element) {
  if (!element) return;
  TData* series = element;
  // A root is replaced by its first series because RecalcResults on a series also renews K1.
  if (element->Kind() == kindObject) {
    const std::vector<TData*> all = workspace_.SeriesOf(element);
    series = all.empty() ? nullptr : all.front();
  } else if (element->Kind() == kindCycle) {
    series = workspace_.ParentOf(element);
  }
  if (series && series->Complete()) RecalcResults(series);
}

void TSoundPower::AnnounceResults(TData& object) {
  if (workspace_.OnNodeStateChanged) workspace_.OnNodeStateChanged(&object);
  if (workspace_.CurrentObject() == &object && workspace_.OnCurrentRefresh) {
    workspace_.OnCurrentRefresh();
  }
  if (OnResultsChanged) OnResultsChanged(&object);
}

}  // namespace phonix
