#include "shell/interpreter.h"

#include <optional>
#include <string>
#include <utility>

#include "base/console_text.h"
#include "base/cp437.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "shell/batch_file.h"
#include "shell/command_line.h"

namespace routepik {
namespace {

std::string LookupEnvironment(const std::string& name) {
  std::optional<std::string> value = GetEnvironment(name);
  if (!value) value = GetEnvironment(UpperCase(name));
  return value ? Utf8ToCp437(*value) : std::string();
}

}  // namespace

void StdoutConsole::Write(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  // As a DOS console without an ANSI driver shows it: no byte from a name
  // or a file can steer the terminal.
  std::string utf8 = ConsoleText(plain);
  const char* p = utf8.data();
  size_t left = utf8.size();
  while (left > 0) {
    const int64_t n = CurrentFileSystem().Write(kStandardOutput, p, left);
    if (n <= 0) {
      OutputWriteFailed();
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::optional<std::string> StdoutConsole::ReadLine() {
  std::string line;
  while (true) {
    char c;
    const int64_t n = CurrentFileSystem().Read(kStandardInput, &c, 1);
    if (n <= 0) {
      if (line.empty()) return std::nullopt;
      break;
    }
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Utf8ToCp437(line);
}

Interpreter::Interpreter(ConsoleSink& console)
    : console_(console),
      fs_(CurrentFileSystem()),
      clicked_(TakeClickedFile()) {}

Interpreter::~Interpreter() {
  if (nul_fd_ >= 0) fs_.Close(nul_fd_);
}

std::string Interpreter::PromptText() const {
  char drive = CurrentDrive();
  if (drive == 0) {
    std::string cwd;
    fs_.CurrentDirectory(&cwd);
    return Utf8ToCp437(cwd) + ">";
  }
  DosPath path;
  path.drive = drive;
  path.parts = CurrentDirectoryParts(drive);
  return path.Text() + ">";
}

void Interpreter::Write(std::string_view text) {
  switch (output_) {
    case OutputKind::kConsole:
      console_.Write(text);
      break;
    case OutputKind::kNul:
      break;
    case OutputKind::kFile: {
      while (!text.empty()) {
        const int64_t n = fs_.Write(output_fd_, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
      }
      break;
    }
  }
}

void Interpreter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

int Interpreter::NulDescriptor() {
  if (nul_fd_ < 0) {
    int fd = fs_.Open(NullDevicePath(), OpenMode::kReadWrite);
    if (fd >= 0) nul_fd_ = fd;
  }
  return nul_fd_;
}

void Interpreter::RunLine(std::string_view line) { Execute(line, nullptr); }

void Interpreter::Execute(std::string_view raw, BatchState* batch) {
  if (exit_requested_) return;
  std::string text = batch != nullptr ? ExpandBatchLine(raw, batch->parameters,
                                                        LookupEnvironment)
                                      : std::string(raw);
  std::string shown = TrimBlanks(text);
  if (shown.empty() || shown[0] == ':') return;  // empty lines and labels

  CommandLine line = ParseCommandLine(text);
  if (batch != nullptr && echo_ && !line.quiet) {
    WriteLine(PromptText() + shown);
  }
  // A remark is not a command: nothing in it is redirected either.
  if (UpperCase(line.word) == "REM") return;

  // Before any of its files is opened: a ">" onto the file would have
  // emptied it.
  if (RefusedOntoClickedFile(line.redirections)) return;

  const char* refused = nullptr;
  {
    // However the command ends, the streams it was given are put back.
    RedirectionScope scope(*this);
    refused = Redirect(line.redirections, scope);
    if (refused == nullptr && !line.word.empty()) {
      Dispatch(line.word, line.tail, batch);
    }
  }
  if (refused != nullptr) WriteLine(refused);
}

void Interpreter::Dispatch(const std::string& word, const std::string& tail,
                           BatchState* batch) {
  using Command = void (Interpreter::*)(const std::string&);
  struct Builtin {
    const char* name;
    Command run;
  };
  static const Builtin kBuiltins[] = {
      {"CD", &Interpreter::ChangeDirectory},
      {"CHDIR", &Interpreter::ChangeDirectory},
      {"MD", &Interpreter::MakeDirectory},
      {"MKDIR", &Interpreter::MakeDirectory},
      {"COPY", &Interpreter::Copy},
      {"DEL", &Interpreter::Delete},
      {"ERASE", &Interpreter::Delete},
      {"ECHO", &Interpreter::Echo},
  };

  const std::string upper = UpperCase(word);
  if (upper.size() == 2 && upper[1] == ':' && upper[0] >= 'A' &&
      upper[0] <= 'Z' && TrimBlanks(tail).empty()) {
    ChangeDrive(upper[0]);
    return;
  }
  if (upper == "REM") return;
  if (upper == "EXIT") {
    exit_requested_ = true;
    return;
  }
  if (upper == "CALL") {
    std::vector<std::string> words = SplitWords(tail);
    if (words.empty()) return;
    std::string rest = TrimBlanks(tail).substr(words[0].size());
    StartProgram(words[0], rest, batch, /*called=*/true);
    return;
  }
  for (const Builtin& b : kBuiltins) {
    const size_t n = std::char_traits<char>::length(b.name);
    if (upper.compare(0, n, b.name) != 0) continue;
    // "CD..", "CD\", "MD\NEW" and "ECHO." name the command with its
    // argument attached, as DOS reads them.
    if (upper.size() == n) {
      (this->*b.run)(tail);
      return;
    }
    char next = upper[n];
    if (next == '.' || next == '\\' || next == '/') {
      (this->*b.run)(word.substr(n) + tail);
      return;
    }
  }
  StartProgram(word, tail, batch, /*called=*/false);
}

}  // namespace routepik
