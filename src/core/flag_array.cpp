/*
 * Keeps one byte per cell together with running counts. Set adjusts the counts while they are
 * current; Load only marks them stale, and the next count asked for, or a Resize, rebuilds them
 * through Recount.
 */
#include "core/flag_array.h"

#include <algorithm>

namespace phonix {

void TFlagArray::Resize(int length, int positions) {
  bytes_.resize(std::clamp(length, 0, kMaxLength), 0);
  positions_ = std::max(positions, 1);
  // Nothing set stays nothing set: an object being loaded or set up skips the scan.
  if (!stale_ && count_ == 0) {
    perPosition_.assign(positions_, 0);
    return;
  }
  // A new position count regroups the elements: element 5 belongs to position 1 of 4 but to
  // position 2 of 3.
  Recount();
}

void TFlagArray::Clear() {
  std::fill(bytes_.begin(), bytes_.end(), 0);
  perPosition_.assign(positions_, 0);
  count_ = 0;
  stale_ = false;
}

void TFlagArray::ClearPosition(int position) {
  if (position < 0 || position >= positions_) return;
  for (int i = position; i < Length(); i += positions_) Set(i, false);
}

void TFlagArray::Set(int index, bool value) {
  // Writing the value already held ends here, so a repeated call cannot shift the counts.
  if (index < 0 || index >= Length() || (bytes_[index] != 0) == value) return;
  bytes_[index] = value ? 1 : 0;
  // The byte is enough while stale, since the pending Recount reads it.
  if (stale_) return;
  const int delta = value ? 1 : -1;
  count_ += delta;
  perPosition_[index % positions_] += delta;
}

int TFlagArray::CountAt(int position) const {
  if (position < 0 || position >= positions_) return 0;
  if (stale_) Recount();
  return perPosition_[position];
}

void TFlagArray::Load(std::vector<std::uint8_t> bytes, int positions) {
  bytes_ = std::move(bytes);
  if (Length() > kMaxLength) bytes_.resize(kMaxLength);
  positions_ = std::max(positions, 1);
  stale_ = true;
}

void TFlagArray::Recount() const {
  perPosition_.assign(positions_, 0);
  count_ = 0;
  for (int i = 0; i < Length(); ++i) {
    if (bytes_[i] == 0) continue;
    ++count_;
    ++perPosition_[i % positions_];
  }
  stale_ = false;
}

}  // namespace phonix
