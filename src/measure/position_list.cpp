/*
 * Turns typed text into a list of position numbers kept as strings, joins such a list again, and
 * reads single numbers as values.
 */
#include "measure/position_list.h"

namespace phonix {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr int kValueCap = 1000000;

}  // namespace

std::vector<std::string> PositionNumbers(std::string_view text) {
  std::vector<std::string> numbers;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!IsDigit(text[pos])) {
      ++pos;
      continue;
    }
    while (pos < text.size() && text[pos] == '0') ++pos;
    // The zeros are already passed: "007" starts at the 7, while "000" leaves an empty run that is
    // not stored.
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    if (pos > start) numbers.emplace_back(text.substr(start, pos - start));
  }
  return numbers;
}

std::string JoinPositions(const std::vector<std::string>& numbers) {
  std::string out;
  for (const std::string& number : numbers) {
    if (!out.empty()) out += ", ";
    out += number;
  }
  return out;
}

std::string NormalisePositionList(std::string_view text) {
  return JoinPositions(PositionNumbers(text));
}

int PositionValue(const std::string& number) {
  int value = 0;
  for (char c : number) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    // Checked after each digit, so value is at most 999999 before the next multiplication and int
    // cannot overflow.
    if (value >= kValueCap) return kValueCap;
  }
  return value;
}

}  // namespace phonix
