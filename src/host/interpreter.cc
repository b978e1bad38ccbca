/*
 * Runs DOS command lines on the host. Execute is the centre: it expands a line that comes from a
 * batch file, parses it, opens its redirections and hands the command to Dispatch, which picks a
 * built-in or lets StartProgram look for a program. RunBatchFrom feeds the lines of a batch file
 * through the same Execute, so CALL nests by coming back to it. Commands print through Write,
 * which follows the output state that Execute sets for one line and then puts back. Text is code
 * page 437 inside and UTF-8 where it meets the host, and once EXIT sets exit_requested_ no further
 * line runs at any depth.
 */
#include "host/interpreter.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "console/dos_name.h"
#include "console/failure.h"
#include "console/text.h"
#include "console/text_file.h"
#include "host/command_line.h"
#include "host/cp437.h"
#include "host/drive_map.h"
#include "host/file_pattern.h"
#include "host/file_system.h"
#include "host/process.h"
#include "host/program_search.h"

namespace routepik {
namespace {

// The messages DOS users know.
constexpr const char kBadCommandMessage[] = "Bad command or file name";
constexpr const char kUnableToCreateMessage[] = "Unable to create directory";
constexpr const char kInvalidDirectoryMessage[] = "Invalid directory";
constexpr const char kInvalidDriveMessage[] = "Invalid drive specification";
constexpr const char kDeleteAllWarning[] =
    "All files in directory will be deleted!";
constexpr const char kAreYouSureQuestion[] = "Are you sure (Y/N)?";
constexpr const char kEveryFilePattern[] = "*.*";
constexpr const char kFileNotFoundMessage[] = "File not found";
constexpr const char kPathNotFoundMessage[] = "Path not found";
constexpr const char kAccessDeniedMessage[] = "Access denied";
constexpr const char kOntoItselfMessage[] = "File cannot be copied onto itself";
constexpr const char kParameterMissingMessage[] = "Required parameter missing";
constexpr const char kTooManyParametersMessage[] = "Too many parameters";
constexpr const char kFileCreationErrorMessage[] = "File creation error";
constexpr const char kInsufficientMemoryMessage[] = "Insufficient memory";
constexpr const char kInsufficientDiskMessage[] = "Insufficient disk space";
constexpr const char kBatchFileMissingMessage[] = "Batch file missing";

// CALL nesting stops here rather than at the end of the stack.
constexpr int kMaxBatchDepth = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

// "C:\DIR\" names the directory C:\DIR.
void DropEmptyParts(DosPath* path) {
  // With the empty parts gone, the root is simply a path without parts, which is what the callers
  // test with parts.empty().
  auto& parts = path->parts;
  parts.erase(std::remove(parts.begin(), parts.end(), std::string()),
              parts.end());
}

// Asked of the word as typed, because DropEmptyParts takes the trace of a closing separator out of
// the parsed path. Delete and Copy need that trace: it says that the word names a directory.
bool EndsInSeparator(std::string_view word) {
  return !word.empty() && (word.back() == '\\' || word.back() == '/');
}

// Whether a pattern matches every file of its directory, as "*.*" does:
// each of its two fields begins with "*".
bool MeansEveryFile(std::string_view pattern) {
  // Only the first character of each field is looked at: "*.*" has its dot at 1 and a "*" on both
  // sides, while "*.TXT" fails on the "T". A pattern without a dot does not count.
  const size_t dot = pattern.find('.');
  return dot != std::string_view::npos && dot > 0 && pattern[0] == '*' &&
         dot + 1 < pattern.size() && pattern[dot + 1] == '*';
}

std::string BaseName(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  return slash == std::string::npos ? host_path : host_path.substr(slash + 1);
}

// "/a/b" gives "/a", "/a" gives "/" rather than an empty string, and a bare "a" gives ".", so the
// result can be joined with a name in each case. CopyInto relies on this to place its temporary
// beside the destination.
std::string DirName(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

// Host variable names are case-sensitive and DOS ones are not, so the name is tried as written and
// then in upper case: "path" finds PATH. A variable that is not set reads as an empty string.
std::string LookupEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) value = std::getenv(UpperCase(name).c_str());
  return value == nullptr ? std::string() : Utf8ToCp437(value);
}

// Takes "nul", "NUL:" and "C:\DIR\NUL" alike, since the device answers in every directory. The
// closing colon has to go before the search for the last separator; otherwise "NUL:" would be cut
// after its own colon and leave an empty name. "NUL.TXT" is an ordinary file here.
bool IsNulDevice(const std::string& target) {
  std::string upper = UpperCase(target);
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  size_t sep = upper.find_last_of("\\/:");
  if (sep != std::string::npos) upper = upper.substr(sep + 1);
  return upper == "NUL";
}

bool IsConsoleDevice(const std::string& target) {
  std::string upper = UpperCase(target);
  return upper == "CON" || upper == "CON:";
}

// A file of a directory as the commands see it: its host name and its DOS
// name (upper case).
struct DirectoryFile {
  // The host name, with its own case and in UTF-8, is the one to open or delete by; the DOS name
  // is the one to match patterns with and to build destination names from.
  std::string host_name;
  std::string dos_name;
};

// The ordinary files of host_dir that match a DOS pattern, in byte order.
// Hidden names and names DOS could not spell are left out.
int MatchingFiles(FileSystem& fs, const std::string& host_dir,
                  std::string_view pattern, std::vector<DirectoryFile>* out) {
  std::vector<std::string> names;
  int rc = fs.ListDirectory(host_dir, &names);
  if (rc < 0) return rc;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    bool lossless = true;
    std::string dos = UpperCase(Utf8ToCp437(name, &lossless));
    if (!lossless || !IsDosNamePart(dos)) continue;
    if (!MatchesFilePattern(dos, pattern)) continue;
    HostStat st;
    // The host is asked about a file only after its name has passed the tests above. A name that
    // has vanished since the listing, or that is a directory or a device, is skipped without an
    // error, so no match at all still returns 0 with nothing added to out.
    if (fs.Stat(JoinHostPath(host_dir, name), &st) != 0 || !st.regular) {
      continue;
    }
    out->push_back({name, dos});
  }
  return 0;
}

// When the links cannot be resolved the path itself is the answer, so Copy has two strings to
// compare in either case.
std::string ResolvedPath(FileSystem& fs, const std::string& path) {
  std::string resolved;
  if (fs.ResolveLinks(path, &resolved) < 0) return path;
  return resolved;
}

}  // namespace

// The state of one running batch file, owned by its RunBatchFrom call and passed by pointer
// through Execute and Dispatch to StartProgram. A null pointer there means that the line did not
// come from a batch file. next is the index of the line to run after the present one, and
// parameters[0] is the name the batch was started by.
struct Interpreter::BatchState {
  std::vector<std::string> lines;
  size_t next = 0;
  std::vector<std::string> parameters;
  // A line named another batch file without CALL: it takes over.
  std::optional<std::pair<std::string, std::vector<std::string>>> chain;
};

void StdoutConsole::Write(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // The host ends a line with LF alone, so the CR of a CR LF pair is dropped and a lone CR is
    // kept. The pair is looked for within one call, which is why WriteLine sends both characters
    // together.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  std::string utf8 = Cp437ToUtf8(plain);
  const char* p = utf8.data();
  size_t left = utf8.size();
  while (left > 0) {
    // A write may take only part of the text, so the loop goes on from where it stopped. An
    // interrupted call is repeated; after another error the rest of the text is dropped, as there
    // is nowhere left to report it.
    ssize_t n = ::write(1, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::optional<std::string> StdoutConsole::ReadLine() {
  std::string line;
  while (true) {
    char c;
    // Reads one byte at a time so that nothing beyond the end of the line is taken from descriptor
    // 0; a larger read would swallow input meant for the next reader, such as a program started
    // afterwards.
    ssize_t n = ::read(0, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The end of the input counts as nullopt only when no character came before it. An empty
      // line gives an empty string instead, and a last line without LF is still returned.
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
    : console_(console), fs_(CurrentFileSystem()) {}

Interpreter::~Interpreter() {
  // This descriptor is kept from one line to the next, unlike the redirection files, which Execute
  // closes at the end of their line.
  if (nul_fd_ >= 0) fs_.Close(nul_fd_);
}

std::string Interpreter::PromptText() const {
  char drive = CurrentDrive();
  // Without a current drive there is no DOS path to show, so the prompt falls back to the host's
  // own directory.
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
        ssize_t n = fs_.Write(output_fd_, text.data(), text.size());
        // The file system object returns its errors as negative numbers, so the result is compared
        // with -EINTR and errno is not looked at. After any other error, or a write of nothing,
        // the rest of the text is dropped.
        if (n == -EINTR) continue;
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

// Opened at the first use and for both reading and writing, so one descriptor serves "<NUL" and
// ">NUL". If opening fails nul_fd_ stays negative, and the next call tries again.
int Interpreter::NulDescriptor() {
  if (nul_fd_ < 0) {
    int fd = fs_.Open("/dev/null", O_RDWR | O_CLOEXEC, 0);
    if (fd >= 0) nul_fd_ = fd;
  }
  return nul_fd_;
}

// Without a batch the line is taken as it stands, with no parameters or variables expanded, and is
// not echoed; a batch file it names runs to its end before this returns.
void Interpreter::RunLine(std::string_view line) { Execute(line, nullptr); }

void Interpreter::RunBatchFile(const std::string& host_path,
                               const std::vector<std::string>& parameters) {
  // Only the outermost batch puts ECHO back. An ECHO OFF in a called batch therefore still holds
  // in its caller, while the line after the whole run finds the state it had before.
  bool outermost = batch_depth_ == 0;
  bool echo_before = echo_;
  RunBatchFrom(host_path, parameters);
  if (outermost) echo_ = echo_before;
}

namespace {

// The lines of a batch file: CR LF, a lone CR or a lone LF ends a line, and
// a character 26 ends the data.
bool LoadBatchLines(FileSystem& fs, const std::string& host_path,
                    std::vector<std::string>* lines) {
  // The whole file is read before its first line runs, so a batch that changes or deletes its own
  // file carries on with the lines already read.
  int fd = fs.Open(host_path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  std::string data;
  char buf[4096];
  while (true) {
    ssize_t n = fs.Read(fd, buf, sizeof buf);
    if (n == -EINTR) continue;
    if (n < 0) {
      fs.Close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  fs.Close(fd);
  size_t eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  lines->clear();
  std::string line;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      lines->push_back(line);
      line.clear();
      // Stepping over the LF makes CR LF one line end: "A", CR LF, CR LF, "B" gives the three
      // lines "A", "" and "B", where counting both characters would add empty lines.
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A last line without a line end still counts, and a file that does end in one gets no extra
  // empty line.
  if (!line.empty()) lines->push_back(line);
  return true;
}

}  // namespace

void Interpreter::RunBatchFrom(const std::string& host_path,
                               std::vector<std::string> parameters) {
  if (exit_requested_) return;
  // The depth counts nested runs only. A batch that hands over to another without CALL stays in
  // the same loop below, so even one that names itself again and again does not come nearer to
  // this limit.
  if (batch_depth_ >= kMaxBatchDepth) {
    WriteLine(kInsufficientMemoryMessage);
    return;
  }
  BatchState state;
  state.parameters = std::move(parameters);
  if (!LoadBatchLines(fs_, host_path, &state.lines)) {
    WriteLine(kBatchFileMissingMessage);
    return;
  }
  ++batch_depth_;
  while (!exit_requested_ && state.next < state.lines.size()) {
    std::string line = state.lines[state.next++];
    Execute(line, &state);
    if (state.chain) {
      // The successor is moved out and the chain cleared before anything is loaded, or the next
      // line would find it still set and start the batch over. Parameters, position and lines are
      // all replaced in the same state, so nothing of the old batch is left to return to.
      auto [next_path, next_parameters] = std::move(*state.chain);
      state.chain.reset();
      state.parameters = std::move(next_parameters);
      state.next = 0;
      if (!LoadBatchLines(fs_, next_path, &state.lines)) {
        WriteLine(kBatchFileMissingMessage);
        // Leaves by break rather than return, so that batch_depth_ is counted down again below.
        break;
      }
    }
  }
  --batch_depth_;
}

void Interpreter::Execute(std::string_view raw, BatchState* batch) {
  if (exit_requested_) return;
  std::string text = batch != nullptr ? ExpandBatchLine(raw, batch->parameters,
                                                        LookupEnvironment)
                                      : std::string(raw);
  std::string shown = Trim(text);
  if (shown.empty() || shown[0] == ':') return;  // empty lines and labels

  CommandLine line = ParseCommandLine(text);
  // The echo comes before the redirections are opened, so the prompt and the line go where the
  // output went before and not into the line's own file.
  if (batch != nullptr && echo_ && !line.quiet) {
    WriteLine(PromptText() + shown);
  }
  // A remark is not a command: nothing in it is redirected either.
  if (UpperCase(line.word) == "REM") return;

  // What is saved may itself be a redirection: with "CALL SUB >LOG" each line of SUB starts with
  // output_ already set to the file, and has to go back to that file and not to the console.
  const OutputKind saved_output = output_;
  const int saved_output_fd = output_fd_;
  const int saved_input_fd = input_fd_;
  std::vector<int> opened;
  auto restore = [&] {
    output_ = saved_output;
    output_fd_ = saved_output_fd;
    input_fd_ = saved_input_fd;
    for (int fd : opened) fs_.Close(fd);
  };

  // Redirections are taken from left to right and the last one of a direction wins, but every
  // output file named on the way has been created or emptied by then.
  for (const Redirection& r : line.redirections) {
    bool input = r.kind == Redirection::kInput;
    if (IsNulDevice(r.target)) {
      if (input) {
        input_fd_ = NulDescriptor();
      } else {
        output_ = OutputKind::kNul;
      }
      continue;
    }
    if (!input && IsConsoleDevice(r.target)) {
      output_ = OutputKind::kConsole;
      continue;
    }
    int fd = -1;
    try {
      // An unusable name, a wildcard and a failed open all end as a negative fd, so the one test
      // below handles them alike.
      if (r.target.empty()) RaiseFailure(kBadFileName);
      DosPath path = FullDosPath(r.target);
      if (HasWildcards(path)) RaiseFailure(kBadFileName);
      int flags =
          input ? O_RDONLY
                : O_WRONLY | O_CREAT |
                      (r.kind == Redirection::kAppend ? O_APPEND : O_TRUNC);
      fd = fs_.Open(HostPathOf(path), flags | O_CLOEXEC, 0666);
    } catch (const Failure&) {
      fd = -1;
    }
    if (fd < 0) {
      // Restoring comes first, so that the message goes to the output of the surrounding run and
      // not into a file this line has already opened. The command itself does not run.
      restore();
      WriteLine(input ? kFileNotFoundMessage : kFileCreationErrorMessage);
      return;
    }
    opened.push_back(fd);
    if (input) {
      input_fd_ = fd;
    } else {
      output_ = OutputKind::kFile;
      output_fd_ = fd;
    }
  }

  // A line may hold nothing but redirections; its files are still created or emptied, though there
  // is no command to run.
  if (!line.word.empty()) Dispatch(line.word, line.tail, batch);
  restore();
}

void Interpreter::Dispatch(const std::string& word, const std::string& tail,
                           BatchState* batch) {
  using Command = void (Interpreter::*)(const std::string&);
  struct Builtin {
    const char* name;
    Command run;
  };
  // Looked through before any search for a program, so a program file named COPY is not reached by
  // that bare name. No name here begins with another one, so the order of the entries does not
  // matter.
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
      upper[0] <= 'Z' && Trim(tail).empty()) {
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
    // Trimming puts the first word at the very start, so its length is the place to cut: " SUB A
    // B" gives the word "SUB" and the rest " A B", with the leading blank a tail has after any
    // other command.
    std::string rest = Trim(tail).substr(words[0].size());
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
    // Any other character means a longer word that only begins like a built-in: "CDX" goes on to
    // the program search. The argument is cut from word and not from upper, so "ECHO.Hello" keeps
    // its lower case letters.
    char next = upper[n];
    if (next == '.' || next == '\\' || next == '/') {
      (this->*b.run)(word.substr(n) + tail);
      return;
    }
  }
  StartProgram(word, tail, batch, /*called=*/false);
}

void Interpreter::StartProgram(const std::string& word, const std::string& tail,
                               BatchState* batch, bool called) {
  std::optional<FoundProgram> found = FindProgram(word);
  if (!found) {
    WriteLine(kBadCommandMessage);
    return;
  }
  if (found->kind == ProgramKind::kBatch) {
    std::vector<std::string> parameters{word};
    for (std::string& w : SplitWords(tail)) parameters.push_back(std::move(w));
    // Inside a batch and without CALL the new batch is only noted here. RunBatchFrom takes it up
    // when Execute returns and drops the remaining lines of the old one. With CALL, or from a line
    // outside any batch, it runs at once and control comes back.
    if (batch != nullptr && !called) {
      batch->chain.emplace(found->host_path, std::move(parameters));
    } else {
      RunBatchFile(found->host_path, parameters);
    }
    return;
  }

  ProcessRequest request;
  request.program = found->host_path;
  // A DOS program gets its tail whole, as one argument with blanks and quotes untouched, because
  // it splits the text by its own rules. Other programs expect separate arguments, which
  // HostArguments makes.
  if (found->kind == ProgramKind::kDosProgram) {
    if (!tail.empty()) request.arguments.push_back(Cp437ToUtf8(tail));
  } else {
    request.arguments = HostArguments(tail);
  }
  request.stdin_fd = input_fd_;
  if (output_ == OutputKind::kFile) request.stdout_fd = output_fd_;
  if (output_ == OutputKind::kNul) request.stdout_fd = NulDescriptor();

  // The two calls bracket the run, and the messages below wait until the console has been told
  // that the program is over.
  console_.BeforeProgram();
  ProcessResult result = CurrentProcessStarter().Run(request);
  console_.AfterProgram();
  switch (result.start_error) {
    case 0:
      // The exit code changes only when the program really started; a failed start leaves the one
      // from the program before.
      last_exit_code_ = result.exit_code;
      break;
    case ENOMEM:
    case EAGAIN:
      WriteLine(kInsufficientMemoryMessage);
      break;
    case EACCES:
    case EPERM:
      WriteLine(kAccessDeniedMessage);
      break;
    default:
      WriteLine(kBadCommandMessage);
      break;
  }
}

void Interpreter::Echo(const std::string& tail) {
  if (Trim(tail).empty()) {
    // "ECHO." prints an empty line; ECHO alone tells the state.
    if (!tail.empty() && tail[0] == '.') {
      WriteLine("");
    } else {
      WriteLine(echo_ ? "ECHO is on" : "ECHO is off");
    }
    return;
  }
  // Only the whole text counts as a switch: "ECHO OFF" changes the state, while "ECHO OFF DUTY"
  // prints "OFF DUTY".
  const std::string word = UpperCase(Trim(tail));
  if (word == "ON" || word == "OFF") {
    echo_ = word == "ON";
    return;
  }
  WriteLine(tail.substr(1));  // the separator after ECHO is not echoed
}

void Interpreter::ChangeDrive(char letter) {
  if (!DriveRoot(letter)) {
    WriteLine(kInvalidDriveMessage);
    return;
  }
  char current = CurrentDrive();
  if (letter == current) return;
  // The drive left keeps its directory for the next time it is current.
  if (current != 0) SetDriveDirectory(current, CurrentDirectoryParts(current));
  DosPath target;
  target.drive = letter;
  target.parts = CurrentDirectoryParts(letter);
  std::string host;
  try {
    host = HostPathOf(target);
  } catch (const Failure&) {
    WriteLine(kInvalidDriveMessage);
    return;
  }
  HostStat st;
  // The directory remembered for the drive may have been deleted since, and then the root of the
  // drive takes its place. The root is known to exist in the drive map, as a letter without one
  // was turned away at the top.
  if (fs_.Stat(host, &st) != 0 || !st.directory) host = *DriveRoot(letter);
  if (fs_.ChangeDirectory(host) < 0) WriteLine(kInvalidDriveMessage);
}

void Interpreter::ChangeDirectory(const std::string& tail) {
  const std::string arg = Trim(tail);
  try {
    if (arg.empty() || (arg.size() == 2 && arg[1] == ':')) {
      // The added dot makes a path relative to the directory of that drive, so "CD D:" shows where
      // D: stands without changing anything.
      DosPath where = FullDosPath(arg.empty() ? "." : arg + ".");
      DropEmptyParts(&where);
      WriteLine(where.Text());
      return;
    }
    DosPath path = FullDosPath(arg);
    DropEmptyParts(&path);
    HostStat st;
    if (HasWildcards(path) || fs_.Stat(HostPathOf(path), &st) != 0 ||
        !st.directory) {
      WriteLine(kInvalidDirectoryMessage);
      return;
    }
    // The directory is set for the drive named in the path, which need not be the current one;
    // changing the drive is left to ChangeDrive.
    SetDriveDirectory(path.drive, path.parts);
  } catch (const Failure& failure) {
    WriteLine(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                                   : kInvalidDirectoryMessage);
  }
}

void Interpreter::MakeDirectory(const std::string& tail) {
  std::vector<std::string> words = SplitWords(tail);
  if (words.empty()) {
    WriteLine(kParameterMissingMessage);
    return;
  }
  try {
    DosPath path = FullDosPath(words[0]);
    DropEmptyParts(&path);
    // The tests run in this order so that the host is asked only for a plain name below the root.
    // The root itself has no parts and already exists.
    if (HasWildcards(path) || path.parts.empty() ||
        fs_.MakeDirectory(HostPathOf(path)) < 0) {
      WriteLine(kUnableToCreateMessage);
    }
  } catch (const Failure& failure) {
    WriteLine(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                                   : kUnableToCreateMessage);
  }
}

void Interpreter::Delete(const std::string& tail) {
  std::vector<std::string> words = SplitWords(tail);
  if (words.empty()) {
    WriteLine(kParameterMissingMessage);
    return;
  }
  if (words.size() > 1) {
    WriteLine(kTooManyParametersMessage);
    return;
  }
  try {
    DosPath path = FullDosPath(words[0]);
    HostStat st;
    // A directory named alone means every file in it, as "*.*" does.
    const bool whole_directory =
        EndsInSeparator(words[0]) || path.parts.empty() ||
        (!HasWildcards(path) && fs_.Stat(HostPathOf(path), &st) == 0 &&
         st.directory);
    DosPath dir = path;
    std::string pattern = kEveryFilePattern;
    if (!whole_directory) {
      pattern = path.parts.back();
      dir.parts.pop_back();
    }
    if (HasWildcards(dir)) {
      WriteLine(kPathNotFoundMessage);
      return;
    }
    std::string host_dir = HostPathOf(dir);
    std::vector<DirectoryFile> files;
    // The directory is listed even for a plain name, whose list is thrown away below, so that a
    // missing directory is told as "Path not found" and a missing file in a good one as "File not
    // found".
    if (MatchingFiles(fs_, host_dir, pattern, &files) < 0) {
      WriteLine(kPathNotFoundMessage);
      return;
    }
    if (!whole_directory && !HasWildcards(path)) {
      // A plain name means the file the name rules lead to, exact first.
      files.clear();
      std::string host = HostPathOf(path);
      if (fs_.Stat(host, &st) == 0 && st.regular) {
        files.push_back({BaseName(host), pattern});
      }
    }
    // Every file of a directory goes only when the user says so; no answer
    // (the input has ended) keeps them.
    if (MeansEveryFile(pattern)) {
      WriteLine(kDeleteAllWarning);
      Write(kAreYouSureQuestion);
      std::optional<std::string> answer = console_.ReadLine();
      if (!answer) WriteLine("");
      // Only the first character that is not blank decides: " yes" deletes, and an empty or blank
      // answer keeps the files.
      const size_t at = answer ? answer->find_first_not_of(" \t") : 0;
      if (!answer || at == std::string::npos ||
          ((*answer)[at] != 'Y' && (*answer)[at] != 'y')) {
        return;
      }
    }
    if (files.empty()) {
      WriteLine(kFileNotFoundMessage);
      return;
    }
    for (const DirectoryFile& file : files) {
      std::string host = JoinHostPath(host_dir, file.host_name);
      // The host lets a read-only file be deleted when its directory can be written, so the file's
      // own permission is checked first to keep it as DOS would. A file that cannot be deleted is
      // reported and the others still go.
      if (fs_.Stat(host, &st) != 0 || !st.writable || fs_.Unlink(host) < 0) {
        WriteLine(kAccessDeniedMessage);
      }
    }
  } catch (const Failure& failure) {
    WriteLine(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                                   : kFileNotFoundMessage);
  }
}

namespace {

// Copies the sources, one after the other, into a file beside dest that is
// renamed into place once complete, with the first source's permission
// bits (the run bit included). Returns 0 or a negative errno.
int CopyInto(FileSystem& fs, const std::vector<std::string>& sources,
             const std::string& dest) {
  HostStat source_stat;
  int rc = fs.Stat(sources.front(), &source_stat);
  if (rc < 0) return rc;
  // The temporary must be a new file of our own: a name already taken (a
  // link planted in a shared directory among them) is never written
  // through, only passed over.
  std::string temp;
  // Starting from -EEXIST lets the loop begin. For A.TXT the names tried are ".~A.TXT.copying",
  // ".~A.TXT.1.copying" and so on up to 99; any result other than a taken name ends the search.
  int out = -EEXIST;
  for (int attempt = 0; attempt < 100 && out == -EEXIST; ++attempt) {
    temp = JoinHostPath(
        DirName(dest), ".~" + BaseName(dest) +
                           (attempt == 0 ? "" : "." + std::to_string(attempt)) +
                           ".copying");
    out = fs.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0600);
  }
  if (out < 0) return out;
  // Every failure from here on goes through this, so that no half-written temporary stays behind.
  // The old destination is untouched until the rename.
  auto fail = [&](int err) {
    if (out >= 0) fs.Close(out);
    fs.Unlink(temp);
    return err;
  };
  char buf[65536];
  for (const std::string& source : sources) {
    int in = fs.Open(source, O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) return fail(in);
    while (true) {
      ssize_t n = fs.Read(in, buf, sizeof buf);
      if (n == -EINTR) continue;
      if (n < 0) {
        fs.Close(in);
        return fail(static_cast<int>(n));
      }
      if (n == 0) break;
      size_t done = 0;
      while (done < static_cast<size_t>(n)) {
        ssize_t w = fs.Write(out, buf + done, static_cast<size_t>(n) - done);
        if (w == -EINTR) continue;
        if (w <= 0) {
          fs.Close(in);
          // A write that takes nothing and gives no error would repeat without end, so it is
          // turned into an I/O error.
          return fail(w < 0 ? static_cast<int>(w) : -EIO);
        }
        done += static_cast<size_t>(w);
      }
    }
    fs.Close(in);
  }
  // The result of closing counts too, because some file systems report a failed write only then.
  // out is set to -1 so that fail does not close the descriptor a second time.
  rc = fs.Close(out);
  out = -1;
  if (rc < 0) return fail(rc);
  // The permissions are set before the rename, so the file does not appear under its final name
  // with the private 0600 it was created with. The mask leaves out the set-user and set-group
  // bits.
  rc = fs.Chmod(temp, source_stat.mode & 0777);
  if (rc < 0) return fail(rc);
  rc = fs.Rename(temp, dest);
  if (rc < 0) return fail(rc);
  return 0;
}

}  // namespace

void Interpreter::Copy(const std::string& tail) {
  std::vector<std::string> words;
  for (std::string& w : SplitWords(tail)) {
    // The switches /A, /B, /V and /Y change nothing here.
    bool is_switch =
        w.size() == 2 && w[0] == '/' &&
        std::string_view("ABVYabvy").find(w[1]) != std::string_view::npos;
    if (!is_switch) words.push_back(std::move(w));
  }
  if (words.empty()) {
    WriteLine(kParameterMissingMessage);
    return;
  }
  if (words.size() > 2) {
    WriteLine(kTooManyParametersMessage);
    return;
  }

  int copied = 0;
  auto report = [&] {
    std::string count = std::to_string(copied);
    // The count is set right in nine columns: 3 is written as eight blanks and "3".
    WriteLine(std::string(count.size() < 9 ? 9 - count.size() : 0, ' ') +
              count + " file(s) copied");
  };
  auto fail = [&](const char* message) {
    WriteLine(message);
    report();
  };

  try {
    // The sources.
    DosPath source = FullDosPath(words[0]);
    bool source_is_dir = EndsInSeparator(words[0]);
    DropEmptyParts(&source);
    HostStat st;
    if (!source_is_dir && !HasWildcards(source) &&
        fs_.Stat(HostPathOf(source), &st) == 0 && st.directory) {
      // The file system is asked only when the word does not already say that it is a directory;
      // "COPY SUB" then means every file in SUB, as "COPY SUB\" does.
      source_is_dir = true;
    }
    DosPath source_dir = source;
    std::string pattern = "*.*";
    if (!source_is_dir) {
      if (source.parts.empty()) return fail(kFileNotFoundMessage);
      pattern = source.parts.back();
      source_dir.parts.pop_back();
    }
    if (HasWildcards(source_dir)) return fail(kFileNotFoundMessage);
    const std::string source_host_dir = HostPathOf(source_dir);
    std::vector<DirectoryFile> sources;
    if (source_is_dir || HasWildcards(source)) {
      // The result is not looked at: a directory that cannot be listed leaves sources empty, and
      // the test below reports it.
      MatchingFiles(fs_, source_host_dir, pattern, &sources);
    } else {
      std::string host = HostPathOf(source);
      if (fs_.Stat(host, &st) == 0 && st.regular) {
        bool lossless = true;
        sources.push_back({BaseName(host),
                           UpperCase(Utf8ToCp437(BaseName(host), &lossless))});
      }
    }
    if (sources.empty()) return fail(kFileNotFoundMessage);

    // The destination: a directory, a file name, or a name pattern.
    std::string dest_word = words.size() > 1 ? words[1] : ".";
    DosPath dest = FullDosPath(dest_word);
    bool dest_is_dir = EndsInSeparator(dest_word);
    DropEmptyParts(&dest);
    if (!dest_is_dir && !HasWildcards(dest) &&
        fs_.Stat(HostPathOf(dest), &st) == 0 && st.directory) {
      dest_is_dir = true;
    }
    DosPath dest_dir = dest;
    std::string dest_pattern;
    if (!dest_is_dir) {
      if (dest.parts.empty()) return fail(kPathNotFoundMessage);
      dest_pattern = dest.parts.back();
      dest_dir.parts.pop_back();
    }
    if (HasWildcards(dest_dir) || fs_.Stat(HostPathOf(dest_dir), &st) != 0 ||
        !st.directory) {
      return fail(kPathNotFoundMessage);
    }

    // Gives the host path for one source: its own DOS name in a destination directory, a name
    // built from the pattern, or the plain name given, which is the same for every source.
    auto dest_host_of = [&](const DirectoryFile& file) {
      DosPath target = dest_dir;
      if (dest_is_dir) {
        target.parts.push_back(file.dos_name);
      } else if (dest_pattern.find_first_of("*?") != std::string::npos) {
        target.parts.push_back(NameFromPattern(file.dos_name, dest_pattern));
      } else {
        target.parts.push_back(dest_pattern);
      }
      return HostPathOf(target);
    };
    auto report_error = [&](int err) {
      WriteLine(err == -ENOSPC || err == -EDQUOT ? kInsufficientDiskMessage
                                                 : kAccessDeniedMessage);
    };

    // Several files onto one plain name are joined into it, as DOS does.
    const bool join = !dest_is_dir && sources.size() > 1 &&
                      dest_pattern.find_first_of("*?") == std::string::npos;
    std::vector<std::string> joined;
    std::string joined_dest;
    for (const DirectoryFile& file : sources) {
      const std::string from = JoinHostPath(source_host_dir, file.host_name);
      const std::string to = dest_host_of(file);
      // Compared with links resolved, so that one file reached by two paths is noticed. The file
      // is passed over and the others are still copied.
      if (ResolvedPath(fs_, from) == ResolvedPath(fs_, to)) {
        WriteLine(kOntoItselfMessage);
        continue;
      }
      // The rename in CopyInto would replace even a read-only file, so the permission of an
      // existing destination has to be checked here.
      if (fs_.Stat(to, &st) == 0 && st.exists &&
          (!st.writable || !st.regular)) {
        WriteLine(kAccessDeniedMessage);
        continue;
      }
      if (join) {
        joined.push_back(from);
        joined_dest = to;
        continue;
      }
      int rc = CopyInto(fs_, {from}, to);
      if (rc < 0) {
        report_error(rc);
      } else {
        ++copied;
      }
    }
    if (!joined.empty()) {
      int rc = CopyInto(fs_, joined, joined_dest);
      if (rc < 0) {
        report_error(rc);
      } else {
        // Joined sources make one file, so the count is 1 however many went into it.
        copied = 1;
      }
    }
    report();
  } catch (const Failure& failure) {
    fail(failure.code() == kDeviceUnavailable ? kInvalidDriveMessage
                                              : kFileNotFoundMessage);
  }
}

}  // namespace routepik
