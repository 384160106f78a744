/*
 * Orders version texts by reducing each to two digit strings, major and minor, and comparing these
 * as numbers; the minors are consulted only when the majors tie. Working on strings keeps long
 * digit runs from overflowing. The header check is separate and does not go through Split.
 */
#include "files/version_compare.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace phonix {

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

struct TVersionParts {
  std::string major;
  std::string minor;
};

// "ver. 4.15" gives major "4" and minor "15". Later points are skipped, so "1.2.3" gives "1" and
// "23".
TVersionParts Split(std::string_view text) {
  const auto first = std::find_if(text.begin(), text.end(), IsDigit);
  const auto last = std::find_if(text.rbegin(), text.rend(), IsDigit).base();
  TVersionParts parts;
  bool point = false;
  // Without a digit, first is the end and last the beginning; the < test then skips the loop,
  // where != would run past the text.
  for (auto it = first; it < last; ++it) {
    if (IsDigit(*it)) {
      (point ? parts.minor : parts.major) += *it;
    } else if (*it == '.') {
      point = true;
    }
  }
  if (parts.major.empty()) parts.major.assign(1, '0');
  if (parts.minor.empty()) parts.minor.assign(1, '0');
  return parts;
}

// Digit strings of any length compared as numbers, without overflow.
int CompareNumbers(std::string left, std::string right) {
  const auto strip = [](std::string& s) {
    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
  };
  strip(left);
  strip(right);
  // With leading zeros gone, the longer string is the larger number, and equal lengths order
  // alphabetically as they do numerically.
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  return left.compare(right) < 0 ? -1 : (left == right ? 0 : 1);
}

}  // namespace

int CompareVersions(std::string_view left, std::string_view right) {
  TVersionParts a = Split(left);
  TVersionParts b = Split(right);
  if (const int major = CompareNumbers(a.major, b.major); major != 0) return major;
  const std::size_t width = std::max(a.minor.size(), b.minor.size());
  a.minor.resize(width, '0');
  b.minor.resize(width, '0');
  return CompareNumbers(a.minor, b.minor);
}

// Padding makes the text comparison numeric: "10" against "04" is refused, while unpadded "10"
// would sort before "4". An empty major becomes "0" and is accepted.
bool HeaderMajorAccepted(std::string_view major) {
  std::string newest = std::to_string(kNewestMajor);
  std::string given(major);
  const std::size_t width = std::max(newest.size(), given.size());
  newest.insert(0, width - newest.size(), '0');
  given.insert(0, width - given.size(), '0');
  return given <= newest;
}

}  // namespace phonix
