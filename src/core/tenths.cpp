/*
 * ToTenths screens out NaN and out-of-range values before rounding, so the final cast cannot
 * overflow.
 */
#include "core/tenths.h"

#include <cmath>

namespace phonix {

double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  // A negative odd floor leaves a remainder of -1, not 0, so -2.5 (floor -3) gives -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int32_t ToTenths(double value) {
  if (std::isnan(value)) return kTenthsUnset;
  const double scaled = value * 10;
  if (scaled <= kTenthsUnset) return kTenthsUnset;
  if (scaled >= kTenthsInvalid) return kTenthsInvalid;
  return static_cast<std::int32_t>(RoundHalfEven(scaled));
}

}  // namespace phonix
