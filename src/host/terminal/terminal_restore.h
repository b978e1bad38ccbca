// What giving the terminal back means at an ending (host/endings.h): the
// bytes that undo what the display sent, then the modes it found.
#ifndef ROUTEPIK_HOST_TERMINAL_TERMINAL_RESTORE_H_
#define ROUTEPIK_HOST_TERMINAL_TERMINAL_RESTORE_H_

#include <termios.h>

#include <string_view>

namespace routepik {

// Write the bytes to fd, then set the modes. Bytes beyond a few hundred
// are cut. Safe to call again at any time (an ending never sees a
// half-made copy).
void SetTerminalRestore(int fd, const termios& modes, std::string_view bytes);
// The terminal is ours no more: an ending restores nothing.
void ClearTerminalRestore();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_TERMINAL_RESTORE_H_
