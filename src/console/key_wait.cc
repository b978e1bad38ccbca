#include "console/key_wait.h"

#include "base/failure.h"
#include "console/screen.h"
#include "console/timer_event.h"
#include "host/display.h"

namespace routepik {

std::string WaitForKey() {
  for (;;) {
    ServiceEvents();
    std::string key = ReadKey();
    if (!key.empty()) return key;
    Display& display = CurrentDisplay();
    if (display.InputEnded()) RaiseFailure(kInputPastEndOfFile);
    PresentScreen();
    // Sleeps until a key may be there or the timer falls due, whichever
    // comes first; never a busy loop.
    display.WaitForInput(MillisUntilTimerDue());
  }
}

}  // namespace routepik
