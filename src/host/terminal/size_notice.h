// The notice shown in place of the screen where the terminal or the
// console window is too small for it, the same words on every platform.
#ifndef ROUTEPIK_HOST_TERMINAL_SIZE_NOTICE_H_
#define ROUTEPIK_HOST_TERMINAL_SIZE_NOTICE_H_

#include <string>
#include <vector>

namespace routepik {

// The words of the notice for a terminal of rows x cols; each size and
// each key stays in one word, so that wrapping never splits it.
std::vector<std::string> SmallTerminalNotice(int rows, int cols);

// Whether a key typed at the notice asks to leave it (and so to end the
// program as on a terminal it cannot use): Escape, q, Q or Ctrl+C.
bool LeavesNotice(const std::string& key);

// Words on lines of at most width characters (at least 1), one blank
// between them; a word wider than that is cut.
std::vector<std::string> WrapWords(const std::vector<std::string>& words,
                                   int width);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_SIZE_NOTICE_H_
