// Date, time of day and the monotonic clock the timer ticks are derived
// from. The program reads time only through the installed Clock, so tests
// run on a fake one.
#ifndef ROUTEPIK_CONSOLE_CLOCK_H_
#define ROUTEPIK_CONSOLE_CLOCK_H_

#include <cstdint>
#include <string>

namespace routepik {

struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds on a clock that never goes back.
  virtual int64_t MonotonicMicros() = 0;
  // The local wall-clock time.
  virtual LocalTime Now() = 0;
};

// The host's clocks (CLOCK_MONOTONIC and localtime).
Clock& SystemClock();
// Installs the clock the program reads; nullptr puts back SystemClock().
void InstallClock(Clock* clock);
Clock& CurrentClock();

// "MM-DD-YYYY".
std::string DateText();
// "HH:MM:SS", rounded to the nearest second; the hour is not wrapped
// (23:59:59.60 gives "24:00:00").
std::string TimeText();
// The same rules on a given time.
std::string DateTextOf(const LocalTime& t);
std::string TimeTextOf(const LocalTime& t);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_CLOCK_H_
