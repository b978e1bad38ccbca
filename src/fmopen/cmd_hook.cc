#include "fmopen/cmd_hook.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/end_status.h"
#include "fmopen/end_report.h"
#include "fmopen/hook_run.h"
#include "host/drive_map.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

// cmd.exe's exit code for a command that names no program it can find.
constexpr int kCmdNoSuchCommand = 9009;

// Whether a DOS path leads to a regular file.
bool IsRegularDosFile(const std::string& dos) {
  std::string host;
  try {
    host = HostPathOf(FullDosPath(dos));
  } catch (const Failure&) {
    return false;
  }
  HostStat st;
  return CurrentFileSystem().Stat(host, &st) == 0 && st.regular;
}

// Whether cmd.exe finds the program a command word (CP437) names: the file
// itself or with one of PATHEXT's extensions, in the current directory or
// on PATH when the word names no directory.
bool CmdFindsProgram(const std::string& word) {
  if (word.empty()) return false;
  std::vector<std::string> extensions = {""};
  for (const std::string& ext : SplitHostPathList(
           GetEnvironment("PATHEXT").value_or(".COM;.EXE;.BAT;.CMD"))) {
    if (!ext.empty()) extensions.push_back(Utf8ToCp437(ext));
  }
  for (const std::string& ext : extensions) {
    if (IsRegularDosFile(word + ext)) return true;
  }
  return word.find_first_of("\\/:") == std::string::npos &&
         FindProgramOnPath(Cp437ToUtf8(word)).has_value();
}

// What cmd.exe tells of a hook's run: its exit code. A hook whose routepik
// never started ends at its CALL of a NEXT.BAT that is not there, which
// fails. A chosen program that cmd.exe cannot find ends the launch
// script's command with 9009, which a CALL may hand back only as a
// failure (wine's gives 1): then the program itself is looked for.
HookRun RunOfCmd(int exit_code, const std::string& program) {
  HookRun run;
  run.exit_code = exit_code;
  run.started_any = exit_code == 0;
  const bool not_found = exit_code == kCmdNoSuchCommand ||
                         (exit_code != 0 && !program.empty() &&
                          !CmdFindsProgram(CommandWordOf(program)));
  run.last_start = Interpreter::StartTry{
      "", not_found ? Interpreter::StartTry::Result::kNotFound
                    : Interpreter::StartTry::Result::kStarted};
  return run;
}

// Runs the extension's batch file as the file manager does on Windows:
// "%ComSpec% /C", the batch file quoted, the DOS path as %1. cmd.exe drops
// the first and the last quote of what follows /C, hence the outer pair.
// False, with fm-open's exit code in *code, when cmd.exe cannot be
// started (said why).
bool RunBatchFileInHostInterpreter(const OpenPlan& plan, int* code) {
  const std::optional<std::string> comspec = GetEnvironment("COMSPEC");
  if (!comspec || comspec->empty()) {
    *code = EndWithReason("COMSPEC is not set: there is no cmd.exe to run " +
                          ConsoleText(plan.batch_name));
    return false;
  }
  ProcessRequest request;
  request.program = *comspec;
  request.arguments = {"/C", "\"\"" + plan.batch_path + "\" " +
                                 Cp437ToUtf8(plan.dos_path) + "\""};
  request.tail_as_is = true;
  std::fflush(nullptr);
  ProcessResult result;
  {
    const EndingsPassedOn passed_on;
    result = CurrentProcessStarter().Run(request);
  }
  if (result.start_error != HostError::kNone) {
    *code = EndWithReason("cannot start " + QuotedName(*comspec) + " (" +
                          FailureMessage(FailureOfHostResult(
                              HostErrorResult(result.start_error))) +
                          ")");
    return false;
  }
  *code = result.exit_code;
  return true;
}

}  // namespace

int RunHookInCmd(const OpenPlan& plan, StatusFile* status, AfterEnd* next) {
  *next = AfterEnd::kNone;
  int code = 0;
  if (!RunBatchFileInHostInterpreter(plan, &code)) return code;
  if (status == nullptr || !status->made()) return code;
  const std::string line = status->TakeLine();
  const std::vector<std::string> fields = EndStatusFields(line, 4);
  const std::string program =
      fields.size() == 4 && fields[0] == kEndChosen ? fields[3] : "";
  return AfterRoutepik(plan, RunOfCmd(code, program), line, next);
}

}  // namespace routepik
