/*
 * Picks the runs of digits out of a typed list and passes on those within 1..channelCount; one
 * shared scan feeds both the text form and the 0-based form, so the two agree on which numbers
 * count.
 */
#include "core/counted_twice.h"

namespace phonix {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Calls take(number) for every run of digits that names a position.
template <typename Take>
void ForEachPosition(std::string_view text, int channelCount, Take take) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!IsDigit(text[pos])) {
      ++pos;
      continue;
    }
    long long number = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
      // Once number exceeds channelCount it stops growing, so a run of any length cannot overflow:
      // with 12 channels "1234" stops at 123 and is dropped.
      if (number <= channelCount) number = number * 10 + (text[pos] - '0');
    }
    if (number >= 1 && number <= channelCount) take(static_cast<int>(number));
  }
}

}  // namespace

std::string NormaliseCountedTwice(std::string_view text, int channelCount) {
  std::string out;
  ForEachPosition(text, channelCount, [&out](int number) {
    if (!out.empty()) out += ", ";
    out += std::to_string(number);
  });
  return out;
}

std::vector<int> ParseCountedTwice(std::string_view text, int channelCount) {
  std::vector<int> positions;
  ForEachPosition(text, channelCount,
                  [&positions](int number) { positions.push_back(number - 1); });
  return positions;
}

}  // namespace phonix
