/*
 * Formats a time as date or time text; the forms without an argument read the current clock on
 * each call, so a date and a time fetched in turn come from two readings.
 */
#include "console/clock.h"

#include <cstdio>

namespace routepik {

std::string DateTextOf(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100,
                t.year % 10000);
  return text;
}

std::string TimeTextOf(const LocalTime& t) {
  int hour = t.hour, minute = t.minute, second = t.second;
  if (t.hundredths >= 50) ++second;
  // The order matters: 10:59:59.50 carries through 60 seconds, then 60 minutes, to 11:00:00.
  if (second >= 60) {
    second = 0;
    ++minute;
  }
  if (minute >= 60) {
    minute = 0;
    ++hour;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute,
                second);
  return text;
}

std::string DateText() { return DateTextOf(CurrentClock().Now()); }
std::string TimeText() { return TimeTextOf(CurrentClock().Now()); }

}  // namespace routepik
