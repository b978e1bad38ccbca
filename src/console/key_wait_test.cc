/*
 * Scripted keys and pauses drive WaitForKey against a test clock that a pause moves forward, so
 * sleeps, timer runs and the end of input can be checked exactly.
 */
#include "console/key_wait.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "console/screen.h"
#include "console/timer_event.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

// Outside the fixture because the timer handler is a free function; SetUp resets it for each test.
int clock_runs = 0;
void CountClockRun() { ++clock_runs; }

class KeyWaitTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    clock_runs = 0;
  }
};

TEST_F(KeyWaitTest, ReturnsTheWaitingKeysInOrder) {
  keys().PushKeys("a");
  // The length is needed: without it the string would end at character 0 and be empty, which
  // WaitForKey takes for no key.
  keys().PushKey(std::string("\0P", 2));
  keys().PushKeys("\r");
  EXPECT_EQ(WaitForKey(), "a");
  EXPECT_EQ(WaitForKey(), std::string("\0P", 2));
  EXPECT_EQ(WaitForKey(), "\r");
  EXPECT_EQ(keys().waits(), 0);  // a key was there each time
}

TEST_F(KeyWaitTest, ShowsTheScreenBeforeItSleeps) {
  PrintText("prompt");
  keys().PushPause(2000);
  keys().PushKeys("y");
  EXPECT_EQ(WaitForKey(), "y");
  EXPECT_GE(keys().presents(), 1);
  EXPECT_EQ(keys().waits(), 1);  // no timer: one sleep for the whole pause
  EXPECT_EQ(clock().MonotonicMicros(), 1'000'000 + 2'000'000);
}

TEST_F(KeyWaitTest, TheTimerRunsWhileTheProgramWaits) {
  EnableTimerEvent();
  SetTimerEvent(1, CountClockRun);
  // A fourth tick would fall due only at 3.96 s, after the key.
  keys().PushPause(3000);  // ticks fall due at 0.99, 1.98 and 2.97 s
  keys().PushKeys("x");
  EXPECT_EQ(WaitForKey(), "x");
  EXPECT_EQ(clock_runs, 3);
}

TEST_F(KeyWaitTest, EndedInputIsAFailureNotAHang) {
  keys().PushKeys("q");
  EXPECT_EQ(WaitForKey(), "q");
  // First the display whose script is used up, then the null display, whose InputEnded is always
  // true; both must raise before WaitForKey sleeps.
  for (Display* display :
       {static_cast<Display*>(&keys()), static_cast<Display*>(nullptr)}) {
    InstallDisplay(display);
    try {
      WaitForKey();
      ADD_FAILURE() << "returned";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kInputPastEndOfFile);
    }
  }
}

}  // namespace
}  // namespace routepik
