#pragma once
// The typed list of microphone positions counted twice: numbers joined by ", ".

#include <string>
#include <string_view>
#include <vector>

namespace phonix {

// The runs of digits of text in order, leading zeros dropped; a run of zeros
// names no position and is left out. Repeats are kept.
std::vector<std::string> PositionNumbers(std::string_view text);
// The numbers joined by ", ".
std::string JoinPositions(const std::vector<std::string>& numbers);
// Every run of other characters between two numbers becomes ", "; separators
// at both ends go: "3;;07,x12" gives "3, 7, 12".
std::string NormalisePositionList(std::string_view text);
// The value of a number from PositionNumbers, saturated far above any position.
int PositionValue(const std::string& number);

}  // namespace phonix
