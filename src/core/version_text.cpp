/*
 * Parses the leading integer of a version text, falling back to 1.
 */
#include "core/version_text.h"

#include <charconv>

namespace phonix {

int VersionMajor(std::string_view version) {
  std::string_view major = version.substr(0, version.find('.'));
  while (!major.empty() && major.front() == ' ') major.remove_prefix(1);
  while (!major.empty() && major.back() == ' ') major.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
  // Parsing stops at the first non-digit, so the end check makes "4a.2" give 1, not 4.
  if (major.empty() || error != std::errc() || end != major.data() + major.size()) return 1;
  return value;
}

}  // namespace phonix
