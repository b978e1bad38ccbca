// A display presents the screen model and delivers keys. Backends: the
// terminal (ncursesw), the stream (pipes and files) and the test display.
#ifndef ROUTEPIK_HOST_DISPLAY_H_
#define ROUTEPIK_HOST_DISPLAY_H_

#include <optional>
#include <string>

namespace routepik {

class CellBuffer;

class Display {
 public:
  virtual ~Display() = default;

  // Brings what the user sees up to date with the model; sounds the bell for
  // every ring since the last call. Sends only what changed.
  virtual void Present(const CellBuffer& screen) = 0;
  // The next key text, "" when none is waiting. Never blocks.
  virtual std::string PollKey() = 0;
  // Sleeps until a key may be waiting or timeout_ms have passed (negative:
  // no timeout). Never spins.
  virtual void WaitForInput(int timeout_ms) = 0;
  // True once no key can ever arrive again (the input stream has ended).
  virtual bool InputEnded() = 0;
  // Where the display's own cursor stands, 1-based, row first.
  struct CursorPosition {
    int row, col;
  };

  // Hands the terminal to a child program and takes it back afterwards
  // (the whole screen is shown again on Resume).
  virtual void Suspend() {}
  virtual void Resume() {}
  // Resume, asking the display first where the child program left its
  // cursor; nothing when the display cannot tell (or not in time).
  virtual std::optional<CursorPosition> ResumeAskingCursor() {
    Resume();
    return std::nullopt;
  }
  // True once the user has asked to leave at a notice that hides the screen
  // (a terminal too small for it): the program then ends as on a terminal
  // it cannot use.
  virtual bool LeaveAsked() const { return false; }
  // True when the program's input or output is redirected (not a terminal).
  virtual bool Redirected() const { return true; }
  // The program ends: leave the final screen visible and give the terminal
  // back as it was found.
  virtual void Finish(const CellBuffer& screen) = 0;
  // After Finish: the errno of a final screen that could not be written
  // whole (the stream display's standard output), or 0.
  virtual int OutputError() const { return 0; }
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DISPLAY_H_
