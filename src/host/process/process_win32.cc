#include "host/process/process_win32.h"

#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "host/dos_directory.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host.h"
#include "host/host_path.h"
#include "host/process/endings_win32.h"
#include "host/system_error.h"

namespace routepik {
namespace {

HANDLE HandleOf(int fd) {
  switch (fd) {
    case kStandardInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case kStandardOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case kStandardError:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      return reinterpret_cast<HANDLE>(intptr_t{fd});
  }
}

// A handle the child may inherit, duplicated from ours; nullptr for none.
HANDLE InheritableCopy(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy,
                       0, TRUE, DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

// The streams a child gets: the handles asked for, else the caller's own.
struct ChildStreams {
  HANDLE input = nullptr, output = nullptr, error = nullptr;
  ~ChildStreams() {
    for (HANDLE h : {input, output, error}) {
      if (h != nullptr) CloseHandle(h);
    }
  }
};

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// What Windows adds to a bare program name when it looks for it.
std::vector<std::string> ProgramExtensions() {
  std::vector<std::string> extensions;
  const std::string pathext =
      GetEnvironment("PATHEXT").value_or(".COM;.EXE;.BAT;.CMD");
  for (const std::string& ext : SplitHostPathList(pathext)) {
    if (!ext.empty()) extensions.push_back(ext);
  }
  return extensions;
}

bool IsProgramFile(const std::string& path) {
  HostStat st;
  return CurrentFileSystem().Stat(path, &st) == 0 && st.regular;
}

}  // namespace

std::string QuotedArgument(std::string_view argument) {
  if (!argument.empty() &&
      argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string CommandLineOf(const ProcessRequest& request) {
  std::string line = QuotedArgument(request.program);
  for (const std::string& argument : request.arguments) {
    line += ' ';
    line += request.tail_as_is ? argument : QuotedArgument(argument);
  }
  return line;
}

ProcessResult Win32ProcessStarter::Run(const ProcessRequest& request) {
  ProcessResult result;
  const std::optional<std::wstring> program = WideOfUtf8(request.program);
  std::optional<std::wstring> line = WideOfUtf8(CommandLineOf(request));
  if (!program || !line) {
    result.start_error = HostError::kBadName;
    return result;
  }
  ChildStreams streams;
  streams.input = InheritableCopy(
      HandleOf(request.input >= 0 ? request.input : kStandardInput));
  streams.output = InheritableCopy(
      HandleOf(request.output >= 0 ? request.output : kStandardOutput));
  streams.error = InheritableCopy(HandleOf(kStandardError));

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = streams.input;
  startup.hStdOutput = streams.output;
  startup.hStdError = streams.error;
  PROCESS_INFORMATION info = {};
  // Only the three streams are inherited; every other handle is made
  // without inheritance.
  if (!CreateProcessW(program->c_str(), line->data(), nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &startup, &info)) {
    result.start_error =
        HostErrorOfSystemError(static_cast<int>(GetLastError()));
    return result;
  }
  CloseHandle(info.hThread);
  NoteRunningProgram(info.hProcess);
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  NoteRunningProgram(nullptr);
  CloseHandle(info.hProcess);
  // What the program did to directories this process has listed is not
  // in the views it keeps.
  ForgetDosViews();
  result.exit_code = static_cast<int>(code);
  return result;
}

// Windows has no exec: the program runs as a child, and this process
// ends with its exit code when it has ended.
std::string RunInPlaceOfThisProcess(const std::vector<std::string>& words) {
  if (words.empty()) return "The system cannot find the file specified.";
  const std::optional<std::string> found = FindProgramOnPath(words[0]);
  if (!found) return "The system cannot find the file specified.";
  ProcessRequest request;
  request.program = *found;
  request.arguments.assign(words.begin() + 1, words.end());
  PassEndingsToStartedPrograms(true);
  Win32ProcessStarter starter;
  const ProcessResult result = starter.Run(request);
  if (result.start_error == HostError::kNone)
    ExitProcess(static_cast<UINT>(result.exit_code));
  PassEndingsToStartedPrograms(false);
  return "cannot start " + *found;
}

std::optional<std::string> FindProgramOnPath(const std::string& name) {
  bool has_separator = false;
  for (char c : name) has_separator |= IsHostPathSeparator(c) || c == ':';
  if (has_separator) return name;
  const std::string base = HostBaseNameOf(name);
  const bool has_extension = base.find('.') != std::string::npos;
  const std::vector<std::string> extensions = ProgramExtensions();
  const std::optional<std::string> path = GetEnvironment("PATH");
  for (const std::string& dir : SplitHostPathList(path ? *path : "")) {
    const std::string candidate =
        JoinHostPath(dir.empty() ? std::string_view(".") : dir, name);
    if (has_extension && IsProgramFile(candidate)) return candidate;
    for (const std::string& ext : extensions) {
      if (IsProgramFile(candidate + LowerAscii(ext))) {
        return candidate + LowerAscii(ext);
      }
    }
  }
  return std::nullopt;
}

bool HostRunsBatchFiles() { return true; }

// A program ends without a signal, and the console's modes are its own to
// give back.
void KeepTerminalModesForStartedPrograms(bool) {}
void WaitForProgramsByDefault() {}
void EndWhenStarterEnds() {}

int64_t CurrentProcessId() {
  return static_cast<int64_t>(GetCurrentProcessId());
}

bool ProcessMayExist(int64_t pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) {
    // Not allowed to look: it exists.
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

ProcessStarter& CurrentProcessStarter() {
  return CurrentHost().process_starter();
}

}  // namespace routepik
