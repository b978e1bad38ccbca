// src/screens/ holds the screen kit the workflows share: the title screen
// and its live clock (this file), frames and shadow boxes, the line input
// field and the two-key prompt. It uses console/ and base/ only.
//
// The title screen and its live clock.
//
// Row 1 is the title bar in 1 on 11: the title text in columns 1 to 58, the
// date in 59 to 68, a blank in 69, and the clock text ending in column 80.
// The clock text is the hour text (a blank and the shown hour: 0 to 12,
// with 13 to 24 shown 12 lower), the last six characters of the time text
// and " am" (hour below 12) or " pm". It starts in column 69 for a
// two-digit hour and in column 70 otherwise; column 69 holds a blank in
// both cases, so no digit is left behind when the clock moves.
#ifndef ROUTEPIK_SCREENS_TITLE_SCREEN_H_
#define ROUTEPIK_SCREENS_TITLE_SCREEN_H_

#include <string>

namespace routepik {

// The clock's program-wide variables, as UpdateClock last set them.
extern std::string ClockTimeText;
extern int ClockHour;
extern std::string ClockSuffix;

// Clears to blue, draws the title bar (title, date, time) and the frame
// 1,2,80,24 in 11 on 1. Returns with the colour pair 11 on 1 and the cursor
// where the frame left it.
void DrawTitleScreen();
// Makes the clock live: enables the timer event, then sets it to one
// second with UpdateClock as its handler.
void StartClock();
// The timer event's handler: redraws the clock text on row 1 (never the
// title or the date); leaves 1 on 11 and the cursor at row 2, column 1.
void UpdateClock();

}  // namespace routepik

#endif  // ROUTEPIK_SCREENS_TITLE_SCREEN_H_
