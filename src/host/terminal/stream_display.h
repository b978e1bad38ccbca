// The stream backend, used when standard input or output is not a
// terminal: keys are the bytes of the input, read and decoded as a
// terminal's keys are (key_input.h), and the final screen is written to the
// output as UTF-8 text when the program ends. Nothing is written before that.
#ifndef ROUTEPIK_HOST_TERMINAL_STREAM_DISPLAY_H_
#define ROUTEPIK_HOST_TERMINAL_STREAM_DISPLAY_H_

#ifndef _WIN32
#include <termios.h>
#endif

#include <string>

#include "host/display.h"
#include "host/terminal/frame.h"
#include "host/terminal/key_input.h"

namespace routepik {

// The screen as text: each row's glyphs in UTF-8 (control codes as their
// CP437 pictures, never as the bytes themselves), trailing blanks dropped,
// each row ended by "\n", trailing empty rows dropped. An empty screen is
// the empty text.
std::string ScreenText(const Frame& frame);

class StreamDisplay : public Display {
 public:
  // Reads keys from input_fd and writes the final screen to output_fd.
  // When input_fd is a terminal (`routepik /H > help.txt`), its keys are
  // read one by one without echo until Finish, as on the terminal display;
  // when output_fd is a pipe or a socket (`routepik /H | less`), the
  // terminal's modes are left to the program that reads it.
  explicit StreamDisplay(int input_fd = 0, int output_fd = 1);
  ~StreamDisplay() override;

  void Present(const CellBuffer&) override {}
  std::string PollKey() override;
  void WaitForInput(int timeout_ms) override;
  // True once the input is at its end and no decoded key is left.
  bool InputEnded() override;
  bool Redirected() const override { return true; }
  void Finish(const CellBuffer& screen) override;
  int OutputError() const override { return output_error_; }

 private:
  void ReadInput();
  void RestoreInputModes();

  int input_fd_;
  int output_fd_;
  KeyInput input_;
  bool finished_ = false;
  int output_error_ = 0;
  bool modes_saved_ = false;
#ifdef _WIN32
  unsigned long saved_modes_ = 0;  // the console's input mode
#else
  termios saved_modes_{};
#endif
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_STREAM_DISPLAY_H_
