#pragma once
// Naming of new objects and patterns and the rules for a name typed by the user.

#include <functional>
#include <string>

namespace phonix {

// base, else base + " 1", base + " 2", ...: the first that `used` refuses.
std::string FirstFreeName(const std::string& base,
                          const std::function<bool(const std::string&)>& used);

// A typed object name without the pattern list's separator "¦" (dropped
// silently) and without the characters a file name cannot hold (codes 1..25,
// '"', '*', '/', ':', '<', '>', '?', '\', '|').
struct TCleanName {
  std::string name;
  bool hadInvalid = false;  // a character of the second kind was dropped
};

TCleanName CleanObjectName(const std::string& typed);

}  // namespace phonix
