// The Windows side of host/endings.h, as the process starter sees it: the
// program started and waited for, which a console control event reaches
// as well, so that this process waits for it before its own ending.
#ifndef ROUTEPIK_HOST_PROCESS_ENDINGS_WIN32_H_
#define ROUTEPIK_HOST_PROCESS_ENDINGS_WIN32_H_

namespace routepik {

// The process handle (a HANDLE) of the program that runs; nullptr when
// none does.
void NoteRunningProgram(void* process);

// Runs the ending hooks as an ending does (the files, then the console),
// once.
void RunEndingHooks();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_ENDINGS_WIN32_H_
