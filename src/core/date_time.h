#pragma once
// Date-times as day counts since 1899-12-30 00:00 local time, the fraction being
// the time of day: the 8-byte form the data files carry.

namespace phonix {

using TDayCount = double;

struct TDateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Now in local time. Cheap enough for every stored reading.
TDayCount NowDays();
TDayCount EncodeDays(const TDateParts& parts);
// Nearest millisecond; for day counts from 1899-12-30 on.
TDateParts DecodeDays(TDayCount days);

}  // namespace phonix
