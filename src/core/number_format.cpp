/*
 * Turns numbers and dates into text with a decimal comma, and reads such numbers back. Fixed
 * notation goes through FormatFixed, which rounds to a whole count of decimal units and lets
 * FormatScaled place the comma in integer digits; values too large for that count take a printf
 * route instead. Scientific notation has one path, FormatScientificExtended, and FormatF1 and
 * FormatS choose between the two by magnitude.
 */
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string_view>

namespace phonix {

namespace {

// Keeps the last two digits only: 7 gives "07", 2026 would give "26".
std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// Text of a value that no count of units holds: what a damaged file or a
// failed computation gives must still print, never overflow.
std::string FormatOutOfRange(double value, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const int places = std::max(decimals, 0);
  // The first call only measures, since a large double can have over 300 digits; the second
  // writes, its terminator landing on the string's own.
  const int length = std::snprintf(nullptr, 0, "%.*f", places, value);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", places, value);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

}  // namespace

std::string FormatScaled(std::int64_t units, int decimals) {
  // The magnitude as unsigned: the most negative count has no positive twin.
  const std::uint64_t magnitude =
      units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  const std::string digits = std::to_string(magnitude);
  const std::size_t places = static_cast<std::size_t>(std::max(decimals, 0));
  // Digits before the comma; 0 when the count is below one whole. 5 units with 2 decimals: whole
  // is 0, one zero is padded, giving "0,05".
  const std::size_t whole = digits.size() > places ? digits.size() - places : 0;
  std::string text = units < 0 ? "-" : "";
  text.append(whole == 0 ? std::string_view("0") : std::string_view(digits).substr(0, whole));
  if (places == 0) return text;
  text.push_back(',');
  text.append(places - (digits.size() - whole), '0');
  text.append(std::string_view(digits).substr(whole));
  return text;
}

std::string FormatFixed(double value, int decimals) {
  // 94.25 with 1 decimal becomes 942.5, then 943, hence "94,3". A small negative such as -0.04
  // becomes integer 0 and so prints "0,0" without a minus.
  const double scaled = std::round(value * std::pow(10.0, decimals));
  // 2^63 and beyond (and NaN, which fails every comparison) have no int64.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(scaled > -kLimit && scaled < kLimit)) return FormatOutOfRange(value, decimals);
  return FormatScaled(static_cast<std::int64_t>(scaled), decimals);
}

std::string FormatDb(double value, int decimals) {
  return FormatFixed(value, decimals) + "dB";
}

std::string FormatScientific(double value, int digits) {
  return FormatScientificExtended(value, digits);
}

std::string FormatScientificExtended(long double value, int digits) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.*LE", std::max(digits - 1, 0), value);
  std::string text = buffer;
  std::replace(text.begin(), text.end(), '.', ',');
  // Three exponent digits, as the program has always written them.
  const std::size_t e = text.find('E');
  // e + 2 skips the E and its sign: "1,235E+03" has two exponent digits and gets one zero. NAN and
  // INF contain no E and pass unchanged.
  if (e != std::string::npos && text.size() - e - 2 < 3)
    text.insert(e + 2, 3 - (text.size() - e - 2), '0');
  return text;
}

std::string FormatF1(double value) {
  if (std::fabs(value) >= 1000) return FormatScientific(value, 4);
  return FormatFixed(value, 1);
}

std::string FormatG(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string FormatS(double value, int digits) {
  // Zero, NaN and negatives must all leave before the logarithm, whose result is cast to int;
  // negatives do so through the test against 0.00001.
  if (value == 0) return "0,00";
  if (std::isnan(value)) return FormatOutOfRange(value, digits);
  if (value >= 10000) return FormatScientific(value, digits);
  if (value < 0.00001) return FormatScientific(value, digits + 1);
  // With 3 digits, 123.4 has t = 2 and no decimals, "123"; 0.05 has t = -1 and three decimals,
  // "0,050".
  const int t = static_cast<int>(std::trunc(std::log10(value)));
  return FormatFixed(value, std::max(0, digits - 1 - t));
}

std::optional<double> ParseDecimal(std::string_view text) {
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', '.');
  double value = 0;
  // from_chars, unlike strtod, does not depend on the C locale.
  const char* last = number.data() + number.size();
  const auto [end, error] = std::from_chars(number.data(), last, value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects
  // "94,5dB" or "1,234.5". It also accepts "inf" and "nan", which the finite check turns away.
  if (number.empty() || error != std::errc() || end != last || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string FormatDate(TDayCount when) {
  const TDateParts parts = DecodeDays(when);
  return TwoDigits(parts.day) + "." + TwoDigits(parts.month) + "." + std::to_string(parts.year);
}

std::string FormatDateTime(TDayCount when) {
  const TDateParts parts = DecodeDays(when);
  std::string text = FormatDate(when);
  // Milliseconds are tested though not printed: half a second past midnight still shows
  // "00:00:00".
  if (parts.hour == 0 && parts.minute == 0 && parts.second == 0 && parts.millisecond == 0) {
    return text;
  }
  return text + " " + TwoDigits(parts.hour) + ":" + TwoDigits(parts.minute) + ":" +
         TwoDigits(parts.second);
}

}  // namespace phonix
