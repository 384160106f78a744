#include "core/level_store.h"

#include <algorithm>

namespace phonix {

std::size_t TLevelStore::BytesFor(int channelCount, int bandCount, int sampleCount) {
  const std::size_t cells = static_cast<std::size_t>(std::max(channelCount + 1, 0)) *
                            std::max(bandCount + 1, 0) * std::max(sampleCount + 2, 0);
  return (cells * 3 + 1) / 2;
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
