// The one key-wait helper behind every key-wait loop of the program: each
// pass services events, polls ReadKey and, when no key is waiting, shows the
// screen and sleeps until input arrives or the next timer tick is due.
//
// This is the program's only event servicing point: a clock update that
// falls due while the program draws or works between two key waits is
// delivered at the next pass of the next wait, never between screen
// operations. The program never runs long outside a key wait, so the
// clock is at most a moment late.
#ifndef ROUTEPIK_CONSOLE_KEY_WAIT_H_
#define ROUTEPIK_CONSOLE_KEY_WAIT_H_

#include <string>

namespace routepik {

// Returns the first key text that is not empty. When the display's input
// has ended and no key is left, raises Failure(kInputPastEndOfFile), so a
// scripted run never hangs.
std::string WaitForKey();

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_KEY_WAIT_H_
