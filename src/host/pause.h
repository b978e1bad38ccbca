// The pause for a key: a helper program's last words stay on the terminal
// until the user has read them (a file manager that started it takes its
// screen back as soon as it ends).
#ifndef ROUTEPIK_HOST_PAUSE_H_
#define ROUTEPIK_HOST_PAUSE_H_

#include <string_view>

namespace routepik {

// When standard input and standard error are both a terminal and the
// program runs in that terminal's foreground, writes the prompt to
// standard error, waits for one key and ends the line; otherwise returns
// at once and writes nothing (started in the background, a read would stop
// the program for good).
//
// The key is read raw: it is not echoed, and Ctrl+C or Ctrl+Z is a key
// like any other. What else it sent (an arrow's sequence) is dropped. The
// terminal's modes are as they were afterwards, and also when an ending
// (endings.h) comes during the wait; after a stop and a continue it waits
// raw again. Not for use while a display holds the terminal.
void PauseForAnyKey(std::string_view prompt);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PAUSE_H_
