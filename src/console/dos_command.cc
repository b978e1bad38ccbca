#include "console/dos_command.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/screen.h"
#include "console/timer_event.h"
#include "host/display.h"
#include "host/environment.h"
#include "host/process.h"

namespace routepik {
namespace {

constexpr size_t kMaxCommandLength = 124;
// A line typed at the interpreter's own prompt, as DOS takes it.
constexpr size_t kMaxTypedLength = 127;

// The built-in interpreter writes where a child interpreter would: at the
// cursor, in the colours already on the screen. A program it starts gets
// the terminal for itself.
class ScreenConsole : public ConsoleSink {
 public:
  void Write(std::string_view text) override {
    Screen().WriteConsoleText(text);
  }
  void BeforeProgram() override {
    PresentScreen();
    CurrentDisplay().Suspend();
  }
  void AfterProgram() override { CurrentDisplay().Resume(); }
  std::optional<std::string> ReadLine() override;
};

// The countdown stands still for as long as a command runs, however the
// command ends.
class CountdownSuspension {
 public:
  CountdownSuspension() { SuspendTimerCountdown(); }
  ~CountdownSuspension() { ResumeTimerCountdown(); }
};

// COMSPEC as the host finds it: on POSIX the first entry spelled exactly
// so, as DOS looks the interpreter up; on Windows whatever its case
// (Windows spells it ComSpec).
std::optional<std::string> ComspecValue() { return GetEnvironment("COMSPEC"); }

// A DOS path (drive letter or backslash) goes through the drive map; any
// other value is a host path.
std::string HostProgramOf(const std::string& value) {
  bool dos = (value.size() >= 2 && value[1] == ':') ||
             value.find('\\') != std::string::npos;
  if (!dos) return value;
  try {
    DosPath path = FullDosPath(Utf8ToCp437(value));
    if (HasWildcards(path)) RaiseFailure(kIllegalFunctionCall);
    return HostPathOf(path);
  } catch (const Failure&) {
    RaiseFailure(kIllegalFunctionCall);
  }
}

void RunComspec(const std::string& value, std::string_view command) {
  ProcessRequest request;
  request.program = HostProgramOf(value);
  if (!command.empty()) {
    request.arguments = {"/C", Cp437ToUtf8(command)};
    // The interpreter parses its own command (cmd.exe would not read a
    // quoted one back).
    request.tail_as_is = true;
  }
  PresentScreen();
  CurrentDisplay().Suspend();
  ProcessResult result = CurrentProcessStarter().Run(request);
  std::optional<Display::CursorPosition> cursor =
      CurrentDisplay().ResumeAskingCursor();
  if (result.start_error == HostError::kOutOfMemory ||
      result.start_error == HostError::kBusy) {
    RaiseFailure(kOutOfMemory);
  }
  if (result.start_error != HostError::kNone) {
    RaiseFailure(kIllegalFunctionCall);
  }
  // The interpreter wrote to the display itself: the cursor is where it
  // left the display's (within the screen, where a taller terminal has
  // more rows or columns).
  if (cursor) {
    Screen().MoveCursor(std::clamp(cursor->row, 1, ScreenModel::kRows),
                        std::clamp(cursor->col, 1, ScreenModel::kCols));
  }
}

// One line typed at the prompt, shown as it is typed; nullopt once no key
// can come any more. No events are serviced: while a command runs the
// program does nothing else.
std::optional<std::string> ReadTypedLine() {
  std::string line;
  while (true) {
    PresentScreen();
    std::string key = ReadKey();
    if (key.empty()) {
      if (CurrentDisplay().InputEnded()) return std::nullopt;
      CurrentDisplay().WaitForInput(-1);
      continue;
    }
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == 13) {
      Screen().WriteConsoleText("\r\n");
      return line;
    }
    if (c == 8) {
      if (!line.empty()) {
        line.pop_back();
        Screen().WriteConsoleText("\b \b");
      }
    } else if (c >= 32 && key.size() == 1 && line.size() < kMaxTypedLength) {
      line += key;
      Screen().WriteConsoleText(key);
    }
  }
}

std::optional<std::string> ScreenConsole::ReadLine() { return ReadTypedLine(); }

CommandRunner* installed_runner = nullptr;

}  // namespace

bool HostInterpreterRunsBatchFiles() { return HostRunsBatchFiles(); }

void InstallCommandRunner(CommandRunner* runner) { installed_runner = runner; }

CommandRunner* InstalledCommandRunner() { return installed_runner; }

void RunCommand(std::string_view command) {
  if (command.size() > kMaxCommandLength) RaiseFailure(kIllegalFunctionCall);
  std::optional<std::string> comspec = ComspecValue();
  {
    CountdownSuspension suspension;
    if (comspec) {
      RunComspec(*comspec, command);
    } else {
      if (installed_runner == nullptr) RaiseFailure(kIllegalFunctionCall);
      PresentScreen();
      ScreenConsole console;
      installed_runner->Run(command, console);
    }
  }
  // The cursor is where the interpreter left it (the built-in one writes to
  // the model itself, another one's is asked from the display); on the
  // status line the line-end step brings it back into the window.
  if (Screen().cursor_row() == ScreenModel::kRows) Screen().LineEnd();
}

}  // namespace routepik
