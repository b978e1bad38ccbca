// The date and the time of day as the program shows them, read from the
// host's clock (host/clock.h).
#ifndef ROUTEPIK_CONSOLE_CLOCK_H_
#define ROUTEPIK_CONSOLE_CLOCK_H_

#include <string>

#include "host/clock.h"

namespace routepik {

// "MM-DD-YYYY".
std::string DateText();
// "HH:MM:SS", rounded to the nearest second; the hour is not wrapped
// (23:59:59.60 gives "24:00:00").
std::string TimeText();
// The same rules on a given time.
std::string DateTextOf(const LocalTime& t);
std::string TimeTextOf(const LocalTime& t);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_CLOCK_H_
