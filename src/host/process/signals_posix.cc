#include "host/process/signals_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "host/endings.h"

namespace routepik {
namespace {

enum class Rule { kEnd, kIgnore, kNote, kStop };
struct SignalRule {
  int sig;
  Rule rule;
};
// Every catchable signal whose default is not to ignore it; the real-time
// signals (SIGRTMIN to SIGRTMAX) end the program too.
constexpr SignalRule kSignalTable[] = {
    {SIGHUP, Rule::kEnd},     {SIGINT, Rule::kEnd},     {SIGQUIT, Rule::kEnd},
    {SIGILL, Rule::kEnd},     {SIGTRAP, Rule::kEnd},    {SIGABRT, Rule::kEnd},
    {SIGBUS, Rule::kEnd},     {SIGFPE, Rule::kEnd},     {SIGUSR1, Rule::kEnd},
    {SIGSEGV, Rule::kEnd},    {SIGUSR2, Rule::kEnd},    {SIGALRM, Rule::kEnd},
    {SIGTERM, Rule::kEnd},    {SIGXCPU, Rule::kEnd},    {SIGVTALRM, Rule::kEnd},
    {SIGPROF, Rule::kEnd},    {SIGIO, Rule::kEnd},      {SIGSYS, Rule::kEnd},
#ifdef SIGSTKFLT
    {SIGSTKFLT, Rule::kEnd},
#endif
#ifdef SIGPWR
    {SIGPWR, Rule::kEnd},
#endif
#ifdef SIGEMT
    {SIGEMT, Rule::kEnd},
#endif
#ifdef SIGLOST
    {SIGLOST, Rule::kEnd},
#endif
    {SIGPIPE, Rule::kIgnore}, {SIGXFSZ, Rule::kIgnore}, {SIGWINCH, Rule::kNote},
    {SIGCONT, Rule::kNote},   {SIGTSTP, Rule::kStop},
};

// The steps of an ending, set by the rooms that own what they undo.
std::atomic<EndingHook> ending_hooks[2] = {nullptr, nullptr};
static_assert(std::atomic<EndingHook>::is_always_lock_free);

void RunEndingHook(EndingStep step) {
  const EndingHook hook = ending_hooks[static_cast<int>(step)].load();
  if (hook != nullptr) hook();
}

// The program an ending is passed on to, and the first ending that was.
std::atomic<bool> passing_on{false};
std::atomic<pid_t> running_program{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);
volatile sig_atomic_t passed_ending = 0;

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t terminal_changed = 0;
bool installed = false;

// What each signal came as when the program started, as far as the
// process has had to know: it is read by the call that first sets the
// signal, never by a call of its own. Ignored, or watched by a handler
// installed before the program's own code ran (a sanitizer's), it is left
// so; set_here marks the signals the process set an action of its own for.
enum class Start : unsigned char { kUnknown, kDefault, kIgnored, kHandled };
Start start_of[NSIG];
bool set_here[NSIG];

Start StartOf(const struct sigaction& old) {
  if ((old.sa_flags & SA_SIGINFO) != 0 ||
      (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN)) {
    return Start::kHandled;
  }
  return old.sa_handler == SIG_IGN ? Start::kIgnored : Start::kDefault;
}

// Sets the action and notes what it replaced; *old (when given) gets that.
void SetNoted(int sig, const struct sigaction& action, struct sigaction* old) {
  struct sigaction replaced {};
  if (sigaction(sig, &action, &replaced) != 0) return;
  if (old != nullptr) *old = replaced;
  if (start_of[sig] == Start::kUnknown) start_of[sig] = StartOf(replaced);
  set_here[sig] = true;
}

// Sets the action unless the signal came ignored or watched: then what it
// came as is put back at once (the caller holds every signal meanwhile, so
// that none meets the action in between).
void Catch(int sig, const struct sigaction& action) {
  if (set_here[sig]) {
    sigaction(sig, &action, nullptr);
    return;
  }
  if (start_of[sig] == Start::kIgnored || start_of[sig] == Start::kHandled) {
    return;
  }
  struct sigaction replaced {};
  if (sigaction(sig, &action, &replaced) != 0) return;
  start_of[sig] = StartOf(replaced);
  if (start_of[sig] == Start::kDefault) {
    set_here[sig] = true;
  } else {
    sigaction(sig, &replaced, nullptr);
  }
}

struct sigaction EndingAction();

void OnEndingSignal(int sig) {
  int saved_errno = errno;
  const pid_t program = running_program.load();
  if (program > 0 && passing_on.load()) {
    // Armed again (it was reset on entry) for the ending this one becomes
    // once the program has ended, and for any that comes before.
    const struct sigaction again = EndingAction();
    sigaction(sig, &again, nullptr);
    if (passed_ending == 0) passed_ending = sig;
    kill(program, sig);
    errno = saved_errno;
    return;
  }
  // The files first: giving the terminal back can block on a stuck tty.
  RunEndingHook(EndingStep::kRemoveFiles);
  RunEndingHook(EndingStep::kGiveTerminalBack);
  ending_hooks[static_cast<int>(EndingStep::kGiveTerminalBack)].store(nullptr);
  // The handler was reset on entry (SA_RESETHAND), and the signal is not
  // blocked in here (SA_NODEFER): raising it again takes the default
  // course at once.
  raise(sig);
  errno = saved_errno;
}

void Wake() {
  if (wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
  }
}

void OnNotedSignal(int) {
  int saved_errno = errno;
  terminal_changed = 1;
  Wake();
  errno = saved_errno;
}

void OnStop(int) {
  int saved_errno = errno;
  RunEndingHook(EndingStep::kGiveTerminalBack);
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Continued: the display puts its modes back on SIGCONT.
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  errno = saved_errno;
}

struct sigaction EndingAction() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  return action;
}

}  // namespace

void SetAction(int sig, const struct sigaction& action, struct sigaction* old) {
  SetNoted(sig, action, old);
}

void DefaultAtStart(int sig) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  if (set_here[sig]) {
    sigaction(sig, &action, nullptr);
  } else if (start_of[sig] != Start::kHandled) {
    struct sigaction replaced {};
    if (sigaction(sig, &action, &replaced) != 0) return;
    if (StartOf(replaced) == Start::kHandled) {
      start_of[sig] = Start::kHandled;
      sigaction(sig, &replaced, nullptr);
      return;
    }
    set_here[sig] = true;
  } else {
    return;
  }
  start_of[sig] = Start::kDefault;
}

void ResetSignalsForExec(SavedActions* saved) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    saved->saved[sig] = false;
    if (!set_here[sig]) continue;
    action.sa_handler = start_of[sig] == Start::kIgnored ? SIG_IGN : SIG_DFL;
    saved->saved[sig] = sigaction(sig, &action, &saved->action[sig]) == 0;
  }
}

void PutSignalsBack(const SavedActions& saved) {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (saved.saved[sig]) sigaction(sig, &saved.action[sig], nullptr);
  }
}

void StartDefaultSignals(sigset_t* defaults) {
  sigemptyset(defaults);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (set_here[sig] && start_of[sig] != Start::kIgnored) {
      sigaddset(defaults, sig);
    }
  }
}

void InstallEndingTable() {
  if (installed) return;
  installed = true;
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  const struct sigaction ending = EndingAction();
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  struct sigaction noted {};
  sigemptyset(&noted.sa_mask);
  noted.sa_handler = OnNotedSignal;
  noted.sa_flags = SA_RESTART;
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = OnStop;
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (const SignalRule& entry : kSignalTable) {
    switch (entry.rule) {
      case Rule::kEnd:
        Catch(entry.sig, ending);
        break;
      case Rule::kIgnore:
        Catch(entry.sig, ignore);
        break;
      case Rule::kNote:
        Catch(entry.sig, noted);
        break;
      case Rule::kStop:
        Catch(entry.sig, stop);
        break;
    }
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Catch(sig, ending);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void PassEndingsToStartedPrograms(bool on) { passing_on.store(on); }

void HoldEndings(sigset_t* saved) {
  sigset_t endings;
  sigemptyset(&endings);
  for (const SignalRule& entry : kSignalTable) {
    if (entry.rule == Rule::kEnd) sigaddset(&endings, entry.sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&endings, sig);
  sigprocmask(SIG_BLOCK, &endings, saved);
}

void ReleaseEndings(const sigset_t& saved) {
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

void NoteRunningProgram(pid_t pid) { running_program.store(pid); }

int TakePassedEnding() {
  const int sig = passed_ending;
  passed_ending = 0;
  return sig;
}

void EndBySignal(int sig) {
  // With no program noted, the handler (armed again when the signal was
  // passed on) runs the ending as for any other.
  raise(sig);
  signal(sig, SIG_DFL);
  raise(sig);
  _exit(128 + sig);
}

namespace {
std::atomic<bool> end_when_reader_goes{false};
}  // namespace

void EndWhenOutputReaderGoes(bool on) { end_when_reader_goes.store(on); }

void OutputWriteFailed() {
  if (!end_when_reader_goes.load()) return;
  struct stat st;
  if (fstat(STDOUT_FILENO, &st) != 0 ||
      !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    return;
  }
  // The writing end of a pipe whose readers are all gone polls as an
  // error; a socket whose peer has gone, as hung up.
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  if (poll(&out, 1, 0) != 1 || (out.revents & (POLLERR | POLLHUP)) == 0) {
    return;
  }
  RunEndingHook(EndingStep::kRemoveFiles);
  RunEndingHook(EndingStep::kGiveTerminalBack);
  signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe_only, nullptr);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);
}

void SetEndingHook(EndingStep step, EndingHook hook) {
  ending_hooks[static_cast<int>(step)].store(hook);
}

int TerminalChangeWakeHandle() { return wake_pipe[0]; }

bool TakeTerminalChanged() {
  if (wake_pipe[0] >= 0) {
    char buf[64];
    while (read(wake_pipe[0], buf, sizeof buf) > 0) {
    }
  }
  if (!terminal_changed) return false;
  terminal_changed = 0;
  return true;
}

}  // namespace routepik
