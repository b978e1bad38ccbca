#include "host/process/process_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cstring>
#include <string>
#include <vector>

#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host.h"
#include "host/host_path.h"
#include "host/process/signals_posix.h"
#include "host/system_error.h"

extern char** environ;

namespace routepik {
namespace {

// Puts fd in place of target in the program started. A descriptor that
// already is the target only loses its close-on-exec flag, as a dup2
// action onto itself does.
int AddRedirection(posix_spawn_file_actions_t* actions, int fd, int target) {
  if (fd < 0) return 0;
  return ::posix_spawn_file_actions_adddup2(actions, fd, target);
}

// The terminal's modes to put back after a program ended by a signal.
struct KeptModes {
  bool on = false;
  int fd = -1;
  termios modes{};
};
KeptModes kept_modes;

void PutKeptModesBack() {
  if (!kept_modes.on) return;
  // Only the foreground may set them; a background process would be
  // stopped for trying.
  if (::tcgetpgrp(kept_modes.fd) != ::getpgrp()) return;
  ::tcsetattr(kept_modes.fd, TCSADRAIN, &kept_modes.modes);
}

}  // namespace

void KeepTerminalModesForStartedPrograms(bool on) {
  kept_modes.on = false;
  if (!on) return;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::isatty(fd) && ::tcgetattr(fd, &kept_modes.modes) == 0) {
      kept_modes.fd = fd;
      kept_modes.on = true;
      return;
    }
  }
}

void WaitForProgramsByDefault() { DefaultAtStart(SIGCHLD); }

void EndWhenStarterEnds() {
#ifdef __linux__
  const pid_t starter = ::getppid();
  if (::prctl(PR_SET_PDEATHSIG, SIGHUP) != 0) return;
  // Ended before it was asked: the hangup never comes by itself.
  if (::getppid() != starter) ::raise(SIGHUP);
#endif
}

ProcessResult PosixProcessStarter::Run(const ProcessRequest& request) {
  ProcessResult result;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const std::string& arg : request.arguments) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  // posix_spawn starts the program without copying this process (a vfork
  // on Linux), which is most of what a start costs, and says itself when
  // the program could not be run.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  int setup_error = AddRedirection(&actions, request.input, 0);
  if (setup_error == 0) {
    setup_error = AddRedirection(&actions, request.output, 1);
  }
  if (setup_error == 0) {
    setup_error = AddRedirection(&actions, request.error, 2);
  }

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int, old_quit;
  SetAction(SIGINT, ignore, &old_int);
  SetAction(SIGQUIT, ignore, &old_quit);

  // No ending may find the program started but not yet noted: it would
  // end this process and leave the program running. The program itself
  // starts with the mask as it was, and with no handler of ours: an ending
  // signal there must not remove the files this process is writing.
  sigset_t mask;
  HoldEndings(&mask);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t defaults;
  StartDefaultSignals(&defaults);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setsigmask(&attributes, &mask);
  ::posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  int start_error = setup_error;
  // A program that cannot be run is told before the start: posix_spawn
  // says so itself where it shares the child's memory, but not where the
  // start is a fork after all (under Valgrind), which would end in a child
  // exiting with 127 as if it had run.
  if (start_error == 0 &&
      ::faccessat(AT_FDCWD, request.program.c_str(), X_OK, AT_EACCESS) != 0) {
    start_error = errno;
  }
  if (start_error == 0) {
    start_error = ::posix_spawn(&pid, request.program.c_str(), &actions,
                                &attributes, argv.data(), environ);
    if (start_error != 0) pid = -1;
  }
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (pid > 0) NoteRunningProgram(pid);
  ReleaseEndings(mask);

  if (pid > 0) {
    // Waited for without reaping it first: while its number is noted, it
    // must stay the program's, not be given to another process.
    siginfo_t info;
    int ended;
    do {
      ended = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    } while (ended < 0 && errno == EINTR);
    HoldEndings(&mask);
    NoteRunningProgram(0);
    int status = 0;
    pid_t waited;
    do {
      waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    ReleaseEndings(mask);
    // What the program did to directories this process has listed is not
    // in the views it keeps.
    ForgetDosViews();
    if (waited == pid && WIFEXITED(status)) {
      result.exit_code = WEXITSTATUS(status);
    } else if (waited == pid && WIFSIGNALED(status)) {
      result.exit_code = 128 + WTERMSIG(status);
      PutKeptModesBack();
    }
  } else {
    result.start_error = HostErrorOfSystemError(start_error);
  }
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  // An ending passed on to the program is this process's own now that the
  // program has ended.
  if (const int sig = TakePassedEnding()) EndBySignal(sig);
  return result;
}

std::string RunInPlaceOfThisProcess(const std::vector<std::string>& words) {
  if (words.empty()) return std::strerror(ENOENT);
  std::vector<std::string> copies(words);
  std::vector<char*> argv;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Still this program when the exec fails: its own dispositions are put
  // back then.
  SavedActions saved;
  ResetSignalsForExec(&saved);
  ::execvp(argv[0], argv.data());
  const int err = errno;
  PutSignalsBack(saved);
  return std::strerror(err);
}

std::optional<std::string> FindProgramOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const std::optional<std::string> path = GetEnvironment("PATH");
  for (const std::string& dir :
       SplitHostPathList(path ? *path : "/usr/bin:/bin")) {
    const std::string candidate =
        JoinHostPath(dir.empty() ? std::string_view(".") : dir, name);
    HostStat st;
    if (CurrentFileSystem().Stat(candidate, &st) == 0 && st.regular &&
        st.executable) {
      return candidate;
    }
  }
  return std::nullopt;
}

bool HostRunsBatchFiles() { return false; }

int64_t CurrentProcessId() { return static_cast<int64_t>(::getpid()); }

bool ProcessMayExist(int64_t pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

ProcessStarter& CurrentProcessStarter() {
  return CurrentHost().process_starter();
}

}  // namespace routepik
