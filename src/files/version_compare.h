#pragma once
// Ordering of version texts ("3.1", "4.2", "ver. 4.15") and the acceptance
// rule of file headers.

#include <string_view>

namespace phonix {

// Keeps the digits and one point (leading and trailing non-digits dropped; no
// point means ".0"; empty means "0.0"). Majors compare as integers, minors as
// integers after right-padding the shorter with zeros: 3.1 == 3.10 < 4.15 < 4.2.
// Negative, zero or positive like strcmp.
int CompareVersions(std::string_view left, std::string_view right);

// The major number of a header version, compared with 4 as digit strings with
// the shorter left-padded by zeros: files above 4 are of a newer program.
bool HeaderMajorAccepted(std::string_view major);

// The newest major number this program reads.
constexpr int kNewestMajor = 4;

}  // namespace phonix
