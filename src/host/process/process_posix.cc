#include "host/process/process_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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


// Writes the whole errno to the parent; nothing but async-signal-safe calls
// may run between fork and execve.
void ReportStartError(int fd, int err) {
  const char* p = reinterpret_cast<const char*>(&err);
  size_t left = sizeof err;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// Puts fd in place of target in the child. A descriptor that already is
// the target only loses its close-on-exec flag (dup2 onto itself would
// leave it set).
bool Redirect(int fd, int target) {
  if (fd < 0) return true;
  if (fd == target) {
    int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && ::fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) == 0;
  }
  return ::dup2(fd, target) >= 0;
}

}  // namespace

ProcessResult PosixProcessStarter::Run(const ProcessRequest& request) {
  ProcessResult result;
  // Everything the child needs is built before the fork: the child must not
  // allocate.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const std::string& arg : request.arguments) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  // The child reports a failed execve through this pipe; a pipe closed by a
  // successful execve (close-on-exec) says the program runs.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    result.start_error = HostErrorOfSystemError(errno);
    return result;
  }

  // Before this process sets any of its own, so that the child can be
  // given what the process inherited.
  NoteStartSignalDispositions();
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int, old_quit;
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);

  // No ending may find the program started but not yet noted: it would
  // end this process and leave the program running.
  sigset_t mask;
  HoldEndings(&mask);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Not a handler of ours may run in the child: an ending signal there
    // would remove the parent's files being written.
    ResetSignalsForExec();
    ReleaseEndings(mask);
    if (!Redirect(request.input, 0) || !Redirect(request.output, 1)) {
      ReportStartError(report[1], errno);
      ::_exit(127);
    }
    ::execve(request.program.c_str(), argv.data(), environ);
    ReportStartError(report[1], errno);
    ::_exit(127);
  }
  int fork_error = pid < 0 ? errno : 0;
  if (pid > 0) NoteRunningProgram(pid);
  ReleaseEndings(mask);
  ::close(report[1]);

  if (pid > 0) {
    int child_error = 0;
    ssize_t got;
    do {
      got = ::read(report[0], &child_error, sizeof child_error);
    } while (got < 0 && errno == EINTR);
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
    if (got == static_cast<ssize_t>(sizeof child_error)) {
      result.start_error = HostErrorOfSystemError(child_error);
    } else if (waited == pid && WIFEXITED(status)) {
      result.exit_code = WEXITSTATUS(status);
    } else if (waited == pid && WIFSIGNALED(status)) {
      result.exit_code = 128 + WTERMSIG(status);
    }
  } else {
    result.start_error = HostErrorOfSystemError(fork_error);
  }
  ::close(report[0]);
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
  NoteStartSignalDispositions();
  // Still this program when the exec fails: its own dispositions are put
  // back then.
  std::vector<struct sigaction> saved(NSIG);
  for (int sig = 1; sig < NSIG; ++sig) {
    ::sigaction(sig, nullptr, &saved[static_cast<size_t>(sig)]);
  }
  ResetSignalsForExec();
  ::execvp(argv[0], argv.data());
  const int err = errno;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP) continue;
    ::sigaction(sig, &saved[static_cast<size_t>(sig)], nullptr);
  }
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
    if (CurrentFileSystem().Stat(candidate, &st) == 0 &&
        st.regular && st.executable) {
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
