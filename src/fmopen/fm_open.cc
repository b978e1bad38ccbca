#include "fmopen/fm_open.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "base/version.h"
#include "console/dos_name.h"
#include "console/end_status.h"
#include "console/text.h"
#include "console/text_file.h"
#include "fmopen/helper_settings.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/pause.h"
#include "host/process.h"
#include "host/runtime_directory.h"
#include "openwith/association_file.h"
#include "shell/batch_file.h"
#include "shell/interpreter.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

constexpr char kUsage[] =
    "Usage: fm-open FILE [FMDIR]\n"
    "  Opens FILE as the file manager's Open does: runs EXT.BAT (EXT being\n"
    "  FILE's extension) in the file-manager directory FMDIR, from there,\n"
    "  with FILE's DOS path as %1. FMDIR defaults to $ROUTEPIK_FMDIR.\n"
    "  A file that cannot be routed goes to $ROUTEPIK_FALLBACK, if set.\n"
    "  \"--\" before FILE ends the options (for a FILE that begins with -).\n"
    "  fm-open --version prints the release.\n";

constexpr size_t kMaxDosPathLength = 129;
// What cmd.exe reads as its own in a command line.
constexpr char kCmdOperators[] = "&|<>^()%!";

// Inside a file manager the message would vanish with the command screen:
// it stays until a key is pressed, as the file manager's own screen does.
void PauseAtTerminal() {
  if (GetEnvironment("ROUTEPIK_PAUSE") == "0") return;
  PauseForAnyKey("Press any key to return");
}

void Say(const std::string& message) {
  std::fprintf(stderr, "fm-open: %s\n", message.c_str());
}

int Fail(const std::string& message, int code = 1) {
  Say(message);
  PauseAtTerminal();
  return code;
}

// routepik holds the terminal raw at its menu: ended without it, fm-open
// would leave it running with nobody to give the terminal back.
struct EndingsPassedOn {
  EndingsPassedOn() { PassEndingsToStartedPrograms(true); }
  ~EndingsPassedOn() { PassEndingsToStartedPrograms(false); }
  EndingsPassedOn(const EndingsPassedOn&) = delete;
  EndingsPassedOn& operator=(const EndingsPassedOn&) = delete;
};

// The file into which the routepik the hook starts writes how it ended
// (console/end_status.h): made empty, only this user's, before the hook
// runs, and removed when its line has been read, or by an ending.
class StatusFile {
 public:
  StatusFile() {
    FileSystem& fs = CurrentFileSystem();
    // In the session's own directory where there is one: on its memory
    // file system a file written and removed at once costs next to
    // nothing, where on a disk's /tmp it costs a journal's work.
    int fd = -1;
    if (const std::optional<std::string> dir = PrivateRuntimeDirectory(fs)) {
      path_ = JoinHostPath(*dir, "status-" + std::to_string(CurrentProcessId()));
      fd = fs.Open(path_, OpenMode::kCreateOrTruncate, 0600);
    }
    if (fd < 0) fd = fs.CreateTemporaryFile("routepik-status", "", &path_);
    if (fd < 0) return;
    fs.Close(fd);
    slot_ = RegisterTemporaryFile(path_);
    SetEnvironment(kEndStatusVariable, path_);
    made_ = true;
  }
  ~StatusFile() { Remove(); }
  StatusFile(const StatusFile&) = delete;
  StatusFile& operator=(const StatusFile&) = delete;

  // Whether routepik was asked to write there.
  bool made() const { return made_; }

  // What routepik wrote (at most one bounded line), and the file removed.
  std::string TakeLine() {
    std::string line;
    if (!made_) return line;
    FileSystem& fs = CurrentFileSystem();
    const int fd = fs.Open(path_, OpenMode::kRead);
    if (fd >= 0) {
      char buf[4096];
      for (int64_t n;
           line.size() < kMaxLine && (n = fs.Read(fd, buf, sizeof buf)) > 0;) {
        line.append(buf, static_cast<size_t>(n));
      }
      fs.Close(fd);
    }
    Remove();
    if (const size_t end = line.find('\n'); end != std::string::npos) {
      line.resize(end + 1);
    }
    return line;
  }

 private:
  static constexpr size_t kMaxLine = 64 * 1024;

  void Remove() {
    if (!made_) return;
    CurrentFileSystem().Unlink(path_);
    ForgetTemporaryFile(slot_);
    SetEnvironment(kEndStatusVariable, std::nullopt);
    made_ = false;
  }

  std::string path_;
  int slot_ = -1;
  bool made_ = false;
};

// The kind an association file's DOS path names: "C:\OPENER\TXT.DAT" is
// TXT.
std::string KindOfAssociationPath(const std::string& path) {
  std::string name = path.substr(path.find_last_of("\\/:") + 1);
  if (name.size() > 4 && FoldDosName(name.substr(name.size() - 4)) == ".DAT") {
    name.resize(name.size() - 4);
  }
  return name;
}

// What routepik's own reader makes of an association file: "" when it
// reads it whole, otherwise the line at fault and how to mend it.
std::string AssociationFileFault(const std::string& path) {
  const std::string shown = ConsoleText(path);
  const std::string mend = "; routepik-assoc edit " +
                           ConsoleText(KindOfAssociationPath(path)) +
                           " mends it";
  int line = 0;
  try {
    EntryList programs, options, placements;
    ReadAssociationFile(path, &programs, &options, &placements, &line);
    return "";
  } catch (const Failure& failure) {
    DiscardAllFiles();
    if (line == 0) return shown + " cannot be read (" + failure.message() + ")";
    if (failure.code() == kInputPastEndOfFile && line == 1) {
      return shown + " is empty" + mend;
    }
    if (failure.code() == kIllegalFunctionCall) {
      return shown + " line " + std::to_string(line) +
             ": no placement character" + mend;
    }
    return shown + " line " + std::to_string(line) + " cannot be read (" +
           failure.message() + ")";
  }
}

// The command word of a program text, as the interpreter takes it from the
// launch command.
std::string CommandWordOf(const std::string& program) {
  const size_t start = program.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return program.substr(start, program.find_first_of(" \t", start) - start);
}

// What is known of a hook's run once it is over.
struct HookRun {
  int exit_code = 0;  // the exit code of its last program
  // Whether it started any program (routepik is one).
  bool started_any = false;
  // The last program the launch script tried and how it fared; nothing
  // where cmd.exe ran it, which tells only its exit code.
  std::optional<Interpreter::StartTry> last_start;
};

// cmd.exe's exit code for a command that names no program it can find.
constexpr int kCmdNoSuchCommand = 9009;

HookRun RunOf(const Interpreter& interpreter) {
  return {interpreter.last_exit_code(), interpreter.programs_started() > 0,
          interpreter.last_start()};
}

// Whether a DOS path leads to a regular file.
bool IsRegularDosFile(const std::string& dos) {
  std::string host;
  try {
    host = HostPathOf(FullDosPath(dos));
  } catch (const Failure&) {
    return false;
  }
  HostStat st;
  return CurrentFileSystem().Stat(host, &st) == 0 && st.regular;
}

// Whether cmd.exe finds the program a command word (CP437) names: the file
// itself or with one of PATHEXT's extensions, in the current directory or
// on PATH when the word names no directory.
bool CmdFindsProgram(const std::string& word) {
  if (word.empty()) return false;
  std::vector<std::string> extensions = {""};
  for (const std::string& ext : SplitHostPathList(
           GetEnvironment("PATHEXT").value_or(".COM;.EXE;.BAT;.CMD"))) {
    if (!ext.empty()) extensions.push_back(Utf8ToCp437(ext));
  }
  for (const std::string& ext : extensions) {
    if (IsRegularDosFile(word + ext)) return true;
  }
  return word.find_first_of("\\/:") == std::string::npos &&
         FindProgramOnPath(Cp437ToUtf8(word)).has_value();
}

// What cmd.exe tells of a hook's run: its exit code. A hook whose routepik
// never started ends at its CALL of a NEXT.BAT that is not there, which
// fails. A chosen program that cmd.exe cannot find ends the launch
// script's command with 9009, which a CALL may hand back only as a
// failure (wine's gives 1): then the program itself is looked for.
HookRun RunOfCmd(int exit_code, const std::string& program) {
  HookRun run;
  run.exit_code = exit_code;
  run.started_any = exit_code == 0;
  const bool not_found = exit_code == kCmdNoSuchCommand ||
                         (exit_code != 0 && !program.empty() &&
                          !CmdFindsProgram(CommandWordOf(program)));
  run.last_start = Interpreter::StartTry{
      "", not_found ? Interpreter::StartTry::Result::kNotFound
                    : Interpreter::StartTry::Result::kStarted};
  return run;
}

// After a hook that starts routepik: says, when no program was started or
// the chosen one could not be, what happened, and gives fm-open's exit code.
int AfterRoutepik(const OpenPlan& plan, const HookRun& run,
                  const std::string& line) {
  const int program_code = run.exit_code;
  if (line.empty()) {
    // routepik wrote nothing: it never ran, or it was ended from outside
    // (its ending was passed on and is fm-open's own).
    if (run.started_any) return program_code;
    return Fail(
        "routepik could not be started: " + ConsoleText(plan.batch_name) +
            " starts it as " + ConsoleText(plan.routepik_word),
        kExitRoutepikNotStarted);
  }
  const std::vector<std::string> fields = EndStatusFields(line, 4);
  const std::string& end = fields[0];
  auto field = [&fields](size_t i) {
    return i < fields.size() ? fields[i] : std::string();
  };
  if (end == kEndChosen) {
    const std::optional<Interpreter::StartTry>& last = run.last_start;
    if (!last || last->result == Interpreter::StartTry::Result::kStarted) {
      return program_code;
    }
    const std::string program = field(3);
    const std::string entry =
        "entry " + ConsoleText(field(1)) + " of " + ConsoleText(field(2));
    const std::string named = "\"" + QuotedName(Cp437ToUtf8(program)) + "\"";
    // cmd.exe does not say what it tried: the launch script's one command.
    if (!last->word.empty() &&
        FoldDosName(last->word) != FoldDosName(CommandWordOf(program))) {
      return Fail("the launch script did not start " + named + ", " + entry +
                      " (" + QuotedName(Cp437ToUtf8(last->word)) +
                      " could not be started)",
                  kExitProgramNotStarted);
    }
    if (last->result == Interpreter::StartTry::Result::kNotFound) {
      return Fail("the program " + named + " was not found: it is " + entry +
                      "; routepik-assoc edit " +
                      ConsoleText(KindOfAssociationPath(field(2))) +
                      " changes it",
                  kExitProgramNotStarted);
    }
    return Fail(
        "the program " + named + " could not be started: it is " + entry,
        kExitProgramNotStarted);
  }
  if (end == kEndNotFound) {
    return Fail("routepik found no file " + ConsoleText(plan.dos_path),
                kExitRoutepikNotFound);
  }
  if (end == kEndError) {
    const std::string path = field(1);
    const std::string fault = path.empty() ? "" : AssociationFileFault(path);
    if (!fault.empty()) return Fail(fault, kExitErrorExit);
    return Fail("routepik ended at \"Error in the command line\": " +
                    ConsoleText(field(2)),
                kExitErrorExit);
  }
  if (end == kEndTaught) {
    return Fail("routepik knows " +
                    ConsoleText(KindOfAssociationPath(field(1))) +
                    " files now (" + ConsoleText(field(1)) +
                    "): open the file again to use what it learnt",
                kExitTaught);
  }
  if (end == kEndDeclined) {
    return Fail("nothing was learnt: routepik still does not know " +
                    ConsoleText(KindOfAssociationPath(field(1))) + " files",
                kExitDeclined);
  }
  if (end == kEndTerminal) {
    if (field(1) == kTerminalSmall) {
      return Fail(
          "the terminal was too small for routepik (it needs 80 x 24), and "
          "its notice was left: nothing was opened",
          kExitTerminal);
    }
    return Fail("routepik could not use this terminal: nothing was opened",
                kExitTerminal);
  }
  return program_code;
}

bool IsDosPathArgument(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') ||
          (text[0] >= 'a' && text[0] <= 'z'));
}

// Whether a drive holds the host path: the path itself or one of the
// directories above it has a DOS path.
bool OnSomeDrive(std::string host_path) {
  while (host_path.size() > 1) {
    if (!DosPathOfHost(host_path).empty()) return true;
    host_path = HostDirectoryOf(host_path);
  }
  return !DosPathOfHost(host_path).empty();
}

// The file-manager directory is a DOS path also without a drive
// ("\XTGOLD"): a host directory's name rarely holds a backslash.
bool IsDosDirectoryArgument(std::string_view text) {
  return (text.size() >= 2 && text[1] == ':') ||
         text.find('\\') != std::string_view::npos;
}

bool SameFile(const HostStat& a, const HostStat& b) {
  return a.exists && b.exists && a.volume == b.volume &&
         a.file_index == b.file_index;
}

// Starts ROUTEPIK_FALLBACK on the file in place of fm-open. Returns only
// when it is not set (false) or cannot be started (true, *why says why).
bool RunFallback(const std::string& host_path, std::string* why) {
  const std::optional<std::string> text = GetEnvironment("ROUTEPIK_FALLBACK");
  if (!text) return false;
  std::vector<std::string> words = FallbackWords(*text);
  if (words.empty()) return false;
  // A relative path that begins with "-" would be taken for an option.
  words.push_back(host_path[0] == '-' ? "./" + host_path : host_path);
  // An opener that comes back to fm-open (rifle matching the same rule)
  // ends there instead of going round.
  SetEnvironment("ROUTEPIK_FALLBACK", std::nullopt);
  std::fflush(nullptr);
  const std::string reason = RunInPlaceOfThisProcess(words);
  *why = "cannot start the fallback opener " + QuotedName(words[0]) + ": " +
         reason;
  return true;
}

// Runs the extension's batch file as the file manager does on Windows:
// "%ComSpec% /C", the batch file quoted, the DOS path as %1. cmd.exe drops
// the first and the last quote of what follows /C, hence the outer pair.
// False, with fm-open's exit code in *code, when cmd.exe cannot be
// started (said why).
bool RunBatchFileInHostInterpreter(const OpenPlan& plan, int* code) {
  const std::optional<std::string> comspec = GetEnvironment("COMSPEC");
  if (!comspec || comspec->empty()) {
    *code = Fail("COMSPEC is not set: there is no cmd.exe to run " +
                 ConsoleText(plan.batch_name));
    return false;
  }
  ProcessRequest request;
  request.program = *comspec;
  request.arguments = {"/C", "\"\"" + plan.batch_path + "\" " +
                                 Cp437ToUtf8(plan.dos_path) + "\""};
  request.tail_as_is = true;
  std::fflush(nullptr);
  ProcessResult result;
  {
    const EndingsPassedOn passed_on;
    result = CurrentProcessStarter().Run(request);
  }
  if (result.start_error != HostError::kNone) {
    *code = Fail("cannot start " + QuotedName(*comspec) + " (" +
                 FailureMessage(
                     FailureOfHostResult(HostErrorResult(result.start_error))) +
                 ")");
    return false;
  }
  *code = result.exit_code;
  return true;
}

}  // namespace

std::string AbsoluteHostPath(const std::string& path) {
  std::string cwd;
  if (!IsAbsoluteHostPath(path)) CurrentFileSystem().CurrentDirectory(&cwd);
  return NormalHostPath(path, cwd);
}

std::optional<std::string> FileManagerHostDirectory(const std::string& dir) {
  std::string host;
  if (IsDosDirectoryArgument(dir)) {
    try {
      host = HostPathOf(FullDosPath(Utf8ToCp437(dir)));
    } catch (const Failure&) {
      return std::nullopt;
    }
  } else {
    host = AbsoluteHostPath(dir);
  }
  HostStat st;
  if (CurrentFileSystem().Stat(host, &st) != 0 || !st.directory) {
    return std::nullopt;
  }
  return host;
}

bool IsRoutepikWord(std::string_view word) {
  const std::string name =
      FoldDosName(word.substr(word.find_last_of("\\/:") + 1));
  return name == "ROUTEPIK" || name == "ROUTEPIK.EXE" || name == "ROUTEPIK.COM";
}

bool StartsRoutepik(const std::vector<std::string>& lines) {
  return !RoutepikWordOf(lines).empty();
}

std::string RoutepikWordOf(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::vector<std::string> words;
    size_t at = 0;
    while (words.size() < 2 && at < line.size()) {
      at = line.find_first_not_of(" \t@", at);
      if (at == std::string::npos) break;
      const size_t end = line.find_first_of(" \t", at);
      words.push_back(line.substr(at, end - at));
      at = end == std::string::npos ? line.size() : end;
    }
    if (words.empty()) continue;
    const std::string& command =
        FoldDosName(words[0]) == "CALL" && words.size() > 1 ? words[1]
                                                            : words[0];
    if (IsRoutepikWord(command)) return command;
  }
  return "";
}

std::vector<std::string> FallbackWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

OpenPlan PlanFileManagerOpen(const std::string& file,
                             const std::string& fm_dir) {
  OpenPlan plan;
  const std::string name = QuotedName(file);
  FileSystem& fs = CurrentFileSystem();

  // The file the user gave, as the host sees it.
  std::string host_path;  // absolute, for the drive map
  if (IsDosPathArgument(file)) {
    bool lossless = true;
    const std::string dos = Utf8ToCp437(file, &lossless);
    try {
      DosPath path = FullDosPath(dos);
      if (!lossless || HasWildcards(path) || path.parts.empty()) {
        plan.refusal = name + " is no DOS name of a file";
        return plan;
      }
      host_path = HostPathOf(path);
    } catch (const Failure& failure) {
      plan.refusal = name + (failure.code() == kDeviceUnavailable
                                 ? " is on no drive of ROUTEPIK_DRIVES"
                                 : " is no DOS name of a file");
      return plan;
    }
    plan.host_path = host_path;
  } else {
    host_path = AbsoluteHostPath(file);
    plan.host_path = file;
  }
  HostStat given;
  if (fs.Stat(plan.host_path, &given) != 0 || !given.exists) {
    plan.refusal = name + ": no such file";
    return plan;
  }
  plan.may_fall_back = true;
  if (!given.regular) {
    plan.refusal = name + " is not a file";
    return plan;
  }

  // Its DOS path, and what routepik will make of it.
  const std::string dos = DosPathOfHost(host_path);
  if (dos.empty()) {
    plan.refusal = name + (OnSomeDrive(host_path)
                               ? " cannot be routed: a name in its path has "
                                 "no DOS name"
                               : " is on no drive of ROUTEPIK_DRIVES");
    return plan;
  }
  if (dos.size() > kMaxDosPathLength) {
    plan.refusal = name + " cannot be routed: its DOS path " +
                   ConsoleText(dos) + " is longer than the 129 characters " +
                   "DOS allows";
    return plan;
  }
  if (HostBaseNameOf(host_path).find('.') == 0) {
    plan.refusal = name +
                   " cannot be routed: it is hidden (its name begins with a "
                   "dot), and routepik does not see hidden files";
    return plan;
  }
  if (given.hidden) {
    plan.refusal = name +
                   " cannot be routed: it is hidden (its hidden attribute is "
                   "set), and routepik does not see hidden files";
    return plan;
  }
  // The path goes through the very resolution routepik and the launch
  // script use: it must lead back to this file, not to a twin or to what a
  // link now points at.
  HostStat reached;
  std::string other;
  try {
    other = HostPathOf(FullDosPath(dos));
  } catch (const Failure&) {
    other.clear();
  }
  if (other.empty() || fs.Stat(other, &reached) != 0 ||
      !SameFile(given, reached)) {
    plan.refusal = name + " would open " +
                   (other.empty() ? ConsoleText(dos) : QuotedName(other)) +
                   "; not opening it";
    return plan;
  }
  // Short names leave neither; the hook script's command line is split at
  // blanks, and the launch script reads "%" as a batch parameter.
  if (dos.find_first_of(" %") != std::string::npos) {
    plan.refusal = name + " cannot be routed: its DOS path " +
                   ConsoleText(dos) + " holds a blank or a %";
    return plan;
  }
  // Where cmd.exe runs the batch files, it is a shell: in %1 these would
  // be its operators, and the launch script's line would run something
  // else.
  if (HostRunsBatchFiles() &&
      dos.find_first_of(kCmdOperators) != std::string::npos) {
    plan.refusal = name + " cannot be routed: its DOS path " +
                   ConsoleText(dos) +
                   " holds a character cmd.exe acts on (& | < > ^ ( ) % !)";
    return plan;
  }
  plan.dos_path = dos;
  // The host path as the drive map spells it, which is what the program
  // would get without the record.
  plan.clicked = {dos, other, given.volume, given.file_index};

  // The batch file the file manager would run.
  std::optional<std::string> host_dir = FileManagerHostDirectory(fm_dir);
  if (!host_dir) {
    plan.refusal = QuotedName(fm_dir) + " is not a directory";
    return plan;
  }
  plan.host_dir = *host_dir;
  const std::string dos_name = dos.substr(dos.rfind('\\') + 1);
  const size_t dot = dos_name.rfind('.');
  const std::string extension =
      dot == std::string::npos ? std::string() : dos_name.substr(dot + 1);
  if (extension.empty()) {
    plan.refusal =
        name + ": no program is set to open files without an extension";
    return plan;
  }
  plan.batch_name = extension + ".BAT";
  std::optional<std::string> batch =
      FindFileInDirectory(*host_dir, plan.batch_name);
  if (!batch) {
    plan.refusal = name + ": no program is set to open ." +
                   ConsoleText(extension) + " files (no " +
                   ConsoleText(plan.batch_name) + " in " + QuotedName(fm_dir) +
                   ")";
    return plan;
  }
  plan.batch_path = JoinHostPath(*host_dir, *batch);
  std::vector<std::string> lines;
  BatchLineReader reader(fs);
  if (!reader.Open(plan.batch_path)) {
    plan.refusal = "cannot read " + QuotedName(plan.batch_path);
    return plan;
  }
  for (std::string line; reader.NextLine(&line);) lines.push_back(line);
  plan.routepik_word = RoutepikWordOf(lines);
  plan.starts_routepik = !plan.routepik_word.empty();
  return plan;
}

std::string RemoveEarlierLaunchScript(const std::string& host_dir) {
  FileSystem& fs = CurrentFileSystem();
  // A case twin (next.bat beside NEXT.BAT) takes the DOS name over once the
  // other is gone, and the hook would run it in the script's place. Only
  // the spellings of the name's seven letters in either case can hold it:
  // each round removes one.
  constexpr int kSpellings = 1 << 7;
  for (int round = 0; round < kSpellings; ++round) {
    const std::optional<std::string> name =
        HostNameOfDosPart(fs, host_dir, "NEXT.BAT");
    if (!name) return "";
    const std::string path = JoinHostPath(host_dir, *name);
    HostStat st;
    const int stat_rc = fs.Stat(path, &st);
    if (stat_rc < 0) {
      return QuotedName(path) + " (" +
             FailureMessage(FailureOfHostResult(stat_rc)) + ")";
    }
    // Read-only, it is the user's own script, kept as routepik keeps it;
    // a directory by that name runs nothing.
    if (!st.exists || st.directory || st.read_only) return "";
    const int rc = fs.Unlink(path);
    if (rc < 0) {
      return QuotedName(path) + " (" + FailureMessage(FailureOfHostResult(rc)) +
             ")";
    }
  }
  return "";
}

int FileManagerOpen(const std::vector<std::string>& given) {
  if (given.size() == 1 && (given[0] == "-h" || given[0] == "--help")) {
    // The help a script asked for and did not get is a failure.
    if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
      return Fail("cannot write the help to standard output");
    }
    return 0;
  }
  if (given.size() == 1 && given[0] == "--version") {
    const std::string version = VersionText("fm-open");
    if (std::fputs(version.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      return Fail("cannot write the version to standard output");
    }
    return 0;
  }
  // "--" ends the options: a file manager hands over any name, "-rf.zzz"
  // among them.
  const std::vector<std::string> args(
      given.begin() + (!given.empty() && given[0] == "--" ? 1 : 0),
      given.end());
  if (args.empty() || args.size() > 2 || args[0].empty()) {
    std::fputs(kUsage, stderr);
    PauseAtTerminal();
    return 2;
  }
  // The settings file fills in what the environment leaves unset, and the
  // hook inherits the merged drive map.
  ApplyHelperSettings();
  std::string fm_dir;
  if (args.size() == 2) {
    fm_dir = args[1];
  } else if (std::optional<std::string> env =
                 GetEnvironment("ROUTEPIK_FMDIR")) {
    fm_dir = *env;
  }
  if (fm_dir.empty()) {
    Say("no file-manager directory: give FMDIR or set ROUTEPIK_FMDIR");
    std::fputs(kUsage, stderr);
    PauseAtTerminal();
    return 2;
  }

  LoadDriveMap();
  const OpenPlan plan = PlanFileManagerOpen(args[0], fm_dir);
  if (!plan.refusal.empty()) {
    std::string why;
    if (plan.may_fall_back && RunFallback(plan.host_path, &why)) {
      Say(plan.refusal);
      return Fail(why, kExitFallbackNotStarted);
    }
    return Fail(plan.refusal);
  }
  // routepik removes the script as soon as it starts; a routepik that
  // never starts (moved away, not executable) would leave the last open's
  // for the hook's CALL to run on the last file.
  if (plan.starts_routepik) {
    const std::string why = RemoveEarlierLaunchScript(plan.host_dir);
    if (!why.empty()) {
      return Fail("cannot remove " + why +
                  ", the launch script of an earlier open: not running " +
                  ConsoleText(plan.batch_name));
    }
  }
  if (CurrentFileSystem().ChangeDirectory(plan.host_dir) < 0) {
    return Fail("cannot change to " + QuotedName(plan.host_dir));
  }
  // routepik tells how it ended; a hook of the user's own, without it,
  // ends as its last program does.
  std::optional<StatusFile> status;
  if (plan.starts_routepik) status.emplace();
  if (HostRunsBatchFiles()) {
    int code = 0;
    if (!RunBatchFileInHostInterpreter(plan, &code)) return code;
    if (!status || !status->made()) return code;
    const std::string line = status->TakeLine();
    const std::vector<std::string> fields = EndStatusFields(line, 4);
    const std::string program =
        fields.size() == 4 && fields[0] == kEndChosen ? fields[3] : "";
    return AfterRoutepik(plan, RunOfCmd(code, program), line);
  }
  // Read and taken out of the environment by the interpreter below, before
  // it starts anything.
  SetEnvironment(kClickedFileVariable, EncodeClickedFile(plan.clicked));
  StdoutConsole console;
  Interpreter interpreter(console);
  {
    const EndingsPassedOn passed_on;
    interpreter.RunBatchFile(plan.batch_path, {plan.batch_name, plan.dos_path});
  }
  std::fflush(stdout);
  if (!status || !status->made()) return interpreter.last_exit_code();
  return AfterRoutepik(plan, RunOf(interpreter), status->TakeLine());
}

}  // namespace routepik
