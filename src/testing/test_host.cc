#include "testing/test_host.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "console/command_text.h"
#include "console/dos_command.h"
#include "console/screen.h"
#include "console/text_file.h"
#include "console/timer_event.h"
#include "host/display.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/host.h"
#include "host/process.h"
#include "shell/program_search.h"
#include "testing/host_files.h"

namespace routepik {

namespace fs = std::filesystem;

TestHost::TestHost(LocalTime start) : clock_(start) {
  MakeDrive();  // first: when it fails, nothing is installed yet
  display_.AttachClock(&clock_);
  machine_.fake_clock = &clock_;
  InstallHost(&machine_);
  InstallDisplay(&display_);
  InstallCommandRunner(&interpreter_);
  ResetTimerEvent();
  SetCommandLine({});
  SetEnv("COMSPEC", std::nullopt);
  // The user's own settings of the helper programs never reach a test.
  SetEnv("XDG_CONFIG_HOME", drive_root_ + "/.no-settings");
  // Nor does what the account's session keeps in its runtime directory;
  // a test that wants one names its own.
  SetEnv("XDG_RUNTIME_DIR", std::nullopt);
  ForgetProgramSearchLooks();
}

TestHost::~TestHost() {
  // The pieces a test swapped in may be gone already: nothing below may
  // reach them.
  machine_.swapped_file_system = nullptr;
  machine_.swapped_process_starter = nullptr;
  // Open files go while the host is still installed and the drive still exists.
  DiscardAllFiles();
  ForgetProgramSearchLooks();
  ResetTimerEvent();
  SetCommandLine({});
  InstallCommandRunner(nullptr);
  InstallDisplay(nullptr);
  InstallHost(nullptr);
  RemoveDrive();
}

FileSystem& TestHost::Machine::file_system() {
  // Chosen anew on each call, so setting the pointer is enough to swap, and nullptr falls back to
  // the platform.
  return swapped_file_system != nullptr ? *swapped_file_system
                                       : PlatformHost().file_system();
}

ProcessStarter& TestHost::Machine::process_starter() {
  return swapped_process_starter != nullptr ? *swapped_process_starter
                                            : PlatformHost().process_starter();
}

Clock& TestHost::Machine::clock() { return *fake_clock; }

std::unique_ptr<Display> TestHost::Machine::OpenDisplay(std::string* error) {
  return PlatformHost().OpenDisplay(error);
}

void TestHost::UseFileSystem(FileSystem* fs) {
  machine_.swapped_file_system = fs;
  // What was listed through one file system says nothing of another.
  ForgetProgramSearchLooks();
  ForgetDosViews();
}

void TestHost::UseProcessStarter(ProcessStarter* starter) {
  machine_.swapped_process_starter = starter;
}

void TestHost::UseDisplay(Display* display) {
  InstallDisplay(display != nullptr ? display : &display_);
}

void TestHost::UseCommandRunner(CommandRunner* runner) {
  InstallCommandRunner(runner != nullptr ? runner : &interpreter_);
}

void TestHost::SetEnv(const std::string& name,
                      std::optional<std::string> value) {
  const bool saved =
      std::any_of(saved_env_.begin(), saved_env_.end(),
                  [&](const auto& entry) { return entry.first == name; });
  // Only the first change saves the old value: after "before", "during" and a removal, the entry
  // still holds "before". A variable that was unset is saved as nullopt, so restoring removes it
  // again.
  if (!saved) {
    saved_env_.emplace_back(name, GetEnvironment(name));
  }
  SetEnvironment(name, value);
}

void TestHost::MakeDrive() {
  const std::string made = MakeTemporaryDirectory("routepik-drive");
  if (made.empty()) {
    throw std::runtime_error("cannot create a drive in " +
                             fs::temp_directory_path().string());
  }
  drive_root_ = fs::canonical(made).string();
  saved_cwd_ = fs::current_path().string();
  SetEnv("ROUTEPIK_DRIVES", "C=" + drive_root_);
  LoadDriveMap();
  fs::current_path(drive_root_);
}

void TestHost::RemoveDrive() {
  std::error_code ignored;
  fs::current_path(saved_cwd_, ignored);
  for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it) {
    SetEnvironment(it->first, it->second);
  }
  saved_env_.clear();
  LoadDriveMap();
  // Make what a test left read-only removable again.
  for (const auto& entry :
       fs::recursive_directory_iterator(drive_root_, ignored)) {
    // Setting permissions follows links, so a link's target, perhaps outside the drive, would be
    // changed.
    if (!entry.is_symlink()) {
      fs::permissions(entry.path(), fs::perms::owner_all,
                      fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(drive_root_, ignored);
}

}  // namespace routepik
