#include "console/timer_event.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

// Handlers are plain functions; they report through these.
int runs = 0;
FakeClock* handler_clock = nullptr;
int64_t handler_advance = 0;

void CountRun() { ++runs; }

// Takes time, and looks for events meanwhile, the way a handler that draws
// might: the event must not run again inside it.
void SlowRun() {
  ++runs;
  handler_clock->Advance(handler_advance);
  ServiceEvents();
}

void RunOnceAndStop() {
  ++runs;
  DisableTimerEvent();
}

class TimerEventTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    runs = 0;
    handler_clock = &clock();
    handler_advance = 0;
  }
  void AdvanceMillis(int64_t ms) { clock().Advance(ms * 1000); }
};

TEST(TimerTicks, IntervalsInTicks) {
  struct Case {
    int seconds;
    int64_t ticks;
  } cases[] = {{1, 18},   {2, 36},    {3, 55},         {4, 73},
               {5, 91},   {6, 109},   {7, 127},        {8, 146},
               {10, 182}, {60, 1092}, {86400, 1572480}};
  for (const Case& c : cases) {
    EXPECT_EQ(TicksForSeconds(c.seconds), c.ticks) << c.seconds;
  }
}

TEST_F(TimerEventTest, IntervalOutOfRangeFails) {
  for (int seconds : {0, 86401, -1}) {
    SCOPED_TRACE(seconds);
    try {
      SetTimerEvent(seconds, CountRun);
      ADD_FAILURE() << "accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kIllegalFunctionCall);
    }
  }
  SetTimerEvent(1, CountRun);
  SetTimerEvent(86400, CountRun);
}

TEST_F(TimerEventTest, OneSecondIsEighteenTicks) {
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  AdvanceMillis(988);  // 18 ticks take 988.66 ms
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  AdvanceMillis(1);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
  ServiceEvents();
  EXPECT_EQ(runs, 1);  // one due tick, one run
}

TEST_F(TimerEventTest, IntervalsThatPassUndeliveredAreNotCounted) {
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  for (int call = 1; call <= 4; ++call) {
    AdvanceMillis(5000);
    ServiceEvents();
    ServiceEvents();
    EXPECT_EQ(runs, call);
  }
}

TEST_F(TimerEventTest, TheCountdownRunsOnFromTheLastRun) {
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  AdvanceMillis(1500);  // due at 989 ms, the next interval ends at 1978 ms
  ServiceEvents();
  EXPECT_EQ(runs, 1);
  AdvanceMillis(470);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
  AdvanceMillis(10);
  ServiceEvents();
  EXPECT_EQ(runs, 2);
}

TEST_F(TimerEventTest, ATickDueDuringTheHandlerComesAtTheNextService) {
  EnableTimerEvent();
  SetTimerEvent(1, SlowRun);
  handler_advance = 1'500'000;
  AdvanceMillis(1000);
  ServiceEvents();
  EXPECT_EQ(runs, 1);  // not re-entered from its own ServiceEvents
  handler_advance = 0;
  ServiceEvents();  // no time passed: the tick held meanwhile comes now
  EXPECT_EQ(runs, 2);
  ServiceEvents();
  EXPECT_EQ(runs, 2);
}

TEST_F(TimerEventTest, NothingRunsUnlessEnabledWithAHandler) {
  SetTimerEvent(1, CountRun);
  AdvanceMillis(3000);
  ServiceEvents();
  EXPECT_EQ(runs, 0);  // set but never enabled
  EXPECT_EQ(MillisUntilTimerDue(), -1);

  ResetTimerEvent();
  EnableTimerEvent();  // enabled, no handler yet
  AdvanceMillis(3000);
  ServiceEvents();
  EXPECT_EQ(MillisUntilTimerDue(), -1);
  SetTimerEvent(1, CountRun);  // the countdown starts now
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  AdvanceMillis(989);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerEventTest, DisableDropsTheDueTickAndEnableStartsAfresh) {
  DisableTimerEvent();  // never enabled: no effect
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  AdvanceMillis(2000);
  DisableTimerEvent();
  AdvanceMillis(2000);
  EnableTimerEvent();
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  // A full 18 ticks from here; the tick under way when it was enabled is
  // the first of them, so the run comes between 17 and 18 ticks on.
  AdvanceMillis(933);
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  AdvanceMillis(56);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerEventTest, AHandlerThatDisablesTheEventStaysStopped) {
  EnableTimerEvent();
  SetTimerEvent(1, RunOnceAndStop);
  AdvanceMillis(1000);
  ServiceEvents();
  AdvanceMillis(5000);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerEventTest, DueTicksWaitForGoodOnceAFailureHandlerRuns) {
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  AdvanceMillis(1000);
  HoldEventsForFailureHandler();
  ServiceEvents();
  AdvanceMillis(5000);
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(MillisUntilTimerDue(), -1);
}

TEST_F(TimerEventTest, TheCountdownStandsStillWhileACommandRuns) {
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  AdvanceMillis(600);
  SuspendTimerCountdown();
  AdvanceMillis(10'000);
  ServiceEvents();
  EXPECT_EQ(MillisUntilTimerDue(), -1);
  ResumeTimerCountdown();
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  AdvanceMillis(380);  // 980 ms counted in all
  ServiceEvents();
  EXPECT_EQ(runs, 0);
  AdvanceMillis(9);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerEventTest, MillisUntilDueLeadsAWaitToTheTick) {
  EnableTimerEvent();
  SetTimerEvent(1, CountRun);
  EXPECT_EQ(MillisUntilTimerDue(), 989);  // 988.66 ms, rounded up
  AdvanceMillis(500);
  EXPECT_EQ(MillisUntilTimerDue(), 489);
  AdvanceMillis(MillisUntilTimerDue());
  EXPECT_EQ(MillisUntilTimerDue(), 0);
  ServiceEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_GT(MillisUntilTimerDue(), 980);
}

}  // namespace
}  // namespace routepik
