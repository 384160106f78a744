/*
 * Tries numbered suffixes until a name is free, and filters a typed name in one pass over its
 * bytes.
 */
#include "core/element_name.h"

#include <string_view>

namespace phonix {

std::string FirstFreeName(const std::string& base,
                          const std::function<bool(const std::string&)>& used) {
  std::string name = base;
  // used has to return false for some candidate, or the loop does not end.
  for (int number = 1; used(name); ++number) name = base + " " + std::to_string(number);
  return name;
}

TCleanName CleanObjectName(const std::string& typed) {
  constexpr std::string_view kSeparator = "¦";
  constexpr std::string_view kInvalid = "\"*/:<>?\\|";
  TCleanName clean;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // The separator takes two bytes in UTF-8, so it is matched whole and skipped together.
    if (typed.compare(i, kSeparator.size(), kSeparator) == 0) {
      i += kSeparator.size() - 1;
      continue;
    }
    const auto code = static_cast<unsigned char>(typed[i]);
    if ((code >= 1 && code <= 25) || kInvalid.find(typed[i]) != std::string_view::npos) {
      clean.hadInvalid = true;
      continue;
    }
    clean.name += typed[i];
  }
  return clean;
}

}  // namespace phonix
