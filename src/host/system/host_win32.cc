// The host of Windows: the pieces of host/disk, host/process and
// host/terminal behind the one object.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "host/disk/file_system_win32.h"
#include "host/host.h"
#include "host/process/process_win32.h"
#include "host/system/platform_host.h"

namespace routepik {
namespace {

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
  static PlatformHostOf<Win32FileSystem, Win32ProcessStarter> host;
  return host;
}

void PreparePlatformForHost(Host* host) {
  if (host != nullptr && console_output_code_page == 0) {
    const UINT code_page = GetConsoleOutputCP();
    if (code_page != 0 && code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
      console_output_code_page = code_page;
      std::atexit(PutConsoleCodePageBack);
    }
  }
}

}  // namespace routepik
