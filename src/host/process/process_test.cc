#include "host/process/process_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/endings.h"

namespace routepik {
namespace {

// A started program finds every signal as the process found it at start,
// not as the process set it since: SIGPIPE at its default (the process
// ignores it), a signal ignored by nohup still ignored, and no handler of
// ours, so that a signal in the child never removes the parent's files.
// A case that ignores a signal at start runs in a fresh process (the
// dispositions at start are then its own); the others in a fork of this
// one, whose start had SIGPIPE at its default (a fresh process would
// inherit this one's ignored SIGPIPE).
TEST(ProcessStarterTest, ChildGetsTheDispositionsTheProcessStartedWith) {
  struct Case {
    const char* what;
    int sig;
    bool ignored_at_start;
    int exit_code;  // of a child that sends itself the signal
  };
  const Case kCases[] = {
      {"SIGPIPE, ignored by the process", SIGPIPE, false, 128 + SIGPIPE},
      {"SIGHUP, ignored by nohup", SIGHUP, true, 0},
      {"SIGTERM, handled by the process", SIGTERM, false, 128 + SIGTERM},
      {"SIGUSR1, handled by the process", SIGUSR1, false, 128 + SIGUSR1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    GTEST_FLAG_SET(death_test_style,
                   c.ignored_at_start ? "threadsafe" : "fast");
    const std::string kept = (std::filesystem::temp_directory_path() /
                              ("routepik-kept-" + std::to_string(::getpid()) +
                               "-" + std::to_string(c.sig)))
                                 .string();
    auto run = [&c, &kept] {
      if (c.ignored_at_start) signal(c.sig, SIG_IGN);
      InstallEndingTable();
      { std::ofstream(kept) << "parent's"; }
      RegisterTemporaryFile(kept);
      ProcessRequest request;
      // perl keeps the dispositions it is given, and sends the signal to
      // itself.
      request.program = "/usr/bin/perl";
      request.arguments = {"-e", "kill " + std::to_string(c.sig) + ", $$"};
      const ProcessResult result = PosixProcessStarter().Run(request);
      const bool file_kept = std::filesystem::exists(kept);
      std::filesystem::remove(kept);
      std::exit(result.start_error == HostError::kNone && result.exit_code == c.exit_code &&
                        file_kept
                    ? 0
                    : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  }
}

// Ctrl+C at the terminal reaches the whole foreground group: the program
// started takes it as the process found it at start, and the process that
// started it (routepik, dosshell, fm-open, with their ending handlers in
// place) lives on to report how the program ended, with its own handler
// back afterwards. The child sends the signal to its parent, then to
// itself. Each case runs in a fresh process that sets the signal at start
// as the case says.
TEST(ProcessStarterTest, TerminalInterruptsEndTheChildButNotTheParent) {
  struct Case {
    const char* what;
    int sig;
    bool ignored_at_start;
    int exit_code;  // of the child
  };
  const Case kCases[] = {
      {"SIGINT", SIGINT, false, 128 + SIGINT},
      {"SIGQUIT", SIGQUIT, false, 128 + SIGQUIT},
      {"SIGINT, ignored at start", SIGINT, true, 7},
      {"SIGQUIT, ignored at start", SIGQUIT, true, 7},
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto run = [&c] {
      // A SIGQUIT that ends a process leaves no core file behind.
      const struct rlimit no_core = {0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      signal(c.sig, c.ignored_at_start ? SIG_IGN : SIG_DFL);
      InstallEndingTable();
      struct sigaction before {};
      ::sigaction(c.sig, nullptr, &before);
      ProcessRequest request;
      const std::string sig = std::to_string(c.sig);
      request.program = "/usr/bin/perl";
      request.arguments = {
          "-e", "kill " + sig + ", getppid; kill " + sig + ", $$; exit 7"};
      const ProcessResult result = PosixProcessStarter().Run(request);
      struct sigaction after {};
      ::sigaction(c.sig, nullptr, &after);
      std::exit(result.start_error == HostError::kNone && result.exit_code == c.exit_code &&
                        after.sa_handler == before.sa_handler
                    ? 0
                    : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  }
  GTEST_FLAG_SET(death_test_style, style);
}

// Where the program of a case below leaves its note, and what the ending
// hook, inside the signal handler, says of it on standard error.
char program_note[256];
void SayWhetherTheProgramEnded() {
  const char* said = ::access(program_note, F_OK) == 0
                         ? "the program ended first\n"
                         : "the program was not told\n";
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, said, std::strlen(said));
}

// While passing is on, an ending sent to the process while a program runs
// is passed on to the program (whose handler notes it and exits), and the
// process ends by the same signal once the program has ended: its ending
// hook finds the program's note. SIGINT and SIGQUIT are not passed on: the
// program, which sends one to the process and then ends by itself, never
// gets it, and the process lives on to report the program's exit code.
TEST(ProcessStarterTest, EndingsArePassedOnToTheProgramThatRuns) {
  struct Case {
    const char* what;
    int sig;
    bool passed;
  };
  const Case kCases[] = {
      {"SIGTERM", SIGTERM, true}, {"SIGHUP", SIGHUP, true},
      {"SIGUSR1", SIGUSR1, true}, {"SIGALRM", SIGALRM, true},
      {"SIGXCPU", SIGXCPU, true}, {"SIGRTMIN", SIGRTMIN, true},
      {"SIGINT", SIGINT, false},  {"SIGQUIT", SIGQUIT, false},
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string note = (std::filesystem::temp_directory_path() /
                              ("routepik-told-" + std::to_string(::getpid()) +
                               "-" + std::to_string(c.sig)))
                                 .string();
    std::filesystem::remove(note);
    auto run = [&c, &note] {
      const struct rlimit no_core = {0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      std::snprintf(program_note, sizeof program_note, "%s", note.c_str());
      InstallEndingTable();
      SetEndingHook(EndingStep::kRemoveFiles, SayWhetherTheProgramEnded);
      PassEndingsToStartedPrograms(true);
      ProcessRequest request;
      const std::string sig = std::to_string(c.sig);
      request.program = "/usr/bin/perl";
      request.arguments = {
          "-e",
          "use POSIX; sigaction(" + sig +
              ", POSIX::SigAction->new(sub { open(my $f, '>', $ARGV[0]); "
              "close $f; POSIX::_exit(3) })); kill " +
              sig + ", getppid; select(undef, undef, undef, 0.5); exit 7",
          note};
      const ProcessResult result = PosixProcessStarter().Run(request);
      const bool told = std::filesystem::exists(note);
      std::filesystem::remove(note);
      std::exit(result.start_error == HostError::kNone &&
                        result.exit_code == 7 && !told
                    ? 0
                    : 1);
    };
    if (c.passed) {
      EXPECT_EXIT(run(), ::testing::KilledBySignal(c.sig),
                  "the program ended first");
    } else {
      EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    }
    std::filesystem::remove(note);
  }
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace routepik
