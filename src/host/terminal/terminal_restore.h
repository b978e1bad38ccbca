// What giving the terminal back means at an ending (host/endings.h): the
// bytes that undo what the display sent, then the modes it found.
#ifndef ROUTEPIK_HOST_TERMINAL_TERMINAL_RESTORE_H_
#define ROUTEPIK_HOST_TERMINAL_TERMINAL_RESTORE_H_

#include <termios.h>

#include <string>
#include <string_view>

namespace routepik {

// Write the bytes to fd, then set the modes. Bytes beyond a few hundred
// are cut. Safe to call again at any time (an ending never sees a
// half-made copy).
void SetTerminalRestore(int fd, const termios& modes, std::string_view bytes);
// The terminal is ours no more: an ending restores nothing.
void ClearTerminalRestore();

// What an ending would restore now, kept while something else holds the
// terminal for a moment (a pause for a key), to be armed again after it.
struct SavedTerminalRestore {
  bool armed = false;
  int fd = -1;
  termios modes{};
  std::string bytes;
};
SavedTerminalRestore CurrentTerminalRestore();
// Arms what was saved again, or clears the restore when nothing was armed.
void PutBackTerminalRestore(const SavedTerminalRestore& saved);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_TERMINAL_RESTORE_H_
