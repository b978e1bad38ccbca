// The pause for a key on Windows: only when standard input is a console
// and standard error one too; the key is read as an input record, with
// processed input off so that Ctrl+C is a key like any other.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include "host/file_system.h"
#include "host/pause.h"
#include "host/standard_text.h"

namespace routepik {

void PauseForAnyKey(std::string_view prompt) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD saved = 0, error_mode = 0;
  if (!GetConsoleMode(input, &saved) ||
      !GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &error_mode)) {
    return;
  }
  WriteStandardText(kStandardError, prompt);
  SetConsoleMode(input, ENABLE_EXTENDED_FLAGS);
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) break;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) {
      continue;
    }
    const WORD vk = record.Event.KeyEvent.wVirtualKeyCode;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) continue;
    break;
  }
  // What else the key sent is not for what runs next.
  FlushConsoleInputBuffer(input);
  SetConsoleMode(input, saved);
  WriteStandardText(kStandardError, "\n");
}

}  // namespace routepik
