/*
 * Checks the date and time text at its edges. The first tests hand fixed times straight to the
 * formatters, while the later ones read a fake clock, either the fixture's or one made for the
 * case, after moving it.
 */
#include "console/clock.h"

#include <gtest/gtest.h>

#include "testing/program_test.h"

namespace routepik {
namespace {

// Hundredths 49 and 50 sit on either side of the rounding step, and the 59s make the carry run on.
TEST(Clock, TimeTextRoundsToTheNearestSecond) {
  struct Case {
    LocalTime t;
    const char* text;
  } cases[] = {
      {{1994, 3, 9, 13, 5, 9, 50}, "13:05:10"},
      {{1994, 3, 9, 13, 5, 9, 49}, "13:05:09"},
      {{1994, 3, 9, 23, 59, 59, 60}, "24:00:00"},  // hours are not wrapped
      {{1994, 3, 9, 10, 59, 59, 50}, "11:00:00"},
      {{1994, 3, 9, 8, 14, 59, 99}, "08:15:00"},
      {{1994, 3, 9, 0, 0, 0, 0}, "00:00:00"},
      {{1994, 3, 9, 9, 8, 7, 0}, "09:08:07"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeTextOf(c.t), c.text) << c.text;
}

// The cases leave out the time of day, since DateTextOf reads only month, day and year.
TEST(Clock, DateTextIsMonthDayYear) {
  struct Case {
    LocalTime t;
    const char* text;
  } cases[] = {
      {{1994, 3, 9}, "03-09-1994"},
      {{1900, 1, 1}, "01-01-1900"},
      {{2099, 12, 31}, "12-31-2099"},
      {{2024, 11, 5}, "11-05-2024"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTextOf(c.t), c.text) << c.text;
}

class FakeClockTest : public ProgramTest {};

TEST_F(FakeClockTest, TheProgramReadsTheInstalledClock) {
  EXPECT_EQ(DateText(), "03-09-1994");
  EXPECT_EQ(TimeText(), "10:30:00");
  clock().Advance(1'500'000);
  EXPECT_EQ(TimeText(), "10:30:02");  // 10:30:01.50 rounds up
  SetTime({2001, 7, 4, 18, 0, 0, 0});
  EXPECT_EQ(DateText(), "07-04-2001");
  EXPECT_EQ(TimeText(), "18:00:00");
}

// One hour is 3'600'000'000 microseconds, so from 23:00 on February 28 the clock reaches February
// 29 in 1996, a leap year, but March 1 in 1900, which is none.
TEST_F(FakeClockTest, AdvancingPastMidnightChangesTheDate) {
  struct Case {
    LocalTime start;
    int64_t micros;
    const char* date;
    const char* time;
  } cases[] = {
      {{1994, 12, 31, 23, 59, 59, 0}, 1'500'000, "01-01-1995", "00:00:01"},
      {{1996, 2, 28, 23, 0, 0, 0}, 3'600'000'000, "02-29-1996", "00:00:00"},
      {{1900, 2, 28, 23, 0, 0, 0}, 3'600'000'000, "03-01-1900", "00:00:00"},
      {{1994, 3, 9, 0, 0, 0, 0},
       10 * 86'400'000'000LL,
       "03-19-1994",
       "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // This clock is local to the case, so its reading goes to the formatters directly; DateText()
    // would read the installed one.
    FakeClock fake(c.start);
    const int64_t before = fake.MonotonicMicros();
    fake.Advance(c.micros);
    EXPECT_EQ(fake.MonotonicMicros() - before, c.micros);
    EXPECT_EQ(DateTextOf(fake.Now()), c.date);
    EXPECT_EQ(TimeTextOf(fake.Now()), c.time);
  }
}

}  // namespace
}  // namespace routepik
