#include "openwith/open_request.h"

#include "app/program.h"
#include "console/failure.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "openwith/association_file.h"
#include "openwith/chooser.h"
#include "openwith/count_files.h"
#include "openwith/launch_script.h"
#include "openwith/teach_format.h"
#include "screens/title_screen.h"

namespace routepik {

OpenPathsRecord OpenPaths;

namespace {

constexpr const char* kNotFoundLines[] = {
    "",
    "File not found...",
    "Please, check the spelling.",
    "Type ROUTEPIK /H to get help.",
    "",
};

// Only character 32 separates words; the install directory is the rest of
// the line after the second blank, blanks and further words included.
void SplitCommandText(const std::string& command_text) {
  const size_t first = command_text.find(' ');
  if (first == std::string::npos) RaiseFailure(kIllegalFunctionCall);
  const std::string rest = command_text.substr(first + 1);
  const size_t second = rest.find(' ');
  if (second == std::string::npos) RaiseFailure(kIllegalFunctionCall);
  OpenPaths.target_file = command_text.substr(0, first);
  OpenPaths.file_manager_directory = rest.substr(0, second);
  OpenPaths.install_directory = rest.substr(second + 1);
}

[[noreturn]] void EndTargetNotFound() {
  for (const char* line : kNotFoundLines) PrintLine(line);
  // The hook script runs whatever NEXT.BAT is left once the program ends;
  // an earlier open's script would start that open's program again.
  RemoveLaunchScriptQuietly();
  EndProgram();
}

}  // namespace

void RunOpenRequest(std::string& command_text) {
  // A cleanup left from an earlier run would act on that run's paths.
  SetErrorExitCleanup(nullptr);
  try {
    SplitCommandText(command_text);
    // From here on the file-manager directory is known: the error exit
    // removes any NEXT.BAT there, as the not-found end does, so that no
    // earlier open's script survives a failed one.
    SetErrorExitCleanup(&RemoveLaunchScriptQuietly);
    command_text = OpenPaths.target_file;
    const uint32_t matches = CountFiles(OpenPaths.target_file);
    StartClock();
    if (matches == 0) EndTargetNotFound();
    DrawTitleScreen();
    if (CountFiles(AssociationFileName(OpenPaths.install_directory,
                                       OpenPaths.target_file)) != 0) {
      ChooseProgram(OpenPaths.target_file);
    } else {
      TeachFormat();
    }
  } catch (const Failure&) {
    ErrorExit();
  }
  SetErrorExitCleanup(nullptr);
}

}  // namespace routepik
