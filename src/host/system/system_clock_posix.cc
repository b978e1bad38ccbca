#include "host/system/system_clock.h"

#include <time.h>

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

  void Sleep(int64_t micros) override {
    if (micros <= 0) return;
    const timespec ts{static_cast<time_t>(micros / kMicrosPerSecond),
                      static_cast<long>(micros % kMicrosPerSecond * 1000)};
    // Cut short by a signal, the caller's poll looks again sooner.
    nanosleep(&ts, nullptr);
  }
};

}  // namespace

Clock& SystemClock() {
  static HostClock clock;
  return clock;
}


}  // namespace routepik
