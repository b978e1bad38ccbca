// The signal table of every program (the POSIX side of host/endings.h):
// every signal whose default action ends the process (all but SIGKILL and
// SIGSTOP, which cannot be caught) runs the ending hooks, then takes its
// default course. SIGXFSZ and SIGPIPE are ignored; SIGTSTP gives the
// terminal back before the program stops; SIGWINCH and SIGCONT are only
// noted.
#ifndef ROUTEPIK_HOST_PROCESS_SIGNALS_POSIX_H_
#define ROUTEPIK_HOST_PROCESS_SIGNALS_POSIX_H_

namespace routepik {

// Reads what each signal was set to when the process started, if that has
// not been done: before the process changes any disposition of its own.
void NoteStartSignalDispositions();

// In a child between fork and execve (async-signal-safe): every signal
// gets the disposition the process inherited at start, so the program
// started finds SIGPIPE at its default and a signal ignored by nohup still
// ignored.
void ResetSignalsForExec();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_PROCESS_SIGNALS_POSIX_H_
