#include "core/level_store.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace phonix {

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
}

void TLevelStore::AppendSample() {
  const int first = CellIndex(-1, -1, sampleCount_);
  ++sampleCount_;
  bytes_.resize(BytesFor(channelCount_, bandCount_, sampleCount_), 0);
  // The first new cell may share a byte with the last old one.
  for (int n = first, end = first + CellsPerSample(); n < end; ++n) SetCell(n, 0);
}

void TLevelStore::ShrinkSamples(int sampleCount) {
  if (sampleCount < 0 || sampleCount >= sampleCount_) return;
  sampleCount_ = sampleCount;
  const int cells = CellIndex(-1, -1, sampleCount_);
  bytes_.resize(BytesFor(channelCount_, bandCount_, sampleCount_));
  // An odd number of cells leaves half of the last byte unused: keep it zero.
  if (cells % 2 == 1 && !bytes_.empty()) bytes_.back() &= 0x0F;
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
}

}  // namespace phonix
