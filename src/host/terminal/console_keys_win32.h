// The key texts of a Windows console's key events, by the PC keyboard's
// table (pc_keys.h) that the terminal decoder shares: the cursor, editing
// and function keys give character 0 and their scan code, with Shift, Ctrl
// or Alt the PC's own codes; Alt with a character key its scan code;
// Shift+Tab 0 and 15; any other character its CP437 code (Enter 13,
// Backspace 8, Escape 27, Ctrl+C 3), and one with none is dropped. Key-up
// events and the modifier keys alone give nothing; a held key's repeats
// give one key text each.
#ifndef ROUTEPIK_HOST_TERMINAL_CONSOLE_KEYS_WIN32_H_
#define ROUTEPIK_HOST_TERMINAL_CONSOLE_KEYS_WIN32_H_

#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <string>
#include <vector>

namespace routepik {

// Appends the key texts of one key event.
void AppendKeyTexts(const KEY_EVENT_RECORD& event,
                    std::vector<std::string>* keys);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_CONSOLE_KEYS_WIN32_H_
