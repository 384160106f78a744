/*
 * Converts between calendar parts and day counts and reads the local clock. NowDays goes straight
 * to ClockNow unless a TClockReading is open on the thread; then the first call stores its time
 * and later calls repeat it until the outermost reading closes. Depth, flag and stored time are
 * thread_local, so threads do not share a reading.
 */
#include "core/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace phonix {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr double kMsPerDay = 86400000.0;

// Local offset from UTC, re-read when the minute changes so that a change of
// daylight saving time shows without a time-zone lookup on every reading.
seconds LocalOffset(sys_seconds now) {
  // Starts at 1970, so the first call on a thread does the lookup.
  thread_local sys_seconds validUntil{};
  thread_local seconds offset{};
  if (now >= validUntil) {
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    offset = seconds{local.tm_gmtoff};
    validUntil = floor<minutes>(now) + minutes{1};
  }
  return offset;
}

TDayCount ClockNow() {
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const auto local = now + LocalOffset(floor<seconds>(now));
  return duration<double, std::milli>(local - kEpoch).count() / kMsPerDay;
}

// The open clock readings of this thread and the time they took, if any yet.
thread_local int readingDepth = 0;
thread_local bool readingTaken = false;
thread_local TDayCount readingTime = 0;

}  // namespace

TDayCount NowDays() {
  if (readingDepth == 0) return ClockNow();
  if (!readingTaken) {
    readingTime = ClockNow();
    readingTaken = true;
  }
  return readingTime;
}

TClockReading::TClockReading() {
  ++readingDepth;
}

TClockReading::~TClockReading() {
  // An inner reading that ends leaves the stored time in place for the calls that follow in the
  // outer one.
  if (--readingDepth == 0) readingTaken = false;
}

TDayCount EncodeDays(const TDateParts& p) {
  const sys_days date{year{p.year} / month{static_cast<unsigned>(p.month)} /
                      day{static_cast<unsigned>(p.day)}};
  const milliseconds timeOfDay =
      hours{p.hour} + minutes{p.minute} + seconds{p.second} + milliseconds{p.millisecond};
  // Noon on 1900-01-01 gives 2 + 43200000 / 86400000 = 2.5.
  return (date - kEpoch).count() + timeOfDay.count() / kMsPerDay;
}

TDateParts DecodeDays(TDayCount days) {
  // Rounding before the split lets a carry reach the date: 1.9999999999 days becomes 172800000 ms,
  // which is 1900-01-01 00:00.
  const auto total = milliseconds{std::llround(days * kMsPerDay)};
  const sys_days date = kEpoch + floor<std::chrono::days>(total);
  const year_month_day ymd{date};
  const hh_mm_ss<milliseconds> time{total - (date - kEpoch)};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

}  // namespace phonix
