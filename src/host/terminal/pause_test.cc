#include "host/pause.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/endings.h"
#include "host/terminal/terminal_restore.h"

namespace routepik {
namespace {

// The pause runs in a child process whose controlling terminal is a
// pseudo-terminal, as its standard input and error; this side types on it
// or signals the child, and reads what the terminal showed and its modes.
struct PauseCase {
  const char* name;
  const char* key;  // typed once the pause waits raw; "" when none
  int signal;       // sent once the pause waits raw; 0 when none
  bool input_tty;   // standard input is the terminal (else /dev/null)
  bool foreground;  // the child's process group is the terminal's
  bool earlier;     // a restore that writes "EARLIER" is armed before
};

struct PauseRun {
  std::string shown;        // what reached the terminal
  bool waited_raw = false;  // no echo, no line editing, no signal keys
  int status = -1;          // the child's wait status
  bool modes_kept = false;  // the modes after it as before it
  std::string report;       // what the child said after the pause
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void ReadSome(int fd, int timeout_ms, std::string* into) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN)) return;
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) into->append(buf, static_cast<size_t>(n));
}

// In the child: the pause, then what is left of the input, as "left N".
[[noreturn]] void PauseAndReport(const PauseCase& c, int report) {
  // An ending by SIGQUIT or SIGXCPU leaves no core file behind.
  const struct rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  InstallEndingTable();
  if (c.earlier) {
    termios modes;
    tcgetattr(STDERR_FILENO, &modes);
    SetTerminalRestore(STDERR_FILENO, modes, "EARLIER");
  }
  PauseForAnyKey("Wait");
  // Outside the foreground a look at the input would stop the child.
  if (!c.input_tty || !c.foreground) _exit(0);
  termios now;
  tcgetattr(STDERR_FILENO, &now);
  termios raw = now;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDERR_FILENO, TCSANOW, &raw);
  char buf[64];
  ssize_t left = read(STDERR_FILENO, buf, sizeof buf);
  tcsetattr(STDERR_FILENO, TCSANOW, &now);
  std::string said = "left " + std::to_string(left < 0 ? 0 : left);
  if (write(report, said.data(), said.size()) < 0) _exit(3);
  // An ending after the pause finds the earlier restore armed again.
  if (c.earlier) raise(SIGTERM);
  _exit(0);
}

PauseRun RunPause(const PauseCase& c) {
  PauseRun run;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  const std::string slave_name = ptsname(master);
  int watch = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  termios before;
  int report[2];
  if (watch < 0 || tcgetattr(watch, &before) != 0 || pipe(report) != 0) {
    return run;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    setsid();
    // The first terminal a session leader opens becomes its own.
    int slave = open(slave_name.c_str(), O_RDWR);
    int input = c.input_tty ? slave : open("/dev/null", O_RDONLY);
    dup2(input, STDIN_FILENO);
    dup2(slave, STDERR_FILENO);
    if (c.foreground) PauseAndReport(c, report[1]);
    // A process group of its own is not the terminal's foreground.
    pid_t inner = fork();
    if (inner == 0) {
      setpgid(0, 0);
      PauseAndReport(c, report[1]);
    }
    int status = 0;
    waitpid(inner, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
  }
  close(report[1]);
  const bool waits = c.input_tty && c.foreground;
  if (waits) {
    for (int i = 0; i < 100 && run.shown.find("Wait") == std::string::npos;
         ++i) {
      ReadSome(master, 100, &run.shown);
    }
    termios now{};
    for (int i = 0; i < 100; ++i) {
      if (tcgetattr(watch, &now) == 0 && !(now.c_lflag & ICANON)) break;
      usleep(20'000);
    }
    run.waited_raw = !(now.c_lflag & (ICANON | ECHO | ISIG));
    if (*c.key != '\0' && write(master, c.key, std::strlen(c.key)) < 0) {
      run.waited_raw = false;
    }
    if (c.signal != 0) kill(pid, c.signal);
  }
  for (int i = 0; i < 500 && waitpid(pid, &run.status, WNOHANG) == 0; ++i) {
    ReadSome(master, 20, &run.shown);
  }
  if (run.status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
  }
  ReadSome(master, 100, &run.shown);
  termios after;
  run.modes_kept = tcgetattr(watch, &after) == 0 && SameModes(before, after);
  ReadSome(report[0], 0, &run.report);
  close(report[0]);
  close(watch);
  close(master);
  return run;
}

TEST(PauseForAnyKeyTest, OneKeyRawThenTheModesAsTheyWere) {
  const struct {
    PauseCase pause;
    std::string shown;
    const char* report;
  } cases[] = {
      {{"a letter", "x", 0, true, true, false}, "Wait\r\n", "left 0"},
      // The rest of an arrow's sequence is dropped.
      {{"an arrow", "\x1b[A", 0, true, true, false}, "Wait\r\n", "left 0"},
      {{"Ctrl+C", "\x03", 0, true, true, false}, "Wait\r\n", "left 0"},
      {{"Ctrl+Z", "\x1a", 0, true, true, false}, "Wait\r\n", "left 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pause.name);
    const PauseRun run = RunPause(c.pause);
    EXPECT_TRUE(run.waited_raw);
    EXPECT_EQ(run.shown, c.shown);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.report, c.report);
    EXPECT_TRUE(run.modes_kept);
  }
}

// Every ending signal, not only those a terminal's keys send, gives the
// modes back before the program ends by it. Of the real-time signals the
// last one is left out: memcheck keeps it for itself.
TEST(PauseForAnyKeyTest, AnEndingAtTheWaitGivesTheModesBack) {
  std::vector<int> endings = {SIGTERM,   SIGHUP,  SIGINT,   SIGQUIT,
                              SIGUSR1,   SIGUSR2, SIGALRM,  SIGXCPU,
                              SIGVTALRM, SIGPROF, SIGRTMIN, SIGRTMAX - 1};
#ifdef SIGPWR
  endings.push_back(SIGPWR);
#endif
  for (int sig : endings) {
    SCOPED_TRACE(strsignal(sig));
    const PauseRun run = RunPause({"ending", "", sig, true, true, false});
    EXPECT_TRUE(run.waited_raw);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    EXPECT_EQ(WTERMSIG(run.status), sig);
    EXPECT_TRUE(run.modes_kept);
    EXPECT_EQ(run.report, "");
  }
}

TEST(PauseForAnyKeyTest, TheEarlierRestoreIsArmedAgainAfterThePause) {
  const PauseRun run = RunPause({"earlier", "x", 0, true, true, true});
  EXPECT_EQ(run.shown, "Wait\r\nEARLIER");
  ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGTERM);
  EXPECT_EQ(run.report, "left 0");
}

// Without a terminal to read, or outside its foreground (where a read
// would stop the program), there is no pause and nothing is written.
TEST(PauseForAnyKeyTest, NoPauseWithoutTheTerminalsForeground) {
  const PauseCase cases[] = {
      {"input not a terminal", "", 0, false, true, false},
      {"in the background", "", 0, true, false, false},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PauseRun run = RunPause(c);
    EXPECT_EQ(run.shown, "");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_TRUE(run.modes_kept);
  }
}

}  // namespace
}  // namespace routepik
