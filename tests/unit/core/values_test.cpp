// Tenths, day counts, version texts and the positions counted twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "core/counted_twice.h"
#include "core/date_time.h"
#include "core/tenths.h"
#include "core/version_text.h"

namespace phonix {
namespace {

// Pins down conversions between stored and readable values, each test on its own. Table rows feed
// an input and compare it with the expected result, including out-of-range and unreadable input.
// The date tests go from calendar parts to a day count and back, then check how a clock reading
// holds the time while its object lives.
TEST(Tenths, RoundHalfToEvenAndClamp) {
  struct Case {
    double value;
    std::int32_t tenths;
  } cases[] = {
      {0.25, 2},
      {0.75, 8},
      {-0.25, -2},
      {1.04, 10},
      {-1.5, -15},
      {85.0, 850},
      {2.5e8, kTenthsInvalid},
      {-3e8, kTenthsUnset},
      {-2147483648.0, kTenthsUnset},
      {2147483647.0, kTenthsInvalid},
      {214748364.6, 2147483646},
      {NAN, kTenthsUnset},
  };
  // Ties go to the even tenth: 0.25 is 2.5 tenths and gives 2, while 0.75 is 7.5 and gives 8.
  for (const Case& c : cases) EXPECT_EQ(ToTenths(c.value), c.tenths) << c.value;
  // The unset marker converts like a plain number, so test with IsTenthsSet first.
  EXPECT_EQ(FromTenths(kTenthsUnset), -214748364.8);
  EXPECT_FALSE(IsTenthsSet(kTenthsInvalid));
  EXPECT_EQ(RoundHalfEven(2046.5), 2046);
  EXPECT_EQ(RoundHalfEven(2045.5), 2046);
}

TEST(DateTime, DayCountsSince1899) {
  EXPECT_EQ(EncodeDays({1899, 12, 30}), 0);
  EXPECT_EQ(EncodeDays({1900, 1, 1}), 2);
  EXPECT_EQ(EncodeDays({2024, 3, 15, 12}), 45366.5);
  const TDateParts parts{2023, 12, 31, 23, 59, 58, 250};
  const TDateParts back = DecodeDays(EncodeDays(parts));
  EXPECT_EQ(back.year, 2023);
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 31);
  EXPECT_EQ(back.hour, 23);
  EXPECT_EQ(back.minute, 59);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(back.millisecond, 250);

  // Now is today in local time (the offset from UTC is under a day).
  const double utcDays = std::time(nullptr) / 86400.0 + 25569;
  EXPECT_NEAR(NowDays(), utcDays, 1.0);
}

// Within a clock reading, nested or not, now stays the time first taken in it.
TEST(DateTime, ClockReadingHoldsOneTime) {
  TDayCount taken = 0;
  {
    const TClockReading reading;
    taken = NowDays();
    // Lets the real clock move on, so an equal value below proves the time is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    {
      const TClockReading nested;
      EXPECT_EQ(NowDays(), taken);
    }
    // The end of the nested reading must not release the outer one.
    EXPECT_EQ(NowDays(), taken);
  }
  EXPECT_GT(NowDays(), taken);
}

TEST(VersionText, MajorNumber) {
  EXPECT_EQ(VersionMajor("4.2"), 4);
  EXPECT_EQ(VersionMajor(" 3 .10"), 3);
  EXPECT_EQ(VersionMajor("12"), 12);
  // An empty or partly numeric major number falls back to 1.
  EXPECT_EQ(VersionMajor(""), 1);
  EXPECT_EQ(VersionMajor("x.1"), 1);
  EXPECT_EQ(VersionMajor("2a.0"), 1);
}

TEST(CountedTwice, NormalisedAgainstThePositions) {
  struct Case {
    const char* text;
    const char* normalised;
  } cases[] = {
      {"1;5", "1, 5"}, {" 03 , 12,7 ", "3, 7"}, {"0", ""}, {"2 2", "2, 2"},
      {"x1x", "1"},    {"10,11", "10"},         {"", ""},  {"99999999999999999999,4", "4"},
  };
  // With 10 positions, " 03 , 12,7 " keeps 3 and 7 and drops 12.
  for (const Case& c : cases) EXPECT_EQ(NormaliseCountedTwice(c.text, 10), c.normalised) << c.text;
  // Parsed positions count from zero, and repeats stay.
  EXPECT_EQ(ParseCountedTwice("2, 2; 7", 10), (std::vector<int>{1, 1, 6}));
}

}  // namespace
}  // namespace phonix
