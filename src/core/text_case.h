#pragma once
// Comparing names as the user sees them: letter case ignored, Polish letters
// included (UTF-8).

#include <string_view>

namespace phonix {

// Equal when the texts differ at most in the case of Latin letters (ASCII,
// Latin-1 and Latin Extended-A, which hold every Polish letter).
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

}  // namespace phonix
