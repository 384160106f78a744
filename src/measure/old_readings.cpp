/*
 * Tracks, with one flag per position, which old readings an element still holds while a run
 * replaces them. Hold sets the flags and may clear the element's range, Take and TakeRest clear
 * flags as positions are handed out, and Release looks at what is left. Release must therefore
 * come before another Hold, which overwrites both the flags and the saved range.
 */
#include "measure/old_readings.h"

#include <algorithm>

#include "core/level_range.h"
#include "core/tdata.h"

namespace phonix {
namespace {

bool HoldsReadings(const TData& element, int position) {
  // The scan starts at band -1, so an element without bands is still looked at.
  for (int band = -1; band < element.BandCount(); ++band) {
    for (int sample = 0; sample < element.SampleCount(); ++sample) {
      if (element.IsMeasured(position, band, sample)) return true;
    }
  }
  return false;
}

}  // namespace

void TOldReadings::Hold(TData& element, int first, int last) {
  held_.assign(static_cast<std::size_t>(std::max(element.ChannelCount(), 0)), false);
  for (int p = std::max(first, 0); p <= last && p < element.ChannelCount(); ++p) {
    held_[static_cast<std::size_t>(p)] = HoldsReadings(element, p);
  }
  // As erasing every position would.
  rangeSetAside_ = first <= 0 && last >= element.ChannelCount() - 1;
  // After a partial run's Hold the element's range stays as it is and Release leaves it alone.
  if (!rangeSetAside_) return;
  rangeLow_ = element.RangeLow();
  rangeHigh_ = element.RangeHigh();
  element.SetRangeLow(kRangeNone);
  element.SetRangeHigh(kRangeNone);
}

bool TOldReadings::Take(int position) {
  if (position < 0 || position >= static_cast<int>(held_.size())) return false;
  std::vector<bool>::reference held = held_[static_cast<std::size_t>(position)];
  if (!held) return false;
  held = false;
  return true;
}

std::vector<int> TOldReadings::TakeRest() {
  std::vector<int> rest;
  for (int p = 0; p < static_cast<int>(held_.size()); ++p) {
    if (Take(p)) rest.push_back(p);
  }
  return rest;
}

void TOldReadings::Release(TData& element) {
  const bool anyHeld = std::find(held_.begin(), held_.end(), true) != held_.end();
  // With no flag left, the range built up during the run stands alone.
  if (rangeSetAside_ && anyHeld) {
    element.SetRangeLow(WidenRangeLow(element.RangeLow(), rangeLow_));
    element.SetRangeHigh(WidenRangeHigh(element.RangeHigh(), rangeHigh_));
  }
  held_.clear();
  rangeSetAside_ = false;
}

}  // namespace phonix
