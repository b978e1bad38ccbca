// The host of Windows: the pieces of host/disk, host/process and
// host/terminal behind the one object.
#include <windows.h>
#include <shellapi.h>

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
}

Host& CurrentHost() {
  return installed_host != nullptr ? *installed_host : PlatformHost();
}

Clock& CurrentClock() { return CurrentHost().clock(); }

}  // namespace routepik
