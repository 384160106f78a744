// The number and date formats of the report and the pages.
#include "core/number_format.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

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

TEST(NumberFormatTest, DatesDayFirstWithoutTimeAtMidnight) {
  EXPECT_EQ(FormatDate(EncodeDays({2026, 3, 7, 14, 5, 9, 0})), "07.03.2026");
  EXPECT_EQ(FormatDateTime(EncodeDays({2026, 3, 7, 14, 5, 9, 0})), "07.03.2026 14:05:09");
  EXPECT_EQ(FormatDateTime(EncodeDays({2026, 12, 31, 0, 0, 0, 0})), "31.12.2026");
}

}  // namespace
}  // namespace phonix
