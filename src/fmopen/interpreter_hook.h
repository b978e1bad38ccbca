// The hook run by the project's own command interpreter, in fm-open's
// process (POSIX).
#ifndef ROUTEPIK_FMOPEN_INTERPRETER_HOOK_H_
#define ROUTEPIK_FMOPEN_INTERPRETER_HOOK_H_

#include "fmopen/open_plan.h"
#include "fmopen/status_file.h"

namespace routepik {

// Runs plan's batch file with its DOS path as %1 and gives fm-open's exit
// code: the last program's, or routepik's end as AfterRoutepik tells it
// when status is not null.
int RunHookInInterpreter(const OpenPlan& plan, StatusFile* status);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_INTERPRETER_HOOK_H_
