/*
 * Converts between zero-terminated byte blocks and lists of strings; splitting what was joined
 * gives the same lines back, except for empty ones at the end.
 */
#include "devices/bus/text_lines.h"

#include <algorithm>

namespace phonix {

std::vector<std::string> SplitTextLines(std::span<const uint8_t> bytes) {
  std::vector<std::string> lines;
  auto start = bytes.begin();
  while (start != bytes.end()) {
    const auto zero = std::find(start, bytes.end(), uint8_t{0});
    lines.emplace_back(start, zero);
    // The zero is skipped, so "A",0,0,"B" gives "A", "" and "B": an empty line between texts keeps
    // its place.
    start = zero == bytes.end() ? zero : zero + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string InfoText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

std::vector<uint8_t> JoinTextLines(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(0);
  }
  return bytes;
}

}  // namespace phonix
