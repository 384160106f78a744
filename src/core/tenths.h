#pragma once
// Scalars and correction cells are held as signed 32-bit tenths of their unit.

#include <cstdint>

namespace phonix {

constexpr std::int32_t kTenthsUnset = INT32_MIN;     // no value
constexpr std::int32_t kTenthsInvalid = INT32_MAX;   // e.g. K1 with the object below background
constexpr double kUnsetValue = kTenthsUnset / 10.0;  // -214748364.8

// value × 10 clamped to the int32 range and rounded half to even; NaN is unset.
// So -2147483648.0 gives the unset marker and 2147483647.0 the invalid one.
std::int32_t ToTenths(double value);
constexpr double FromTenths(std::int32_t tenths) {
  return tenths / 10.0;
}
constexpr bool IsTenthsSet(std::int32_t tenths) {
  return tenths != kTenthsUnset && tenths != kTenthsInvalid;
}

// Nearest integer, halves to even (the rounding of stored levels and values).
double RoundHalfEven(double value);

}  // namespace phonix
