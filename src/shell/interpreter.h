// src/shell/ holds the command interpreter, split by concern: reading and
// dispatching lines (interpreter.cc), batch files and their parameters
// (batch_file.h), the built-in commands and their messages (builtins.cc,
// messages.h), finding programs by their DOS names (program_search.h) and
// starting them with redirection (program_start.cc); dosshell (dosshell.h);
// and the runner through which the program's RunCommand reaches it
// (command_runner.h). It uses console/'s name and file rules, base/ and the
// host's interfaces; nothing of the program's screens.
//
// The project's own command interpreter, in place of COMMAND.COM: the
// commands MD/MKDIR, CD/CHDIR, a bare drive letter, COPY, DEL/ERASE, REM,
// ECHO, CALL and EXIT, the redirections >FILE, >>FILE, <FILE and >NUL,
// batch files with %0 to %9, and the start of programs (program_search.h):
//
// - a batch file (.BAT) runs here; named without CALL inside a batch file,
//   it takes the place of the rest of that batch file, as on DOS; CALL
//   returns to the line after it;
// - a DOS program (.EXE, .COM) is started with its command tail, unchanged,
//   as its one argument;
// - a host program gets the tail's words, DOS paths among them as host
//   paths (HostArguments).
//
// Programs are started through CurrentProcessStarter() with plain words;
// no shell is ever involved. A failing command writes its DOS message and
// the interpreter goes on; nothing here raises a Failure.
//
// The clicked file (clicked_file.h): an interpreter takes the file that
// fm-open recorded out of the environment when it is made, so that no
// program it starts sees the record. A program (DOS or host) whose tail
// holds a word that is the recorded DOS path, compared after folding, is
// started only while both that DOS path and the recorded host path still
// lead to the recorded file (volume and file index); a host program then
// gets the recorded host path for that word. Otherwise nothing starts: the
// interpreter writes "File <DOS path> changed while the menu was shown;
// open it again", every batch file running ends (the prompt goes on), and
// the exit code is 1.
//
// Nothing a line runs may write over the clicked file or read it in place
// of its input: a line with a redirection (>, >> or <) whose name is the
// recorded DOS path, or leads to the recorded file (volume and file
// index, through links and other names), runs nothing, and none of its
// redirections is opened. The interpreter writes "Redirection <as
// written> leads onto the file being opened: nothing started", every
// batch file running ends, and the exit code is 1. Every other
// redirection keeps its DOS meaning (>NUL among them).
//
// Command echo: in batch files every line is echoed after the prompt while
// ECHO is on. It is on when the interpreter starts, as on DOS, so a batch
// file started from a command or the prompt echoes its lines until it says
// ECHO OFF; a CALLed batch file goes on with its caller's setting; a line
// that begins with "@" is never echoed. When the outermost batch file ends,
// echo is back as it was before it.
#ifndef ROUTEPIK_SHELL_INTERPRETER_H_
#define ROUTEPIK_SHELL_INTERPRETER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ConsoleSink, where the interpreter's own output goes when it is not
// redirected, is the console's (DOS commands).
#include "console/dos_command.h"
#include "shell/clicked_file.h"

namespace routepik {

struct CommandLine;
struct Redirection;
class FileSystem;

// Standard output as UTF-8, each "\r\n" written as "\n", control
// characters as a DOS console shows them (ConsoleText); lines are read
// from standard input a byte at a time, so that nothing meant for a program
// started afterwards is read ahead (dosshell, fm-open).
class StdoutConsole : public ConsoleSink {
 public:
  void Write(std::string_view text) override;
  std::optional<std::string> ReadLine() override;
};

class Interpreter {
 public:
  explicit Interpreter(ConsoleSink& console);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs one command line as typed at the prompt or handed over after /C.
  void RunLine(std::string_view line);
  // Runs a batch file from its host path; parameters[0] is %0.
  void RunBatchFile(const std::string& host_path,
                    const std::vector<std::string>& parameters);

  // True once EXIT has run: nothing more runs.
  bool exit_requested() const { return exit_requested_; }
  // The exit code of the last program started (0 before any), or 1 after
  // a clicked file was found changed.
  int last_exit_code() const { return last_exit_code_; }
  // "C:\DIR>".
  std::string PromptText() const;

  // The last program (not a batch file) it tried to start: its command
  // word as written, and whether it started, was not found (no such
  // program, or none that may run) or could not be started otherwise.
  // nullopt before any; a program held back because the clicked file
  // changed is no try.
  struct StartTry {
    enum class Result { kStarted, kNotFound, kNotStarted };
    std::string word;
    Result result;
  };
  const std::optional<StartTry>& last_start() const { return last_start_; }
  // How many programs it has started.
  int programs_started() const { return programs_started_; }
  // The last redirection onto the clicked file it refused, as written
  // (">C:\DOCS\REPORT.TXT"); nullopt when none was.
  const std::optional<std::string>& refused_redirection() const {
    return refused_redirection_;
  }

 private:
  struct BatchState;
  enum class OutputKind { kConsole, kNul, kFile };

  // The interpreter's streams as they were before a command line's
  // redirections, put back when the scope ends, with the files the
  // redirections opened closed.
  class RedirectionScope {
   public:
    explicit RedirectionScope(Interpreter& interpreter);
    ~RedirectionScope();
    RedirectionScope(const RedirectionScope&) = delete;
    RedirectionScope& operator=(const RedirectionScope&) = delete;

   private:
    friend class Interpreter;
    Interpreter& interpreter_;
    OutputKind output_;
    int output_fd_;
    int input_fd_;
    std::vector<int> opened_;
  };

  void Execute(std::string_view line, BatchState* batch);
  // Whether a redirection of a line leads onto the clicked file; if so,
  // says so and ends what runs, as ClickedFileStands does.
  bool RefusedOntoClickedFile(const std::vector<Redirection>& redirections);
  // Applies the redirections of a line; the message of the first one that
  // cannot be opened, or nullptr.
  const char* Redirect(const std::vector<Redirection>& redirections,
                       RedirectionScope& scope);
  void Dispatch(const std::string& word, const std::string& tail,
                BatchState* batch);
  void StartProgram(const std::string& word, const std::string& tail,
                    BatchState* batch, bool called);
  void RunBatchFrom(const std::string& host_path,
                    std::vector<std::string> parameters);
  // Whether a program with this tail may start: false (and said so) when
  // the tail names the clicked file and it is no longer the one clicked.
  bool ClickedFileStands(const std::vector<std::string>& words);
  bool IsClickedWord(const std::string& word) const;

  void Echo(const std::string& tail);
  void ChangeDirectory(const std::string& tail);
  void ChangeDrive(char letter);
  void MakeDirectory(const std::string& tail);
  void Copy(const std::string& tail);
  void Delete(const std::string& tail);

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  int NulDescriptor();

  ConsoleSink& console_;
  FileSystem& fs_;
  OutputKind output_ = OutputKind::kConsole;
  int output_fd_ = -1;
  int input_fd_ = -1;
  int nul_fd_ = -1;
  bool echo_ = true;
  int batch_depth_ = 0;
  bool exit_requested_ = false;
  // Every batch file running ends; commands typed at the prompt go on.
  bool batches_ended_ = false;
  int last_exit_code_ = 0;
  std::optional<StartTry> last_start_;
  int programs_started_ = 0;
  std::optional<ClickedFile> clicked_;
  std::optional<std::string> refused_redirection_;
};

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_INTERPRETER_H_
