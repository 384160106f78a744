// The number and date formats of the report and the pages.
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>

namespace phonix {
namespace {

// The switch to exponent form comes at a thousand: 999.9 stays fixed, while 1234.6 becomes
// 1,235E+003 with three decimals. 94.25 is exact in binary, so it pins a half being rounded away
// from zero. -0.04 rounds to zero and must lose its minus sign.
TEST(NumberFormatTest, OneDecimal) {
  const std::pair<double, const char*> cases[] = {
      {93.4, "93,4"},  {-0.5, "-0,5"},   {0.04, "0,0"},          {-0.04, "0,0"},
      {94.25, "94,3"}, {999.9, "999,9"}, {1234.6, "1,235E+003"}, {-1500, "-1,500E+003"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatF1(value), text) << value;
}

TEST(NumberFormatTest, GeneralAndSignificantDigits) {
  EXPECT_EQ(FormatG(21.5), "21,5");
  EXPECT_EQ(FormatG(1013), "1013");
  EXPECT_EQ(FormatG(203 / 10.0), "20,3");
  EXPECT_EQ(FormatG(-3.25), "-3,25");

  // The digit count is not a strict limit. 1234.5678 at three digits keeps its whole part as 1235,
  // but the five-digit 12345 goes to 1,23E+004. Below one the leading zero takes a place, so 0.5
  // gives 0,50 and 0.05 gets one decimal more. Negative and very small values take the exponent
  // form with three decimals.
  const std::tuple<double, int, const char*> cases[] = {{4, 3, "4,00"},
                                                        {2.5, 3, "2,50"},
                                                        {100.53096, 4, "100,5"},
                                                        {25.132741, 4, "25,13"},
                                                        {3.1415927, 4, "3,142"},
                                                        {150, 3, "150"},
                                                        {1234.5678, 3, "1235"},
                                                        {0.05, 3, "0,050"},
                                                        {0.5, 3, "0,50"},
                                                        {0, 3, "0,00"},
                                                        {12345, 3, "1,23E+004"},
                                                        {-1, 3, "-1,000E+000"},
                                                        {0.000001, 3, "1,000E-006"}};
  for (const auto& [value, digits, text] : cases) {
    EXPECT_EQ(FormatS(value, digits), text) << value << " S" << digits;
  }
}

// Values no count of units can hold still print, as the system prints them:
// a limit read as NaN once gave "co najmniej -0,0dB" in the report.
TEST(NumberFormatTest, ValuesBeyondAnyCount) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A 64-bit count ends near 9.22e18. 9.2e17 is 9.2e18 tenths and still fits, 9.3e17 is 9.3e18
  // tenths and does not, and -1e19 is too large even in whole units.
  const std::tuple<double, int, const char*> fixed[] = {
      {nan, 1, "NAN"},
      {inf, 1, "INF"},
      {-inf, 2, "-INF"},
      {9.2e17, 1, "920000000000000000,0"},   // the largest tenths still counted
      {-9.3e17, 1, "-930000000000000000,0"}, // past them
      {1e20, 1, "100000000000000000000,0"},
      {-1e19, 0, "-10000000000000000000"},
  };
  for (const auto& [value, decimals, text] : fixed) {
    EXPECT_EQ(FormatFixed(value, decimals), text) << value << " F" << decimals;
  }
  EXPECT_EQ(FormatF1(nan), "NAN");
  EXPECT_EQ(FormatDb(nan, 1), "NANdB");
  EXPECT_EQ(FormatS(nan, 3), "NAN");
  // The minimum has no positive counterpart in 64 bits, so dropping the sign by plain negation
  // would overflow. The last digits after the comma show that no step passes through a double.
  EXPECT_EQ(FormatScaled(std::numeric_limits<std::int64_t>::min(), 1), "-922337203685477580,8");
  EXPECT_EQ(FormatScaled(std::numeric_limits<std::int64_t>::max(), 2), "92233720368547758,07");
}

TEST(NumberFormatTest, DatesDayFirstWithoutTimeAtMidnight) {
  EXPECT_EQ(FormatDate(EncodeDays({2026, 3, 7, 14, 5, 9, 0})), "07.03.2026");
  EXPECT_EQ(FormatDateTime(EncodeDays({2026, 3, 7, 14, 5, 9, 0})), "07.03.2026 14:05:09");
  EXPECT_EQ(FormatDateTime(EncodeDays({2026, 12, 31, 0, 0, 0, 0})), "31.12.2026");
}

// What a person types, before a field's own cleaning: either separator, a
// minus, an exponent; blanks, a plus, letters and a second separator are no number.
TEST(NumberFormatTest, ParsesDecimalTexts) {
  // Zero and "no number" must stay distinct, hence the optional. One side of the separator may be
  // empty, but not both. "inf", "nan" and the overflowing "1e999" are refused, so a parsed value
  // is finite.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"94,5", 94.5},     {"94.5", 94.5},        {"-3", -3.0},          {",5", 0.5},
      {"5,", 5.0},        {"-0,25", -0.25},      {"1e3", 1000.0},       {"2,5E-1", 0.25},
      {"", std::nullopt}, {" 94,5 ", std::nullopt}, {"abc", std::nullopt}, {"+3", std::nullopt},
      {",", std::nullopt}, {"-", std::nullopt},    {"94,5,3", std::nullopt}, {"94,5dB", std::nullopt},
      {"1-2", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << '"' << text << '"';
}

}  // namespace
}  // namespace phonix
