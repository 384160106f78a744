#pragma once
// RangeLow/RangeHigh of an element taking in those of another; "none" counts
// as nothing.

#include <algorithm>
#include <cstdint>

#include "core/tdata.h"

namespace phonix {

inline std::int16_t WidenRangeLow(std::int16_t current, std::int16_t other) {
  if (current == kRangeNone) return other;
  return other == kRangeNone ? current : std::min(current, other);
}

inline std::int16_t WidenRangeHigh(std::int16_t current, std::int16_t other) {
  if (current == kRangeNone) return other;
  return other == kRangeNone ? current : std::max(current, other);
}

// Widens the range of `into` by that of `from`.
inline void WidenRange(TData& into, const TData& from) {
  into.SetRangeLow(WidenRangeLow(into.RangeLow(), from.RangeLow()));
  into.SetRangeHigh(WidenRangeHigh(into.RangeHigh(), from.RangeHigh()));
}

}  // namespace phonix
