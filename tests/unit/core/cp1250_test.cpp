#include "core/cp1250.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

TEST(Cp1250, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1250ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1250(utf8), all);
  // Distinct bytes must give distinct characters, or the round trip would be luck.
  EXPECT_EQ(Cp1250ToUtf8(std::string(1, '\x81')), "\xC2\x81");
  EXPECT_NE(Cp1250ToUtf8("\x81"), Cp1250ToUtf8("\x83"));
}

TEST(Cp1250, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* cp1250;
  } cases[] = {
      {"ą", "\xB9"},
      {"Ł", "\xA3"},
      {"ś", "\x9C"},
      {"ź", "\x9F"},
      {"\u00A0", "\xA0"},
      {"€", "\x80"},
      {"Ś", "\x8C"},
      {"ż", "\xBF"},
      {"ó", "\xF3"},
      {"Ź", "\x8F"},
      {"Zażółć gęślą jaźń", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << c.utf8;
    EXPECT_EQ(Cp1250ToUtf8(c.cp1250), c.utf8) << c.utf8;
  }
}

TEST(Cp1250, WhatHasNoByteBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToCp1250("ñ"), "?");                 // Latin-1, not in cp1250
  EXPECT_EQ(Utf8ToCp1250("a日b"), "a?b");            // three bytes
  EXPECT_EQ(Utf8ToCp1250("\xF0\x9F\x98\x80"), "?");  // four bytes
  EXPECT_EQ(Utf8ToCp1250("\xC2\x80"), "?");          // C1 control cp1250 does not leave free
  // Malformed input: a cut sequence, a stray continuation, an overlong form.
  EXPECT_EQ(Utf8ToCp1250("x\xC4"), "x?");
  EXPECT_EQ(Utf8ToCp1250("\x85z"), "?z");
  EXPECT_EQ(Utf8ToCp1250("\xC0\xAF"), "??");
}

}  // namespace
}  // namespace phonix
