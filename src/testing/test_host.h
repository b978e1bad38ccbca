// src/testing/ holds the test doubles and the one way a test installs the
// host (this file); it is built into the tests only, never into the
// programs.
//
// The host of one in-process test, installed for as long as the object
// lives, as leveldb's Env is the one thing its tests replace. Tests reach
// the machine only through it: the host object it installs is its
// mechanism, and whatever a test swaps in through it is put back at its end,
// however the test ends.
//
// At its start it installs a TestDisplay with a FakeClock attached, that
// clock as the program's clock, the project's interpreter as RunCommand's
// runner, the real file system and the POSIX process starter; the timer
// event is fresh, the command line empty and COMSPEC unset, XDG_CONFIG_HOME
// a directory that does not exist (no settings file), and the program
// search keeps nothing of directories listed before (nor after a file
// system is swapped in or out). Drive C is a
// fresh temporary directory, in the drive map and in ROUTEPIK_DRIVES (for
// programs a test starts), and it is the host's current directory, so that
// C:\ and relative names land in it.
//
// At its end files left open are discarded, every piece is put back as it
// was before any test (nothing installed), so are the environment variables
// it or the test changed, the current directory and the drive map, and the
// drive is removed, read-only files and all. One host lives at a time.
//
// The DOS views of directories that the process keeps (host/dos_directory.h)
// are forgotten when the host starts and ends and when a file system is
// swapped in; a test that changes the drive behind the host's back, not
// through CurrentFileSystem(), forgets them itself (ForgetDosViews; the
// fixtures' file helpers do).
#ifndef ROUTEPIK_TESTING_TEST_HOST_H_
#define ROUTEPIK_TESTING_TEST_HOST_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/clock.h"
#include "host/host.h"
#include "shell/command_runner.h"
#include "testing/fake_clock.h"
#include "testing/test_display.h"

namespace routepik {

class CommandRunner;
class Display;
class FileSystem;
class ProcessStarter;

class TestHost {
 public:
  // The fake clock's start: Wednesday, 9 March 1994, 10:30:00.00.
  static constexpr LocalTime kStartTime{1994, 3, 9, 10, 30, 0, 0};

  // Throws std::runtime_error when no drive can be made.
  explicit TestHost(LocalTime start = kStartTime);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  FakeClock& clock() { return clock_; }
  TestDisplay& display() { return display_; }
  // The host directory of drive C.
  const std::string& drive_root() const { return drive_root_; }

  // Swap a piece in until the next call or the host's end; nullptr puts
  // the host's own back (the real file system, the POSIX starter, the test
  // display, the interpreter). Installing a display starts a blank screen.
  void UseFileSystem(FileSystem* fs);
  void UseProcessStarter(ProcessStarter* starter);
  void UseDisplay(Display* display);
  void UseCommandRunner(CommandRunner* runner);

  // Sets, or with nullopt removes, an environment variable until the
  // host's end.
  void SetEnv(const std::string& name, std::optional<std::string> value);

 private:
  // The host the test runs on: the platform's pieces but the clock, and
  // whatever the test swaps in.
  struct Machine : Host {
    FileSystem& file_system() override;
    ProcessStarter& process_starter() override;
    Clock& clock() override;
    std::unique_ptr<Display> OpenDisplay(std::string* error) override;
    FileSystem* swapped_file_system = nullptr;
    ProcessStarter* swapped_process_starter = nullptr;
    Clock* fake_clock = nullptr;
  };

  void MakeDrive();
  void RemoveDrive();

  FakeClock clock_;
  TestDisplay display_;
  InterpreterRunner interpreter_;
  Machine machine_;
  std::string drive_root_;
  std::string saved_cwd_;
  // Each variable as it was before the host first changed it.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_TEST_HOST_H_
