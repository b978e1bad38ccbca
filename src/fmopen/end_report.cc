#include "fmopen/end_report.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/end_status.h"
#include "console/text_file.h"
#include "host/environment.h"
#include "host/pause.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

// What routepik's own reader makes of an association file: "" when it
// reads it whole, otherwise the line at fault and how to mend it.
std::string AssociationFileFault(const std::string& path) {
  const std::string shown = ConsoleText(path);
  const std::string mend = "; routepik-assoc edit " +
                           ConsoleText(KindOfAssociationPath(path)) +
                           " mends it";
  int line = 0;
  try {
    EntryList programs, options, placements;
    ReadAssociationFile(path, &programs, &options, &placements, &line);
    return "";
  } catch (const Failure& failure) {
    DiscardAllFiles();
    if (line == 0) return shown + " cannot be read (" + failure.message() + ")";
    if (failure.code() == kInputPastEndOfFile && line == 1) {
      return shown + " is empty" + mend;
    }
    if (failure.code() == kIllegalFunctionCall) {
      return shown + " line " + std::to_string(line) +
             ": no placement character" + mend;
    }
    return shown + " line " + std::to_string(line) + " cannot be read (" +
           failure.message() + ")";
  }
}

// What routepik met at its error exit: the file the failure was about,
// used so (console/end_status.h), and the failure's message. Only an
// association file being read is read again, for the line at fault.
std::string ErrorExitReason(const std::string& use, const std::string& file,
                            const std::string& message) {
  struct UseWords {
    const char* use;
    const char* words;
  };
  constexpr UseWords kUseWords[] = {
      {kUseFind, "cannot look for "},
      {kUseRead, "cannot read "},
      {kUseWrite, "cannot write "},
  };
  if (use == kUseRead && !file.empty()) {
    const std::string fault = AssociationFileFault(file);
    if (!fault.empty()) return fault;
  }
  for (const UseWords& words : kUseWords) {
    if (use == words.use && !file.empty()) {
      return words.words + ConsoleText(file) + ": " + ConsoleText(message);
    }
  }
  return "routepik ended at \"Error in the command line\": " +
         ConsoleText(message);
}

}  // namespace

void PauseForUser() {
  if (GetEnvironment("ROUTEPIK_PAUSE") == "0") return;
  PauseForAnyKey("Press any key to return");
}

void PrintReason(const std::string& message) {
  std::fprintf(stderr, "fm-open: %s\n", message.c_str());
}

int EndWithReason(const std::string& message, int code) {
  PrintReason(message);
  PauseForUser();
  return code;
}

std::string CommandWordOf(const std::string& program) {
  const size_t start = program.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return program.substr(start, program.find_first_of(" \t", start) - start);
}

std::string KindOfAssociationPath(const std::string& path) {
  std::string name = path.substr(path.find_last_of("\\/:") + 1);
  if (name.size() > 4 && FoldDosName(name.substr(name.size() - 4)) == ".DAT") {
    name.resize(name.size() - 4);
  }
  return name;
}

int AfterRoutepik(const OpenPlan& plan, const HookRun& run,
                  const std::string& line) {
  const int program_code = run.exit_code;
  if (line.empty()) {
    // routepik wrote nothing: it never ran, or it was ended from outside
    // (its ending was passed on and is fm-open's own).
    if (run.started_any) return program_code;
    return EndWithReason(
        "routepik could not be started: " + ConsoleText(plan.batch_name) +
            " starts it as " + ConsoleText(plan.routepik_word),
        kExitRoutepikNotStarted);
  }
  const std::vector<std::string> fields = EndStatusFields(line, 4);
  const std::string& end = fields[0];
  auto field = [&fields](size_t i) {
    return i < fields.size() ? fields[i] : std::string();
  };
  if (end == kEndChosen && run.refused_redirection) {
    return EndWithReason(
        "entry " + ConsoleText(field(1)) + " of " + ConsoleText(field(2)) +
            " sends a redirection onto the file being opened (" +
            ConsoleText(*run.refused_redirection) +
            "): nothing was started; routepik-assoc edit " +
            ConsoleText(KindOfAssociationPath(field(2))) + " changes it",
        kExitFailed);
  }
  if (end == kEndChosen) {
    const std::optional<Interpreter::StartTry>& last = run.last_start;
    if (!last || last->result == Interpreter::StartTry::Result::kStarted) {
      return program_code;
    }
    const std::string program = field(3);
    const std::string entry =
        "entry " + ConsoleText(field(1)) + " of " + ConsoleText(field(2));
    const std::string named = "\"" + QuotedName(Cp437ToUtf8(program)) + "\"";
    // cmd.exe does not say what it tried: the launch script's one command.
    if (!last->word.empty() &&
        FoldDosName(last->word) != FoldDosName(CommandWordOf(program))) {
      return EndWithReason(
          "the launch script did not start " + named + ", " + entry + " (" +
              QuotedName(Cp437ToUtf8(last->word)) + " could not be started)",
          kExitProgramNotStarted);
    }
    if (last->result == Interpreter::StartTry::Result::kNotFound) {
      return EndWithReason("the program " + named + " was not found: it is " +
                               entry + "; routepik-assoc edit " +
                               ConsoleText(KindOfAssociationPath(field(2))) +
                               " changes it",
                           kExitProgramNotStarted);
    }
    return EndWithReason(
        "the program " + named + " could not be started: it is " + entry,
        kExitProgramNotStarted);
  }
  if (end == kEndNotFound) {
    return EndWithReason("routepik found no file " + ConsoleText(plan.dos_path),
                         kExitRoutepikNotFound);
  }
  if (end == kEndLocked) {
    return EndWithReason("another routepik or routepik-assoc is changing " +
                             ConsoleText(field(1)) + "; try again",
                         kExitErrorExit);
  }
  if (end == kEndError) {
    return EndWithReason(ErrorExitReason(field(1), field(2), field(3)),
                         kExitErrorExit);
  }
  if (end == kEndTaught) {
    return EndWithReason("routepik knows " +
                             ConsoleText(KindOfAssociationPath(field(1))) +
                             " files now (" + ConsoleText(field(1)) +
                             "): open the file again to use what it learnt",
                         kExitTaught);
  }
  if (end == kEndDeclined) {
    return EndWithReason("nothing was learnt: routepik still does not know " +
                             ConsoleText(KindOfAssociationPath(field(1))) +
                             " files",
                         kExitDeclined);
  }
  if (end == kEndTerminal) {
    if (field(1) == kTerminalSmall) {
      return EndWithReason(
          "the terminal was too small for routepik (it needs 80 x 24), and "
          "its notice was left: nothing was opened",
          kExitTerminal);
    }
    return EndWithReason(
        "routepik could not use this terminal: nothing was opened",
        kExitTerminal);
  }
  return program_code;
}

}  // namespace routepik
