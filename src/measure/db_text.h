#pragma once
// Levels as the program shows them: Polish decimal comma, unit glued on: "94,0dB".

#include <cstdint>
#include <string>

namespace phonix {

// value with the given number of decimals, halves rounded away from zero.
std::string FormatFixed(double value, int decimals);
// The same followed by "dB".
std::string FormatDb(double value, int decimals);
// A count of units of 10^-decimals dB ("943" with 1 decimal gives "94,3"), exact.
std::string FormatScaled(std::int64_t units, int decimals);

}  // namespace phonix
