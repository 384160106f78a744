#pragma once
// Version texts of objects and files, e.g. "4.2".

#include <string_view>

namespace phonix {

// The integer before the first "." (spaces trimmed); 1 when empty or not a number.
int VersionMajor(std::string_view version);

}  // namespace phonix
