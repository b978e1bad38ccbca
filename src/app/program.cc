#include "app/program.h"

#include <functional>
#include <string>
#include <vector>

#include "app/usage_screen.h"
#include "base/failure.h"
#include "console/command_text.h"
#include "console/end_status.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/text_file.h"
#include "console/timer_event.h"
#include "install/installer.h"
#include "openwith/open_request.h"

namespace routepik {
namespace {

// The open request works on this copy of the command text in place.
std::string OpenRequestText;

constexpr char kInstallerSwitch[] = "/CONFIG";
// Tested in this order; each is compared with the whole command text.
constexpr const char* kHelpSwitches[] = {"/H", "-H", "/?", "-?", "?", "H"};

bool IsHelpSwitch(const std::string& folded) {
  for (const char* help_switch : kHelpSwitches) {
    if (folded == help_switch) return true;
  }
  return false;
}

void StartUp() {
  SelectTextMode();
  SetScreenSize(80, 25);
  SetColor(7, 0);
  ClearScreen();
}

enum class Mode { kUsage, kInstaller, kHelp, kOpenRequest };

Mode ModeOf(const std::string& command_text) {
  // A command line that could not be carried whole is no switch, whatever
  // is left of it.
  if (!CommandLineIsWhole()) return Mode::kOpenRequest;
  const std::string folded = UpperCase(command_text);
  if (command_text.empty()) return Mode::kUsage;
  if (folded == kInstallerSwitch) return Mode::kInstaller;
  if (IsHelpSwitch(folded)) return Mode::kHelp;
  return Mode::kOpenRequest;
}

void Dispatch(Mode mode, const std::string& command_text) {
  if (mode == Mode::kUsage) {
    ShowUsage();
  } else if (mode == Mode::kInstaller) {
    RunInstaller();
    ShowInstallerClosingText();
  } else if (mode == Mode::kHelp) {
    ShowHelp();
  } else {
    OpenRequestText = command_text;
    RunOpenRequest(OpenRequestText);
    ClearScreen();
  }
}

[[noreturn]] void NormalExit() {
  DisableTimerEvent();
  SetColor(7, 0);
  EndProgram();
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments,
               const std::function<bool()>& open_display) {
  SetCommandLine(arguments);
  const std::string command_text = GetCommandText();
  const Mode mode = ModeOf(command_text);
  if (mode == Mode::kOpenRequest) ClearEarlierLaunchScript(command_text);
  ForgetEnd();
  if (open_display && !open_display()) {
    NoteEnd({kEndTerminal, kTerminalUnusable});
    WriteEndStatus();
    return 1;
  }
  int exit_code = 0;
  try {
    try {
      // A run starts with the timer event disabled and not held, also when
      // an earlier run in the same process ended through a failure.
      ResetTimerEvent();
      StartUp();
      Dispatch(mode, command_text);
      NormalExit();
    } catch (const Failure& failure) {
      ReportFailureAndEnd(failure);
    }
  } catch (const ProgramEnd& end) {
    exit_code = end.exit_code;
  } catch (const Failure&) {
    // The failure report itself failed (its key wait found the input
    // ended): the program still ends as the report would have ended it.
    exit_code = 255;
  }
  FinishScreen();
  WriteEndStatus();
  return exit_code;
}

}  // namespace routepik
