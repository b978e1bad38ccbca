// The Windows console backend: the 80 x 25 screen model written into the
// console's window at its top-left with WriteConsoleOutputW, keys read as
// console input records (console_keys_win32.h).
//
// - Each cell is its CP437 glyph in Unicode and its attribute byte as the
//   console's, bit 7 cleared: on the PC it blinks, in a console it would
//   brighten the background, and blink is not shown.
// - The cursor stands at the model's cursor (SetConsoleCursorPosition).
// - Ctrl+C is a key: processed input is off, and so are line input and
//   echo; the console's modes are restored on Finish, on destruction and
//   at an ending (a console control event, a crash: host/endings.h).
// - A window of 80 x 24 shows 24 of the model's 25 rows, as the terminal
//   does (ConsoleLayoutOf); a smaller one shows a notice until it is large
//   enough, and keys typed meanwhile are dropped (Escape, q or Ctrl+C asks
//   to leave, and the notice is erased at the end). Resize events are read
//   with the keys.
// - After a program has written to the console (Resume) the whole model is
//   drawn again; otherwise only a changed frame is written.
#ifndef ROUTEPIK_HOST_TERMINAL_CONSOLE_DISPLAY_WIN32_H_
#define ROUTEPIK_HOST_TERMINAL_CONSOLE_DISPLAY_WIN32_H_

#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/terminal/frame.h"

namespace routepik {

// Which rows of the model a console window of rows x cols shows.
struct ConsoleLayout {
  bool too_small = false;  // the notice instead
  int first_row = 1;       // the model's row at the window's top
  int shown_rows = Frame::kRows;
};
ConsoleLayout ConsoleLayoutOf(int rows, int cols, const Frame& frame);

// The model's cursor of a console cursor in a window laid out so: the
// window's row 1 shows the layout's first row of the model.
Display::CursorPosition ModelCursorOf(const ConsoleLayout& layout, COORD cursor,
                                      SMALL_RECT window);

// The console's cell of a model cell.
CHAR_INFO ConsoleCellOf(const Cell& cell);

// The lines of the notice for a window of rows x cols, wrapped to its
// width.
std::vector<std::string> ConsoleNoticeLines(int rows, int cols);

// Takes a batch of console input records as the display does: the key
// events' texts queued onto *keys, or, while the notice shows (at_notice),
// dropped, and one that leaves the notice (LeavesNotice) sets
// *leave_asked. True when a record reports a resize.
bool TakeInputRecords(const INPUT_RECORD* records, size_t count, bool at_notice,
                      std::deque<std::string>* keys, bool* leave_asked);

class ConsoleDisplay : public Display {
 public:
  // Takes over the console on standard input and output; nullptr with a
  // one-line reason when they are not a console.
  static std::unique_ptr<ConsoleDisplay> Open(std::string* error);
  ~ConsoleDisplay() override;

  void Present(const CellBuffer& screen) override;
  std::string PollKey() override;
  void WaitForInput(int timeout_ms) override;
  bool InputEnded() override { return false; }
  void Suspend() override;
  void Resume() override;
  std::optional<CursorPosition> ResumeAskingCursor() override;
  bool Redirected() const override { return false; }
  // Escape, q, Q or Ctrl+C was typed while the notice hid the screen: the
  // program is to end as on a terminal it cannot use.
  bool LeaveAsked() const override { return leave_asked_; }
  void Finish(const CellBuffer& screen) override;

 private:
  ConsoleDisplay(HANDLE input, HANDLE output, DWORD input_mode,
                 DWORD output_mode);

  // How often the size is looked at while the notice shows.
  static constexpr int kSizeLookMs = 250;

  void EnterKeyMode();
  void CheckSize();
  void GiveBack();
  void ReadEvents();
  void UpdateSize();
  void Draw(bool whole);
  void DrawNotice();
  // The window blank in the plain colours but for these lines from its
  // first row, the cursor at its top-left.
  void WriteWindow(const std::vector<std::string>& lines);
  void PlaceCursor();

  HANDLE input_;
  HANDLE output_;
  DWORD saved_input_mode_;
  DWORD saved_output_mode_;
  Frame last_;
  bool have_frame_ = false;
  Frame drawn_;
  bool drawn_valid_ = false;
  std::deque<std::string> keys_;
  int bells_seen_ = -1;
  int rows_ = Frame::kRows, cols_ = Frame::kCols;
  SHORT left_ = 0, top_ = 0;
  ConsoleLayout layout_;
  bool notice_shown_ = false;
  bool leave_asked_ = false;
  bool suspended_ = false;
  bool finished_ = false;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_CONSOLE_DISPLAY_WIN32_H_
