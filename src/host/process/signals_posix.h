// The signal table of every program (the POSIX side of host/endings.h):
// every signal whose default action ends the process (all but SIGKILL and
// SIGSTOP, which cannot be caught) runs the ending hooks, then takes its
// default course, or, while endings are passed on and a program started
// runs, is sent to that program and taken once it has ended. SIGXFSZ and
// SIGPIPE are ignored; SIGTSTP gives the terminal back before the program
// stops; SIGWINCH and SIGCONT are only noted.
#ifndef ROUTEPIK_HOST_PROCESS_SIGNALS_POSIX_H_
#define ROUTEPIK_HOST_PROCESS_SIGNALS_POSIX_H_

#include <signal.h>
#include <sys/types.h>

namespace routepik {

// Reads what each signal was set to when the process started, if that has
// not been done: before the process changes any disposition of its own.
void NoteStartSignalDispositions();

// The signal counts as not ignored at start (so that the programs started
// and the program run in its place find it at its default), and is set to
// its default here; one the process watches itself is left alone.
void DefaultAtStart(int sig);

// Every signal gets the disposition the process inherited at start, so the
// program run in its place finds SIGPIPE at its default and a signal
// ignored by nohup still ignored.
void ResetSignalsForExec();

// The signals a program started must find at their defaults: all but those
// the process inherited ignored (which stay ignored across execve, as the
// process leaves them ignored).
void StartDefaultSignals(sigset_t* defaults);

// Blocks every ending signal (*saved: the mask before), so that none comes
// between the fork of a program and the note of its number, or between
// its end and the note that it is gone; ReleaseEndings puts the mask back,
// and what came meanwhile is taken then.
void HoldEndings(sigset_t* saved);
void ReleaseEndings(const sigset_t& saved);

// The program started and waited for, which an ending is passed on to
// while PassEndingsToStartedPrograms is on; 0 when none runs. Called with
// the endings held.
void NoteRunningProgram(pid_t pid);

// The first ending passed on since the last call; 0 when none was.
int TakePassedEnding();

// Ends the process by sig as an ending does: the ending hooks, then the
// signal's default course.
[[noreturn]] void EndBySignal(int sig);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_SIGNALS_POSIX_H_
