#pragma once
// Code page 1250 <-> UTF-8. Texts live in UTF-8 in memory; files carry cp1250.

#include <string>
#include <string_view>

namespace phonix {

// Every byte has a mapping: the five bytes cp1250 leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98) become the C1 controls of the same number, so any byte
// string survives a round trip.
std::string Cp1250ToUtf8(std::string_view text);

// Characters without a cp1250 byte, and malformed UTF-8, become '?'.
std::string Utf8ToCp1250(std::string_view text);

}  // namespace phonix
