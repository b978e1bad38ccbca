#include "fmopen/interpreter_hook.h"

#include <cstdio>

#include "console/text.h"
#include "fmopen/end_report.h"
#include "fmopen/hook_run.h"
#include "host/environment.h"
#include "shell/clicked_file.h"
#include "shell/interpreter.h"

namespace routepik {
namespace {

HookRun RunOf(const Interpreter& interpreter) {
  HookRun run;
  run.exit_code = interpreter.last_exit_code();
  run.started_any = interpreter.programs_started() > 0;
  run.last_start = interpreter.last_start();
  run.refused_redirection = interpreter.refused_redirection();
  return run;
}

}  // namespace

int RunHookInInterpreter(const OpenPlan& plan, StatusFile* status) {
  // Read and taken out of the environment by the interpreter below, before
  // it starts anything.
  SetEnvironment(kClickedFileVariable, EncodeClickedFile(plan.clicked));
  StdoutConsole console;
  Interpreter interpreter(console);
  {
    const EndingsPassedOn passed_on;
    const TerminalModesKept modes_kept;
    interpreter.RunBatchFile(plan.batch_path, {plan.batch_name, plan.dos_path});
  }
  std::fflush(stdout);
  if (status == nullptr || !status->made()) {
    return interpreter.last_exit_code();
  }
  return AfterRoutepik(plan, RunOf(interpreter), status->TakeLine());
}

}  // namespace routepik
