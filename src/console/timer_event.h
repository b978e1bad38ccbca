// The one program-wide timer event: interval, handler, countdown, due flag
// and state (disabled, enabled, held). Ticks come at the PC timer's rate,
// 1193182 / 65536 per second, derived from CurrentClock()'s monotonic time.
// A tick only marks the event due; the handler runs inside ServiceEvents, on
// the program's own flow, never re-entered.
#ifndef ROUTEPIK_CONSOLE_TIMER_EVENT_H_
#define ROUTEPIK_CONSOLE_TIMER_EVENT_H_

#include <cstdint>

namespace routepik {

using TimerHandler = void (*)();

// Ticks in an interval of n seconds: 18n + n/5, the division rounding up
// for a remainder of 3 or 4.
int64_t TicksForSeconds(int seconds);

// seconds 1 to 86400, else Failure(kIllegalFunctionCall). Restarts the
// countdown from the full interval; does not change enabled/disabled.
void SetTimerEvent(int seconds, TimerHandler handler);
void EnableTimerEvent();
void DisableTimerEvent();
// Delivers a due tick when the event is enabled and neither its handler nor
// a failure handler is running.
void ServiceEvents();

// A failure handler has started: due ticks wait from now on (for good).
void HoldEventsForFailureHandler();
// While a command runs, the countdown stands still.
void SuspendTimerCountdown();
void ResumeTimerCountdown();
// Milliseconds until the next tick that would make the event due, or -1
// when no tick can make it due (disabled or no handler). 0 when it is due.
int MillisUntilTimerDue();
// Back to the state at program start (disabled, no handler).
void ResetTimerEvent();

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_TIMER_EVENT_H_
