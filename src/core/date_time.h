#pragma once
// Date-times as day counts since 1899-12-30 00:00 local time, the fraction being
// the time of day: the 8-byte form the data files carry.

namespace phonix {

using TDayCount = double;

struct TDateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Now in local time; within a TClockReading, the time that reading took.
TDayCount NowDays();

// One reading of the clock for a stored reading and every cell it derives:
// while one lives on this thread, NowDays returns the time taken at its first
// call within the outermost one, so a reading with its statistics and results
// reads the clock once and they all carry the same time.
class TClockReading {
 public:
  TClockReading();
  ~TClockReading();
  TClockReading(const TClockReading&) = delete;
  TClockReading& operator=(const TClockReading&) = delete;
};
TDayCount EncodeDays(const TDateParts& parts);
// Nearest millisecond; for day counts from 1899-12-30 on.
TDateParts DecodeDays(TDayCount days);

}  // namespace phonix
