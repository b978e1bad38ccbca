// The machine's own clocks on Windows: the performance counter, which
// never goes back, and the local time of the system.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "host/system/system_clock.h"

namespace routepik {
namespace {

class HostClock : public Clock {
 public:
  HostClock() { QueryPerformanceFrequency(&frequency_); }

  int64_t MonotonicMicros() override {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t ticks = now.QuadPart;
    const int64_t per_second = frequency_.QuadPart;
    return ticks / per_second * 1'000'000 +
           ticks % per_second * 1'000'000 / per_second;
  }

  LocalTime Now() override {
    SYSTEMTIME local;
    GetLocalTime(&local);
    LocalTime t;
    t.year = local.wYear;
    t.month = local.wMonth;
    t.day = local.wDay;
    t.hour = local.wHour;
    t.minute = local.wMinute;
    t.second = local.wSecond > 59 ? 59 : local.wSecond;
    t.hundredths = local.wMilliseconds / 10;
    return t;
  }

  void Sleep(int64_t micros) override {
    if (micros <= 0) return;
    // At least a millisecond: Sleep(0) only yields, and a poll would spin.
    const int64_t ms = (micros + 999) / 1000;
    ::Sleep(static_cast<DWORD>(ms));
  }

 private:
  LARGE_INTEGER frequency_;
};

}  // namespace

Clock& SystemClock() {
  static HostClock clock;
  return clock;
}

}  // namespace routepik
