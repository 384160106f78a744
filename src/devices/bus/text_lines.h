#pragma once
// Zero-terminated text lines as the maker's instruments send them in their
// identification replies.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace phonix {

// Lines separated by zero bytes; empty lines after the last text are dropped.
std::vector<std::string> SplitTextLines(std::span<const uint8_t> bytes);

// The lines as one text, joined by "\r\n" as the program shows them.
std::string InfoText(const std::vector<std::string>& lines);

// Each line followed by a zero byte.
std::vector<uint8_t> JoinTextLines(const std::vector<std::string>& lines);

}  // namespace phonix
