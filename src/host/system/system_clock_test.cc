/*
 * Checks the system clock by order and range, since its real readings cannot be known beforehand.
 */
#include "host/system/system_clock.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace routepik {
namespace {

TEST(Clock, SystemClockGivesAPlausibleTime) {
  // Compares addresses, so the host must hand out the very clock object that SystemClock returns.
  EXPECT_EQ(&PlatformHost().clock(), &SystemClock());
  const int64_t first = SystemClock().MonotonicMicros();
  const LocalTime t = SystemClock().Now();
  // Equal readings pass: both calls may fall in one microsecond.
  EXPECT_GE(SystemClock().MonotonicMicros(), first);
  EXPECT_GE(t.year, 2000);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
  EXPECT_TRUE(t.minute >= 0 && t.minute <= 59);
  EXPECT_TRUE(t.second >= 0 && t.second <= 59);
  EXPECT_TRUE(t.hundredths >= 0 && t.hundredths <= 99);
}

}  // namespace
}  // namespace routepik
