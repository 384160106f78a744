#pragma once
// The list of positions counted again in the position means, as typed by the
// user ("1, 5") and as 0-based positions.

#include <string>
#include <string_view>
#include <vector>

namespace phonix {

// Keeps the numbers within 1..channelCount (leading zeros dropped) joined by ", ".
std::string NormaliseCountedTwice(std::string_view text, int channelCount);
// 0-based positions of the numbers within 1..channelCount, in order; repeats kept.
std::vector<int> ParseCountedTwice(std::string_view text, int channelCount);

}  // namespace phonix
