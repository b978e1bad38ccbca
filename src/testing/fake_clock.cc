/*
 * Keeps wall time as a start date plus microseconds since that date's midnight, and works out the
 * calendar form only in Now. SetTime replaces both parts, while Advance adds to the microseconds
 * alone, so they may pass a day's length or fall below zero. Now splits off whole days and goes
 * through a day number, which carries them over month and year ends.
 */
#include "testing/fake_clock.h"

namespace routepik {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the year before, so a leap day comes last and shifts
  // no month's start.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

}  // namespace

FakeClock::FakeClock(LocalTime start) { SetTime(start); }

void FakeClock::SetTime(LocalTime t) {
  start_ = t;
  wall_micros_ =
      ((int64_t{t.hour} * 60 + t.minute) * 60 + t.second) * kMicrosPerSecond +
      int64_t{t.hundredths} * 10'000;
}

void FakeClock::Advance(int64_t micros) {
  micros_ += micros;
  wall_micros_ += micros;
}

LocalTime FakeClock::Now() {
  int64_t days = wall_micros_ / kMicrosPerDay;
  int64_t rest = wall_micros_ % kMicrosPerDay;
  // Division rounds toward zero, so a time before midnight borrows a day: -1 microsecond becomes
  // day -1, 23:59:59.99.
  if (rest < 0) {
    rest += kMicrosPerDay;
    --days;
  }
  LocalTime t;
  CivilFromDays(DaysFromCivil(start_.year, start_.month, start_.day) + days,
                &t.year, &t.month, &t.day);
  const int64_t seconds = rest / kMicrosPerSecond;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  t.hundredths = static_cast<int>(rest % kMicrosPerSecond / 10'000);
  return t;
}

}  // namespace routepik
