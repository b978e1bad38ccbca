// The title screen and its live clock.
#ifndef ROUTEPIK_SCREENS_TITLE_SCREEN_H_
#define ROUTEPIK_SCREENS_TITLE_SCREEN_H_

#include <string>

namespace routepik {

// The clock's program-wide variables, as UpdateClock last set them.
extern std::string ClockTimeText;
extern int ClockHour;
extern std::string ClockSuffix;

// Clears to blue, draws the title bar (title, date, time) and the frame
// 1,2,80,24. Returns with the colour pair 11 on 1.
void DrawTitleScreen();
// Makes the clock live: the one-second timer event runs UpdateClock.
void StartClock();
// The timer event's handler: redraws the time on row 1; leaves 1 on 11 and
// the cursor at row 2, column 1.
void UpdateClock();

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_TITLE_SCREEN_H_
