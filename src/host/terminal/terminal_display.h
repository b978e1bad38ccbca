// src/host/terminal/ holds what stands in for the PC's screen and keyboard:
// the terminal and stream displays, key decoding, the terminal given back
// at an ending and the pause for a key (host/pause.h). It implements the
// display interface (host/display.h) and uses only base/ and the host's
// interfaces.
//
// The terminal backend: the 80 x 25 screen model drawn at the top-left of
// a terminal addressed through terminfo (terminal_renderer.h makes the
// bytes), keys read from it in raw mode (key_input.h).
//
// - Glyphs in UTF-8 when the locale is, else through the terminal's
//   line-drawing set; only cells that changed since the last frame are
//   sent, and the visible cursor stands at the model's cursor.
// - At the end the screen stays as the model has it, nothing scrolled, and
//   the cursor is left at the model's cursor: what runs next (the shell's
//   prompt, the next program of a script) continues from there.
// - Raw input (no echo, no signals from keys: Ctrl+C is character 3), read
//   without blocking; waiting sleeps in poll().
// - The terminal is given back on Finish, on destruction, on the ending
//   signals and on crashes (host/endings.h). No alternate screen is used, so
//   the final screen stays visible. After a signal or a crash the cursor goes
//   below the screen, since the screen was cut off in the middle.
// - A terminal of exactly 24 rows shows 24 of the screen's 25 rows: rows 1
//   to 24 while row 25 holds no character, else rows 2 to 25 (the title
//   row left out), the cursor one row up (terminal_renderer.h).
// - A terminal smaller than 80 x 24 shows a notice, wrapped to its width,
//   until it is large enough; then everything is drawn again. Keys typed
//   while the notice shows are dropped; Escape, q or Ctrl+C there ask to
//   leave (LeaveAsked), and the program ends as on a terminal it cannot
//   use, the notice erased: no text of the program's screens is left, and
//   what follows starts on the first row of an empty terminal. Any other
//   end while the notice shows leaves the screen's text as lines.
#ifndef ROUTEPIK_HOST_TERMINAL_TERMINAL_DISPLAY_H_
#define ROUTEPIK_HOST_TERMINAL_TERMINAL_DISPLAY_H_

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "host/display.h"
#include "host/terminal/frame.h"
#include "host/terminal/key_input.h"
#include "host/terminal/terminal_renderer.h"

namespace routepik {

class TerminalDisplay : public Display {
 public:
  // Takes over the terminal on standard input and output. Returns nullptr
  // and sets *error to a one-line reason when TERM names a terminal that
  // cannot be addressed (unset, unknown, "dumb").
  static std::unique_ptr<TerminalDisplay> Open(std::string* error);
  ~TerminalDisplay() override;

  void Present(const CellBuffer& screen) override;
  std::string PollKey() override;
  void WaitForInput(int timeout_ms) override;
  bool InputEnded() override { return input_.Ended() && !input_.HasKey(); }
  bool LeaveAsked() const override { return input_.leave_asked(); }
  void Suspend() override;
  void Resume() override;
  // Asks the terminal for its cursor (ESC [ 6 n) and waits at most
  // kCursorReportWaitMs for the answer.
  std::optional<CursorPosition> ResumeAskingCursor() override;
  bool Redirected() const override { return false; }
  void Finish(const CellBuffer& screen) override;

 private:
  TerminalDisplay(TermCaps caps, GlyphSet glyphs, const termios& saved);

  static constexpr int kCursorReportWaitMs = 100;
  // A terminal of 24 rows shows all but one row of the screen.
  static constexpr int kSmallestRows = Frame::kRows - 1;

  std::optional<CursorPosition> TakeBack(bool ask_cursor);
  std::optional<CursorPosition> AskCursor();
  void EnterRawMode();
  void UpdateSize();
  void Draw();  // the last frame, or the notice when too small
  void ServiceSignals();
  void Send(const std::string& bytes);
  void Release(CursorAtRelease where);
  void ArmRestore();

  TerminalRenderer renderer_;
  KeyInput input_;
  termios saved_modes_;
  Frame last_;
  int bells_seen_ = -1;
  int rows_ = Frame::kRows, cols_ = Frame::kCols;
  bool too_small_ = false;
  bool notice_shown_ = false;
  bool suspended_ = false;
  bool finished_ = false;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_TERMINAL_DISPLAY_H_
