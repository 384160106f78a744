#pragma once
// Numbers and dates as the program writes them: Polish decimal comma, units
// glued on ("94,0dB"), dates day first. One place for the measurement pages,
// the settings pages and the report.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace phonix {

// value with the given number of decimals, halves rounded away from zero;
// NaN and the infinities are "NAN", "INF" and "-INF".
std::string FormatFixed(double value, int decimals);
// The same followed by "dB".
std::string FormatDb(double value, int decimals);
// A count of units of 10^-decimals dB ("943" with 1 decimal gives "94,3"), exact.
std::string FormatScaled(std::int64_t units, int decimals);

// Scientific notation with `digits` significant digits: "1,235E+003".
std::string FormatScientific(double value, int digits);
// The same for the 80-bit reals, whose 19 digits a double cannot hold.
std::string FormatScientificExtended(long double value, int digits);
// F1: one decimal, four significant digits; 1000 or more in magnitude turns
// scientific. "93,4", "-0,5".
std::string FormatF1(double value);
// G: the shortest general form, up to 15 significant digits, no trailing zeros.
std::string FormatG(double value);
// Sn: n significant digits. Zero is "0,00"; 10000 or more is scientific with n
// digits, below 0.00001 or negative scientific with n + 1; otherwise fixed with
// max(0, n - 1 - t) decimals, t the truncated decimal logarithm.
std::string FormatS(double value, int digits);
// The number a decimal text holds, with ',' or '.' as the separator: the
// whole text must be an optional minus, digits and an optional exponent
// ("94,5", "-3", "1e3"); no blanks, no plus, nothing else. None for any other
// text and for what no finite double holds. Each caller first cleans what a
// person typed as its field allows.
std::optional<double> ParseDecimal(std::string_view text);
// D: the short date, "15.12.2026".
std::string FormatDate(TDayCount when);
// DT: date and time, "15.12.2026 13:05:09"; the time is left out at midnight.
std::string FormatDateTime(TDayCount when);

}  // namespace phonix
