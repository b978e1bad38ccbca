// The hook run by cmd.exe, where the host runs batch files itself
// (Windows).
#ifndef ROUTEPIK_FMOPEN_CMD_HOOK_H_
#define ROUTEPIK_FMOPEN_CMD_HOOK_H_

#include "fmopen/end_report.h"
#include "fmopen/open_plan.h"
#include "fmopen/status_file.h"

namespace routepik {

// Runs plan's batch file through "%ComSpec% /C" and gives fm-open's exit
// code; status, when not null, is the file the hook's routepik writes its
// end to; *next as AfterRoutepik gives it.
int RunHookInCmd(const OpenPlan& plan, StatusFile* status, AfterEnd* next);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_CMD_HOOK_H_
