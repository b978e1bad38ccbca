// The two plain text screens of the program frame: the usage screen (no
// arguments) and the help text (a help switch, or H on the usage screen).
// Both print in the colour pair already set, wait for one key through the
// shared key wait and return; neither clears the screen afterwards.
#ifndef ROUTEPIK_APP_USAGE_SCREEN_H_
#define ROUTEPIK_APP_USAGE_SCREEN_H_

namespace routepik {

// Prints the usage screen from row 1, column 1 (rows 1 to 23 with a line
// end, the prompt on row 24 without, leaving the cursor at row 24, column
// 55), waits for one key and shows the help text when that key is h or H.
// Any other key, an extended key included, returns at once.
void ShowUsage();
// Prints the 24 lines of the help text from wherever the cursor stands
// (nothing cleared, no colour set, the last line without a line end), then
// waits for one key, which is not used.
void ShowHelp();

}  // namespace routepik

#endif  // ROUTEPIK_APP_USAGE_SCREEN_H_
