#include "core/flag_array.h"

#include <algorithm>

namespace phonix {

void TFlagArray::Resize(int length, int positions) {
  bytes_.resize(std::clamp(length, 0, kMaxLength), 0);
  // Nothing set stays nothing set: an object being loaded or set up skips the scan.
  if (count_ == 0) {
    perPosition_.assign(std::max(positions, 1), 0);
    return;
  }
  Recount(positions);
}

void TFlagArray::Clear() {
  std::fill(bytes_.begin(), bytes_.end(), 0);
  std::fill(perPosition_.begin(), perPosition_.end(), 0);
  count_ = 0;
}

void TFlagArray::ClearPosition(int position) {
  const int stride = static_cast<int>(perPosition_.size());
  if (position < 0 || position >= stride) return;
  for (int i = position; i < Length(); i += stride) Set(i, false);
}

void TFlagArray::Set(int index, bool value) {
  if (index < 0 || index >= Length() || (bytes_[index] != 0) == value) return;
  bytes_[index] = value ? 1 : 0;
  const int delta = value ? 1 : -1;
  count_ += delta;
  perPosition_[index % perPosition_.size()] += delta;
}

int TFlagArray::CountAt(int position) const {
  if (position < 0 || position >= static_cast<int>(perPosition_.size())) return 0;
  return perPosition_[position];
}

void TFlagArray::Load(std::vector<std::uint8_t> bytes, int positions) {
  bytes_ = std::move(bytes);
  if (Length() > kMaxLength) bytes_.resize(kMaxLength);
  Recount(positions);
}

void TFlagArray::Recount(int positions) {
  perPosition_.assign(std::max(positions, 1), 0);
  count_ = 0;
  for (int i = 0; i < Length(); ++i) {
    if (bytes_[i] == 0) continue;
    ++count_;
    ++perPosition_[i % perPosition_.size()];
  }
}

}  // namespace phonix
