// The hook run by the project's own command interpreter, in fm-open's
// process (POSIX).
#ifndef ROUTEPIK_FMOPEN_INTERPRETER_HOOK_H_
#define ROUTEPIK_FMOPEN_INTERPRETER_HOOK_H_

#include "fmopen/end_report.h"
#include "fmopen/open_plan.h"
#include "fmopen/status_file.h"

namespace routepik {

// Runs plan's batch file with its DOS path as %1 and gives fm-open's exit
// code: the last program's, or routepik's end as AfterRoutepik tells it
// when status is not null, with what follows in *next.
int RunHookInInterpreter(const OpenPlan& plan, StatusFile* status,
                         AfterEnd* next);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_INTERPRETER_HOOK_H_
