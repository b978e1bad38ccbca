/*
 * Paints the title screen once and afterwards rewrites only its time. DrawTitleScreen and
 * UpdateClock both split the time text with ClockPartsOf and pass it to PrintClock, which paints
 * in whatever colour pair its caller has set. Here only UpdateClock fills the three clock
 * variables, so they stay empty and 0 until it first runs.
 */
#include "screens/title_screen.h"

#include <string>

#include "console/clock.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/timer_event.h"
#include "screens/box.h"

namespace routepik {

std::string ClockTimeText;
int ClockHour = 0;
std::string ClockSuffix;

namespace {

constexpr char kTitleText[] =
    "                        RoutePICK for XtreeGold(tm)       ";

struct ClockParts {
  int hour;
  std::string suffix;
  std::string hour_text;
  int column;
};

// Hours 0 and 12 stay as they are (the first hour after midnight shows as
// 0); 24, which the rounding of the time text can give, shows as 12 pm.
ClockParts ClockPartsOf(const std::string& time_text) {
  ClockParts parts;
  parts.hour = static_cast<int>(NumberValue(time_text));
  parts.suffix = parts.hour < 12 ? " am" : " pm";
  const int shown = parts.hour > 12 ? parts.hour - 12 : parts.hour;
  parts.hour_text = NumberText(shown);
  // " 10" has three characters and " 9" two; with six of time and three of suffix behind them,
  // both end in column 80.
  parts.column = parts.hour_text.size() > 2 ? 69 : 70;
  return parts;
}

void PrintClock(const std::string& time_text, const ClockParts& parts) {
  MoveCursor(1, parts.column);
  PrintText(parts.hour_text);
  PrintText(RightPart(time_text, 6));
  PrintLine(parts.suffix);
}

}  // namespace

void DrawTitleScreen() {
  SetColor(11, 1);
  ClearScreen();
  SetColor(1, 11);
  MoveCursor(1, 1);
  PrintText(kTitleText);
  // The added blank covers column 69, which the clock skips when the hour has one digit.
  PrintText(Join(DateText(), " "));
  const std::string time_text = TimeText();
  const ClockParts parts = ClockPartsOf(time_text);
  PrintClock(time_text, parts);
  SetColor(11, 1);
  DrawFrame(1, 2, 80, 24);
}

void StartClock() {
  EnableTimerEvent();
  SetTimerEvent(1, UpdateClock);
}

void UpdateClock() {
  ClockTimeText = TimeText();
  const ClockParts parts = ClockPartsOf(ClockTimeText);
  ClockHour = parts.hour;
  ClockSuffix = parts.suffix;
  SetColor(1, 11);
  PrintClock(ClockTimeText, parts);
}

}  // namespace routepik
