// A clock that moves only when told: Advance moves both the monotonic and
// the wall clock, and a Sleep of the program is an Advance.
#ifndef ROUTEPIK_TESTING_FAKE_CLOCK_H_
#define ROUTEPIK_TESTING_FAKE_CLOCK_H_

#include <cstdint>

#include "console/clock.h"

namespace routepik {

class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = {});
  int64_t MonotonicMicros() override { return micros_; }
  LocalTime Now() override;
  void Sleep(int64_t micros) override { Advance(micros); }
  void Advance(int64_t micros);
  void SetTime(LocalTime t);  // sets the wall clock; monotonic unchanged

 private:
  int64_t micros_ = 1'000'000;
  int64_t wall_micros_;  // since 00:00:00 of day one
  LocalTime start_;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_FAKE_CLOCK_H_
