/*
 * Produces one made-up level per call: the first call, or a pressed Random, draws a fresh value,
 * and later calls step 0.1 dB up or down from it until a bound turns the walk.
 */
#include "measure/simulated_levels.h"

#include <cmath>

#include "core/bands.h"
#include "core/tdata.h"

namespace phonix {

TSimulatedLevels::TSimulatedLevels(const TData& element, bool background, TRandom random)
    : random_(std::move(random)), analyser_(element.BandType() > 0) {
  if (analyser_ && element.BandCount() > 0) {
    // In tenths of a dB: for 21 bands 10 × log10(1/21) is -13.2 dB, so share_ is -132.
    share_ = static_cast<int>(std::lround(10 * std::log10(1.0 / element.BandCount()) * 10));
    span_ += share_;
    lower_ += share_;
    upper_ += share_;
    level_ += share_ / 10.0;
  }
  if (background) offset_ = -50;
}

double TSimulatedLevels::Next(bool randomPressed, int bandIndex) {
  if (first_ || randomPressed) {
    first_ = false;
    level_ = (random_(span_ + offset_) + lower_) / 10.0;
    if (randomPressed && analyser_) return level_ + BandAWeighting(bandIndex);
    return level_;
  }
  // Rounding to tenths removes the binary error that repeated 0.1 steps add, so the bounds are met
  // exactly.
  const long tenths = std::lround(level_ * 10);
  if (up_ && tenths >= upper_ + offset_) up_ = false;
  if (!up_ && tenths <= lower_ + offset_) up_ = true;
  level_ += up_ ? 0.1 : -0.1;
  return level_;
}

}  // namespace phonix
