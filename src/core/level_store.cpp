#include "core/level_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace phonix {

namespace {

using TEnergySum = TLevelStore::TEnergySum;

// The energies of the stored levels in fixed point.
const std::array<TEnergySum, TLevelStore::kNoValue + 1>& FixedEnergies() {
  static const auto table = [] {
    std::array<TEnergySum, TLevelStore::kNoValue + 1> fixed{};
    const TLevelStore::TEnergies& energies = TLevelStore::Energies();
    for (std::size_t t = 0; t < fixed.size(); ++t) {
      fixed[t] =
          static_cast<TEnergySum>(std::round(std::ldexp(energies[t], TLevelStore::kEnergyBits)));
    }
    return fixed;
  }();
  return table;
}

// A raw cell's part in the sums of its (ch, band): `sign` 1 adds it, -1 takes
// it away. Unsigned sums wrap, so taking away is exact as well.
void Account(TLevelStore::TSampleSums& sums, std::uint16_t raw, int sign) {
  const int tenths = raw & TLevelStore::kLevelMask;
  const auto& fixed = FixedEnergies();
  const TEnergySum energy = fixed[tenths];
  const TEnergySum above = energy - fixed[0];
  const bool included = tenths != TLevelStore::kNoValue && (raw & TLevelStore::kIncludedBit) != 0;
  // -1 wraps to the unsigned value that takes away exactly.
  const auto times = static_cast<TEnergySum>(static_cast<long long>(sign));
  sums.allEnergy += times * above;
  if (!included) return;
  sums.energy += times * energy;
  sums.count += sign;
  sums.tenths += sign * tenths;
  sums.squares += sign * tenths * tenths;
}

}  // namespace

const TLevelStore::TEnergies& TLevelStore::Energies() {
  static const TEnergies table = [] {
    TEnergies energies{};
    for (std::size_t t = 0; t < energies.size(); ++t) {
      energies[t] = std::pow(10.0, static_cast<double>(t) / 100.0);
    }
    return energies;
  }();
  return table;
}

double TLevelStore::EnergyOf(TEnergySum sum) {
  constexpr double kUnit = 1.0 / static_cast<double>(std::uint64_t{1} << kEnergyBits);
  return static_cast<double>(sum) * kUnit;
}

std::size_t TLevelStore::BytesFor(int channelCount, int bandCount, int sampleCount) {
  // Counts read from a damaged file may be anything: widened before the
  // arithmetic, and a size beyond any store saturates instead of wrapping
  // round to a small one that would pass the size checks.
  const auto factor = [](int count, int extra) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(std::int64_t{count} + extra, 0));
  };
  const std::uint64_t area = factor(channelCount, 1) * factor(bandCount, 1);
  const std::uint64_t samples = factor(sampleCount, 2);
  constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
  if (area > kLimit || samples > kLimit || area * samples > kLimit)
    return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>((area * samples * 3 + 1) / 2);
}

void TLevelStore::Reset(int channelCount, int bandCount) {
  channelCount_ = channelCount;
  bandCount_ = bandCount;
  sampleCount_ = 0;
  bytes_.assign(BytesFor(channelCount, bandCount, 0), 0);
  sums_.assign(static_cast<std::size_t>(CellsPerSample()), TSampleSums{});
  sumsStale_ = false;
}

void TLevelStore::AppendSample() {
  const int first = CellIndex(-1, -1, sampleCount_);
  ++sampleCount_;
  // The new cells are zeroed bytes, but for what a file left beyond its
  // samples and for the first one, which may share a byte with the last old.
  bytes_.resize(std::min(bytes_.size(), BytesFor(channelCount_, bandCount_, sampleCount_ - 1)));
  bytes_.resize(BytesFor(channelCount_, bandCount_, sampleCount_), 0);
  WriteCell(first, 0);
  // The new cells are 0.0 dB and not included: they change no kept sum.
}

void TLevelStore::ShrinkSamples(int sampleCount) {
  if (sampleCount < 0 || sampleCount >= sampleCount_) return;
  sampleCount_ = sampleCount;
  const int cells = CellIndex(-1, -1, sampleCount_);
  bytes_.resize(BytesFor(channelCount_, bandCount_, sampleCount_));
  // An odd number of cells leaves half of the last byte unused: keep it zero.
  if (cells % 2 == 1 && !bytes_.empty()) bytes_.back() &= 0x0F;
  sumsStale_ = true;
}

void TLevelStore::ZeroPosition(int ch) {
  for (int sample = -2; sample < sampleCount_; ++sample) {
    for (int band = -1; band < bandCount_; ++band) SetCell(CellIndex(ch, band, sample), 0);
  }
}

void TLevelStore::Load(std::vector<std::uint8_t> bytes, int channelCount, int bandCount,
                       int sampleCount) {
  bytes_ = std::move(bytes);
  channelCount_ = channelCount;
  bandCount_ = bandCount;
  sampleCount_ = sampleCount;
  sumsStale_ = true;
}

void TLevelStore::SetCell(int n, std::uint16_t value) {
  const std::size_t at = static_cast<std::size_t>(n) * 3 / 2;
  if (n < 0 || at + 1 >= bytes_.size()) return;
  value &= 0x0FFF;
  // Cells of the samples count in their (ch, band); the statistics rows do not.
  const int cells = CellsPerSample();
  if (!sumsStale_ && n >= 2 * cells && n < CellIndex(-1, -1, sampleCount_)) {
    TSampleSums& sums = sums_[static_cast<std::size_t>(n % cells)];
    Account(sums, Cell(n), -1);
    Account(sums, value, 1);
  }
  WriteCell(n, value);
}

TLevelStore::TSampleSums TLevelStore::SampleSums(int ch, int band) const {
  if (ch < -1 || ch >= channelCount_ || band < -1 || band >= bandCount_) return {};
  if (sumsStale_) RecountSums();
  TSampleSums sums = sums_[static_cast<std::size_t>((ch + 1) + (channelCount_ + 1) * (band + 1))];
  sums.allEnergy += static_cast<TEnergySum>(sampleCount_) * FixedEnergies()[0];
  return sums;
}

void TLevelStore::RecountSums() const {
  sumsStale_ = false;
  const int cells = CellsPerSample();
  sums_.assign(static_cast<std::size_t>(std::max(cells, 0)), TSampleSums{});
  for (int s = 0; s < sampleCount_; ++s) {
    const int first = CellIndex(-1, -1, s);
    for (int k = 0; k < cells; ++k) Account(sums_[static_cast<std::size_t>(k)], Cell(first + k), 1);
  }
}

}  // namespace phonix
