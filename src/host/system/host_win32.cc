// The host of Windows: the pieces of host/disk, host/process and
// host/terminal behind the one object.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/utf16.h"
#include "host/clock.h"
#include "host/disk/file_system_win32.h"
#include "host/display.h"
#include "host/dos_directory.h"
#include "host/endings.h"
#include "host/host.h"
#include "host/process/process_win32.h"
#include "host/system/system_clock.h"
#include "host/terminal/display_choice.h"

namespace routepik {
namespace {

class Win32Host : public Host {
 public:
  FileSystem& file_system() override { return file_system_; }
  ProcessStarter& process_starter() override { return process_starter_; }
  Clock& clock() override { return SystemClock(); }
  std::unique_ptr<Display> OpenDisplay(std::string* error) override {
    return OpenTerminalOrStreamDisplay(error);
  }

 private:
  Win32FileSystem file_system_;
  Win32ProcessStarter process_starter_;
};

Host* installed_host = nullptr;

// The helper programs' lines are UTF-8 (base/console_text.h): the
// console shows them so while the program runs, and gets the code page it
// had back at the end, for cmd.exe and what runs after.
UINT console_output_code_page = 0;

void PutConsoleCodePageBack() {
  if (console_output_code_page != 0) {
    SetConsoleOutputCP(console_output_code_page);
  }
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8OfWide(words[i]));
  LocalFree(words);
  return arguments;
}

Host& PlatformHost() {
  static Win32Host host;
  return host;
}

void InstallHost(Host* host) {
  installed_host = host;
  // Another machine: nothing listed on the last one holds.
  ForgetDosViews();
  InstallEndingTable();
  if (host != nullptr && console_output_code_page == 0) {
    const UINT code_page = GetConsoleOutputCP();
    if (code_page != 0 && code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      console_output_code_page = code_page;
      std::atexit(PutConsoleCodePageBack);
    }
  }
}

Host& CurrentHost() {
  return installed_host != nullptr ? *installed_host : PlatformHost();
}

Clock& CurrentClock() { return CurrentHost().clock(); }

}  // namespace routepik
