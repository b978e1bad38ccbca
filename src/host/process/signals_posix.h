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

// Sets a signal's action (*old, when given, gets the one it replaced) and
// notes, the first time, what the signal came as: the programs started
// then find it as it came.
void SetAction(int sig, const struct sigaction& action, struct sigaction* old);

// The signal counts as not ignored at start (so that the programs started
// and the program run in its place find it at its default), and is set to
// its default here; one something watched before the process did is left
// alone.
void DefaultAtStart(int sig);

// What ResetSignalsForExec replaced, to put back when the exec fails.
struct SavedActions {
  struct sigaction action[NSIG];
  bool saved[NSIG];
};

// Every signal the process set an action of its own for gets the
// disposition it came with, so the program run in its place finds SIGPIPE
// at its default and a signal ignored by nohup still ignored; the others
// are as they came already (a handler does not outlive execve).
void ResetSignalsForExec(SavedActions* saved);
void PutSignalsBack(const SavedActions& saved);

// The signals a program started must find at their defaults: those the
// process set an action of its own for, but those it came with ignored
// (which stay ignored across execve, as the process leaves them ignored).
// Exec puts caught signals back to their defaults itself; named here
// too, they cost posix_spawn one call each in the child, where one not
// named costs a read and then the reset.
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
