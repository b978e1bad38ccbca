// Date, time of day and the monotonic clock the timer ticks are derived
// from. The program reads time only through the host's clock, so tests run
// on a fake one.
#ifndef ROUTEPIK_HOST_CLOCK_H_
#define ROUTEPIK_HOST_CLOCK_H_

#include <cstdint>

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
  // The local wall-clock time; a leap second shows as the last second of
  // its minute.
  virtual LocalTime Now() = 0;
  // Lets about `micros` microseconds pass on this clock (a signal may cut
  // the sleep short): the wait of a poll, never a busy loop.
  virtual void Sleep(int64_t micros) = 0;
};

// The clock of the installed host (host.h).
Clock& CurrentClock();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_CLOCK_H_
