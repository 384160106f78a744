/*
 * Formats levels by rounding them to a whole number of decimal units and then placing the comma by
 * string operations, so no floating-point printing or locale is involved.
 */
#include "measure/db_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace phonix {

std::string FormatScaled(std::int64_t units, int decimals) {
  const std::string digits = std::to_string(std::llabs(units));
  const std::size_t places = static_cast<std::size_t>(std::max(decimals, 0));
  const std::size_t whole = digits.size() > places ? digits.size() - places : 0;
  std::string text = units < 0 ? "-" : "";
  text.append(whole == 0 ? std::string_view("0") : std::string_view(digits).substr(0, whole));
  if (places == 0) return text;
  text.push_back(',');
  // Restores the zeros between comma and digits: 5 units with 2 decimals give "0,05".
  text.append(places - (digits.size() - whole), '0');
  text.append(std::string_view(digits).substr(whole));
  return text;
}

std::string FormatFixed(double value, int decimals) {
  // Rounding to an integer first drops the sign of a vanishing value: -0.04 with 1 decimal gives
  // "0,0".
  const double scaled = std::round(value * std::pow(10.0, decimals));
  return FormatScaled(static_cast<std::int64_t>(scaled), decimals);
}

std::string FormatDb(double value, int decimals) {
  return FormatFixed(value, decimals) + "dB";
}

}  // namespace phonix
