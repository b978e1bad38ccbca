#include "console/timer_event.h"

#include "base/failure.h"
#include "console/clock.h"

namespace routepik {
namespace {

// The PC timer: 1193182 / 65536 ticks a second, that is 65536 * 10^6
// microseconds per 1193182 ticks.
constexpr int64_t kTickMicrosNum = 65'536'000'000;
constexpr int64_t kTickMicrosDen = 1'193'182;

// Both conversions split off whole periods first so that the products stay
// far inside 64 bits however long the monotonic clock has run.
int64_t TickAt(int64_t micros) {
  return micros / kTickMicrosNum * kTickMicrosDen +
         micros % kTickMicrosNum * kTickMicrosDen / kTickMicrosNum;
}

// The first microsecond at which TickAt reaches the tick.
int64_t MicrosOfTick(int64_t tick) {
  const int64_t rest = tick % kTickMicrosDen * kTickMicrosNum;
  return tick / kTickMicrosDen * kTickMicrosNum +
         (rest + kTickMicrosDen - 1) / kTickMicrosDen;
}

enum class State { kDisabled, kEnabled, kHeld };

struct TimerEvent {
  State state = State::kDisabled;
  TimerHandler handler = nullptr;
  int64_t interval = 0;   // ticks
  int64_t countdown = 0;  // ticks left until the event falls due
  bool due = false;
  bool failure_hold = false;
  int suspended = 0;  // nesting depth of running commands
  // Ticks are counted from the program's start (or the last reset), so the
  // first interval is a whole one.
  int64_t origin_micros = 0;
  int64_t last_tick = 0;
};

TimerEvent StartedEvent() {
  TimerEvent e;
  e.origin_micros = CurrentClock().MonotonicMicros();
  return e;
}

TimerEvent& Event() {
  static TimerEvent event = StartedEvent();
  return event;
}

int64_t TickNow(TimerEvent& e) {
  const int64_t micros = CurrentClock().MonotonicMicros();
  if (micros < e.origin_micros) {
    // A clock exchanged for one that stands behind: count on from its
    // present.
    e.origin_micros = micros;
    e.last_tick = 0;
  }
  return TickAt(micros - e.origin_micros);
}

bool Counting(const TimerEvent& e) {
  return e.state != State::kDisabled && e.interval > 0 && e.suspended == 0;
}

// Brings the countdown up to the clock's present tick.
TimerEvent& Update() {
  TimerEvent& e = Event();
  const int64_t now = TickNow(e);
  const int64_t elapsed = now - e.last_tick;
  e.last_tick = now;
  if (elapsed <= 0 || !Counting(e)) return e;
  if (elapsed >= e.countdown) {
    // Several intervals may have passed: the flag marks only that one did.
    const int64_t beyond = elapsed - e.countdown;
    e.countdown = e.interval - beyond % e.interval;
    e.due = true;
  } else {
    e.countdown -= elapsed;
  }
  return e;
}

// Puts the event back to enabled when its handler ends, also when the
// handler leaves by a failure or the end of the program.
class HandlerRun {
 public:
  explicit HandlerRun(TimerEvent& e) : e_(e) { e_.state = State::kHeld; }
  ~HandlerRun() {
    if (e_.state == State::kHeld) e_.state = State::kEnabled;
  }
  HandlerRun(const HandlerRun&) = delete;
  HandlerRun& operator=(const HandlerRun&) = delete;

 private:
  TimerEvent& e_;
};

}  // namespace

int64_t TicksForSeconds(int seconds) {
  int64_t fifths = seconds / 5;
  if (seconds % 5 >= 3) ++fifths;
  return int64_t{18} * seconds + fifths;
}

void SetTimerEvent(int seconds, TimerHandler handler) {
  if (seconds < 1 || seconds > 86'400) RaiseFailure(kIllegalFunctionCall);
  TimerEvent& e = Update();
  e.handler = handler;
  e.interval = TicksForSeconds(seconds);
  e.countdown = e.interval;
}

void EnableTimerEvent() {
  TimerEvent& e = Update();
  if (e.state == State::kDisabled) {
    e.countdown = e.interval;
    e.state = State::kEnabled;
  }
}

void DisableTimerEvent() {
  TimerEvent& e = Update();
  e.state = State::kDisabled;
  e.due = false;
}

void ServiceEvents() {
  TimerEvent& e = Update();
  if (!e.due || e.state != State::kEnabled || e.failure_hold ||
      e.handler == nullptr) {
    return;
  }
  e.due = false;
  HandlerRun run(e);
  e.handler();
}

void HoldEventsForFailureHandler() {
  Update();
  Event().failure_hold = true;
}

void SuspendTimerCountdown() {
  TimerEvent& e = Update();
  ++e.suspended;
}

void ResumeTimerCountdown() {
  // The ticks that passed while the command ran were dropped by Update
  // (nothing counts while suspended); the countdown goes on from here.
  TimerEvent& e = Update();
  if (e.suspended > 0) --e.suspended;
}

int MillisUntilTimerDue() {
  TimerEvent& e = Update();
  if (e.state != State::kEnabled || e.handler == nullptr || e.failure_hold) {
    return -1;
  }
  if (e.due) return 0;
  if (!Counting(e)) return -1;
  const int64_t micros = MicrosOfTick(e.last_tick + e.countdown) +
                         e.origin_micros - CurrentClock().MonotonicMicros();
  if (micros <= 0) return 0;
  const int64_t millis = (micros + 999) / 1000;
  return millis > 0x7fffffff ? 0x7fffffff : static_cast<int>(millis);
}

void ResetTimerEvent() { Event() = StartedEvent(); }

}  // namespace routepik
