#include "core/level_means.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/tenths.h"

namespace phonix {

namespace {

// Level in tenths and the Included flag (as IsIncluded reads it) of a raw cell.
inline int TenthsOf(std::uint16_t raw) {
  return raw & TLevelStore::kLevelMask;
}
inline bool IncludedOf(std::uint16_t raw) {
  return TenthsOf(raw) != TLevelStore::kNoValue && (raw & TLevelStore::kIncludedBit) != 0;
}

// Energy sums over positions, the included ones and every one.
struct TPositionSums {
  double included = 0;
  int includedCount = 0;
  double all = 0;
  int allCount = 0;
};

TPositionSums SumOverPositions(const TData& data, int b, int s) {
  TPositionSums sums;
  const TLevelStore& store = data.Store();
  if (!store.Contains(0, b, s)) return sums;
  const TLevelStore::TEnergies& energies = TLevelStore::Energies();
  const int first = store.CellIndex(0, b, s);
  auto add = [&](int p) {
    const std::uint16_t raw = store.Cell(first + p);
    const double energy = energies[TenthsOf(raw)];
    sums.all += energy;
    ++sums.allCount;
    if (IncludedOf(raw)) {
      sums.included += energy;
      ++sums.includedCount;
    }
  };
  if (data.IsSingleChannelBackground()) {
    add(data.NumSingleChannel());
    return sums;
  }
  for (int p = 0; p < store.ChannelCount(); ++p) add(p);
  // A position listed again adds its energy once more for every listing.
  for (int p : data.CountedTwicePositions()) {
    if (p >= 0 && p < store.ChannelCount()) add(p);
  }
  return sums;
}

bool AnySampleMeasured(const TData& data, int p, int b) {
  const bool total = b == -1 && data.BandType() > btLevelA;
  for (int s = 0; s < data.SampleCount(); ++s) {
    if (!total && data.IsMeasured(p, b, s)) return true;
    for (int band = 0; total && band < data.BandCount(); ++band) {
      if (data.IsMeasured(p, band, s)) return true;
    }
  }
  return false;
}

double LevelOfSum(double energySum) {
  if (!(energySum > 0)) return kNoLevel;
  return std::max(10 * std::log10(energySum), 0.0);
}

}  // namespace

double Energy(double level) {
  return std::pow(10.0, level / 10);
}

double LevelOfMean(double energySum, int count) {
  if (count <= 0) return kNoLevel;
  return LevelOfSum(energySum / count);
}

TSampleSums SumOverSamples(const TData& data, int p, int b) {
  TSampleSums sums;
  const TLevelStore& store = data.Store();
  if (!store.Contains(p, b, 0)) return sums;
  // The store keeps these sums with every write: no pass over the samples.
  const TLevelStore::TSampleSums kept = store.SampleSums(p, b);
  sums.energy = TLevelStore::EnergyOf(kept.energy);
  sums.count = kept.count;
  sums.allEnergy = TLevelStore::EnergyOf(kept.allEnergy);
  sums.allCount = store.SampleCount();
  sums.tenths = kept.tenths;
  sums.squares = kept.squares;
  return sums;
}

double MeanOf(const TSampleSums& sums) {
  return LevelOfMean(sums.energy, sums.count);
}

double AllMeanOf(const TSampleSums& sums) {
  const double all = LevelOfMean(sums.allEnergy, sums.allCount);
  // Every sample at 0.0 dB: the position holds nothing at all.
  return all <= 0 ? kNoLevel : all;
}

double StdDevOf(const TSampleSums& sums, int meanTenths) {
  if (sums.count <= 1) return kNoLevel;
  // Σ(L - m)² from the sums, exact in tenths.
  const long long m = meanTenths;
  const long long squares = sums.squares - 2 * m * sums.tenths + sums.count * m * m;
  return std::sqrt(static_cast<double>(squares) / 100 / (sums.count - 1));
}

double MeanOverSamples(const TData& data, int p, int b) {
  return MeanOf(SumOverSamples(data, p, b));
}

double MeanOverSamplesAll(const TData& data, int p, int b, double& all) {
  const TSampleSums sums = SumOverSamples(data, p, b);
  all = AllMeanOf(sums);
  return MeanOf(sums);
}

double StdDevOverSamples(const TData& data, int p, int b) {
  const int mean = static_cast<int>(std::lround(data.GetLevel(p, b, -1) * 10));
  return StdDevOf(SumOverSamples(data, p, b), mean);
}

double MeanOverPositions(const TData& data, int b, int s) {
  const TPositionSums sums = SumOverPositions(data, b, s);
  return LevelOfMean(sums.included, sums.includedCount);
}

double MeanOverPositionsAll(const TData& data, int b, int s, double& all) {
  const TPositionSums sums = SumOverPositions(data, b, s);
  all = LevelOfMean(sums.all, sums.allCount);
  return LevelOfMean(sums.included, sums.includedCount);
}

double BandSum(const TData& data, int p, int s) {
  double measured;
  return BandSumMeasured(data, p, s, measured);
}

double BandSumMeasured(const TData& data, int p, int s, double& measured) {
  const TLevelStore& store = data.Store();
  double included = 0, measuredSum = 0;
  if (store.Contains(p, 0, s)) {
    const TLevelStore::TEnergies& energies = TLevelStore::Energies();
    const int stride = store.ChannelCount() + 1;
    int n = store.CellIndex(p, 0, s);
    // Every band update sums the bands, so the measured flags are read in
    // place of IsMeasured: those of a position cell's bands lie a position
    // count apart (element ch + channels·(band + bands·sample)).
    const TFlagArray& flags = data.MeasuredFlags();
    const bool positionCell = p >= 0 && s >= 0 && data.BandType() != btLevelA;
    const int flagStride = data.ChannelCount();
    int flag = p + flagStride * data.BandCount() * s;
    for (int b = 0; b < store.BandCount(); ++b, n += stride, flag += flagStride) {
      const std::uint16_t raw = store.Cell(n);
      const double energy = energies[TenthsOf(raw)];
      if (IncludedOf(raw)) included += energy;
      if (positionCell && TenthsOf(raw) > 0 && flags.Get(flag)) measuredSum += energy;
    }
  }
  measured = LevelOfSum(measuredSum);
  return LevelOfSum(included);
}

double BandSumOfMeans(const TData& data) {
  const TLevelStore& store = data.Store();
  double sum = 0;
  if (store.Contains(-1, 0, -1)) {
    const TLevelStore::TEnergies& energies = TLevelStore::Energies();
    const int stride = store.ChannelCount() + 1;
    int n = store.CellIndex(-1, 0, -1);
    for (int b = 0; b < store.BandCount(); ++b, n += stride) {
      const std::uint16_t raw = store.Cell(n);
      if (IncludedOf(raw) && TenthsOf(raw) > 0) sum += energies[TenthsOf(raw)];
    }
  }
  return LevelOfSum(sum);
}

bool IsNoLevel(double value) {
  // Whatever PutLevel stores as "no value": 204.7 and above, or not a number.
  return !(RoundHalfEven(std::min(value, kNoLevel) * 10) < TLevelStore::kNoValue);
}

void PutStatistic(TData& data, int p, int b, double value, int s) {
  if (!IsNoLevel(value)) {
    data.PutLevel(p, b, value, s);
    return;
  }
  // PutLevel keeps a no-value cell included: nobody may be told of the cell
  // before its flag is cleared.
  const bool armed = data.CloseNotify();
  data.SetCloseNotify(false);
  data.PutLevel(p, b, value, s);
  data.SetCloseNotify(armed);
  data.SetIncluded(p, b, false, s);
}

void PutCycleMean(const TData& cycle, TData& series, int p, int b, int slot) {
  if (!AnySampleMeasured(cycle, p, b)) {
    PutStatistic(series, p, b, kNoLevel, slot);
    return;
  }
  series.PutLevel(p, b, cycle.GetLevel(p, b, -1), slot);
  if (!cycle.IsIncluded(p, b, -1)) series.SetIncluded(p, b, false, slot);
}

void PutGrandTotal(TData& data) {
  const bool includedMeans = data.Kind() == kindObject && data.Standard() == ts60076_2017;
  data.PutLevel(-1, -1, includedMeans ? BandSum(data, -1, -1) : BandSumOfMeans(data), -1);
}

}  // namespace phonix
