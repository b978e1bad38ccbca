#include "openwith/open_request.h"

#include "base/failure.h"
#include "console/command_text.h"
#include "console/end_status.h"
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

void SplitCommandText(const std::string& command_text) {
  if (!SplitOpenPaths(command_text, &OpenPaths)) {
    RaiseFailure(kIllegalFunctionCall);
  }
}

[[noreturn]] void EndTargetNotFound() {
  NoteEnd({kEndNotFound});
  for (const char* line : kNotFoundLines) PrintLine(line);
  EndProgram();
}

}  // namespace

bool SplitOpenPaths(const std::string& command_text, OpenPathsRecord* paths) {
  // Only character 32 separates words; the install directory is the rest
  // of the line after the second blank, blanks and further words included.
  const size_t first = command_text.find(' ');
  if (first == std::string::npos) return false;
  const size_t second = command_text.find(' ', first + 1);
  if (second == std::string::npos) return false;
  paths->target_file = command_text.substr(0, first);
  paths->file_manager_directory =
      command_text.substr(first + 1, second - first - 1);
  paths->install_directory = command_text.substr(second + 1);
  return true;
}

void ClearEarlierLaunchScript(const std::string& command_text) noexcept {
  OpenPathsRecord paths;
  if (SplitOpenPaths(command_text, &paths)) {
    RemoveLaunchScriptQuietly(paths.file_manager_directory);
  }
}

void RunOpenRequest(std::string& command_text) {
  OpenPaths = {};
  try {
    SplitCommandText(command_text);
    // A character the command line could not carry (bytes that are not
    // UTF-8, a character with no CP437 form) would turn one path into
    // another if it were dropped.
    if (!CommandLineIsWhole()) RaiseFailure(kBadFileName);
    command_text = OpenPaths.target_file;
    const uint32_t matches =
        AboutFile(FailedUse::kFinding, OpenPaths.target_file,
                  [] { return CountFiles(OpenPaths.target_file); });
    StartClock();
    if (matches == 0) EndTargetNotFound();
    DrawTitleScreen();
    const std::string association =
        AssociationFileName(OpenPaths.install_directory, OpenPaths.target_file);
    if (AboutFile(FailedUse::kFinding, association,
                  [&] { return CountFiles(association); }) != 0) {
      ChooseProgram(OpenPaths.target_file);
    } else {
      TeachFormat();
    }
  } catch (const Failure& failure) {
    // With the file it was about, which fm-open names (and reads for the
    // line at fault when it was the association file being read).
    NoteErrorEnd(failure);
    ErrorExit();
  }
}

}  // namespace routepik
