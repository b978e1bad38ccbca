#include "console/clock.h"

#include <time.h>

#include <cstdio>

namespace routepik {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

class HostClock : public Clock {
 public:
  int64_t MonotonicMicros() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * kMicrosPerSecond + ts.tv_nsec / 1000;
  }

  LocalTime Now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second shows as the last second of its minute.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
    return t;
  }
};

Clock* installed_clock = nullptr;

}  // namespace

Clock& SystemClock() {
  static HostClock clock;
  return clock;
}

void InstallClock(Clock* clock) { installed_clock = clock; }

Clock& CurrentClock() {
  return installed_clock != nullptr ? *installed_clock : SystemClock();
}

std::string DateTextOf(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100,
                t.year % 10000);
  return text;
}

std::string TimeTextOf(const LocalTime& t) {
  int hour = t.hour, minute = t.minute, second = t.second;
  if (t.hundredths >= 50) ++second;
  if (second >= 60) {
    second = 0;
    ++minute;
  }
  if (minute >= 60) {
    minute = 0;
    ++hour;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute,
                second);
  return text;
}

std::string DateText() { return DateTextOf(CurrentClock().Now()); }
std::string TimeText() { return TimeTextOf(CurrentClock().Now()); }

}  // namespace routepik
