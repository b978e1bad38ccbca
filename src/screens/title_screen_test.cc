#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/clock.h"
#include "console/screen.h"
#include "console/timer_event.h"
#include "screens/expected_screen.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

// 24 blanks, the name, 7 blanks: columns 1 to 58.
const std::string kTitle =
    std::string(24, ' ') + "RoutePICK for XtreeGold(tm)" + std::string(7, ' ');

// The whole title screen: row 1 in 1 on 11 (title, date, a blank, and the
// clock text from its column to 80), the frame 1,2,80,24 in 11 on 1, and
// everything else blank in 11 on 1.
ExpectedScreen TitleScreen(const std::string& date, const std::string& clock,
                           int clock_column) {
  ExpectedScreen e(11, 1);
  e.PutRun(1, 1, 80, ' ', 1, 11);
  e.Put(1, 1, kTitle, 1, 11);
  e.Put(1, 59, date, 1, 11);
  e.Put(1, clock_column, clock, 1, 11);
  e.Set(2, 1, 218, 11, 1);
  e.PutRun(2, 2, 78, 196, 11, 1);
  e.Set(2, 80, 191, 11, 1);
  for (int r = 3; r <= 23; ++r) {
    e.Set(r, 1, 179, 11, 1);
    e.Set(r, 80, 179, 11, 1);
  }
  e.Set(24, 1, 192, 11, 1);
  e.PutRun(24, 2, 78, 196, 11, 1);
  e.Set(24, 80, 217, 11, 1);
  return e;
}

LocalTime At(int hour, int minute, int second, int hundredths = 0) {
  return LocalTime{1994, 3, 9, hour, minute, second, hundredths};
}

using TitleScreenTest = ProgramTest;

TEST_F(TitleScreenTest, DrawsTheWholeScreenAtEachKindOfHour) {
  struct Case {
    LocalTime time;
    const char* clock;
    int column;
  };
  const Case kCases[] = {
      {At(0, 30, 0), " 0:30:00 am", 70},
      {At(9, 5, 7), " 9:05:07 am", 70},
      {At(11, 59, 0), " 11:59:00 am", 69},
      {At(12, 0, 0), " 12:00:00 pm", 69},
      {At(13, 45, 10), " 1:45:10 pm", 70},
      {At(22, 0, 1), " 10:00:01 pm", 69},
      // The last half second of the day rounds to 24:00:00.
      {At(23, 59, 59, 60), " 12:00:00 pm", 69},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.clock);
    // Leave something everywhere, in another pair, for the clear to remove.
    SetColor(14, 4);
    for (int r = 1; r <= 24; ++r) PrintLine(std::string(80, 'X'));
    SetTime(c.time);
    DrawTitleScreen();
    EXPECT_TRUE(ScreenIs(TitleScreen("03-09-1994", c.clock, c.column)));
    EXPECT_EQ(screen().fg(), 11);
    EXPECT_EQ(screen().bg(), 1);
    // Behind the last right-side bar of the frame, in the pending column.
    EXPECT_EQ(screen().cursor_row(), 23);
    EXPECT_EQ(screen().cursor_col(), 81);
  }
}

// The live clock one tick later: the clock text in place, the title and
// the date as they were (also across midnight), no digit left behind when
// the text starts in another column, and the cursor at row 2, column 1 in
// 1 on 11 afterwards.
TEST_F(TitleScreenTest, LiveClockRedrawsOnlyTheTime) {
  struct Case {
    LocalTime before;
    const char* clock_after;
    int column_after;
    const char* time_after;
    int hour_after;
    const char* suffix_after;
  };
  const Case kCases[] = {
      {At(9, 59, 59), " 10:00:00 am", 69, "10:00:00", 10, " am"},
      {At(11, 59, 59), " 12:00:00 pm", 69, "12:00:00", 12, " pm"},
      {At(12, 59, 59), " 1:00:00 pm", 70, "13:00:00", 13, " pm"},
      {At(21, 59, 59), " 10:00:00 pm", 69, "22:00:00", 22, " pm"},
      {At(23, 59, 59), " 0:00:00 am", 70, "00:00:00", 0, " am"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.time_after);
    ResetTimerEvent();
    SetTime(c.before);
    DrawTitleScreen();
    StartClock();
    clock().Advance(1'000'000);
    ServiceEvents();
    EXPECT_TRUE(
        ScreenIs(TitleScreen("03-09-1994", c.clock_after, c.column_after)));
    EXPECT_EQ(ClockTimeText, c.time_after);
    EXPECT_EQ(ClockHour, c.hour_after);
    EXPECT_EQ(ClockSuffix, c.suffix_after);
    EXPECT_EQ(screen().fg(), 1);
    EXPECT_EQ(screen().bg(), 11);
    EXPECT_EQ(screen().cursor_row(), 2);
    EXPECT_EQ(screen().cursor_col(), 1);
  }
}

// The clock only ticks once StartClock has run, and then about once a
// second: nothing before, one update per second after.
TEST_F(TitleScreenTest, ClockTicksOnlyOnceStarted) {
  SetTime(At(8, 0, 0));
  DrawTitleScreen();
  clock().Advance(3'000'000);
  ServiceEvents();
  EXPECT_EQ(Row(1).substr(69), " 8:00:00 am");

  StartClock();
  clock().Advance(1'000'000);
  ServiceEvents();
  EXPECT_EQ(Row(1).substr(69), " 8:00:04 am");
  clock().Advance(500'000);
  ServiceEvents();
  EXPECT_EQ(Row(1).substr(69), " 8:00:04 am");
  clock().Advance(500'000);
  ServiceEvents();
  EXPECT_EQ(Row(1).substr(69), " 8:00:05 am");
}

}  // namespace
}  // namespace routepik
