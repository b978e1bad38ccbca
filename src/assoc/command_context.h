// What every command of routepik-assoc works with: its arguments as the
// command line gave them, the streams it talks to, the install directory,
// and the exit codes and messages they share.
#ifndef ROUTEPIK_ASSOC_COMMAND_CONTEXT_H_
#define ROUTEPIK_ASSOC_COMMAND_CONTEXT_H_

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "assoc/install_directory.h"
#include "assoc/kind_file.h"
#include "openwith/association_lock.h"

namespace routepik {

// The exit codes.
constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// What the commands talk to besides the disk.
struct AssocIo {
  std::ostream* out;  // UTF-8 text for people or scripts
  std::ostream* err;  // messages
  // A line the user types (without its line end); nullopt at the end of
  // the input.
  std::function<std::optional<std::string>()> read_answer;
  // Runs the editor on a host file and gives its exit code, or -1 when it
  // could not be started (having said why on err).
  std::function<int(const std::string& host_path)> run_editor;
  // A person types the answers (standard input is a terminal).
  bool interactive = false;
  // The width of the terminal that out is, which the lines of a list are
  // cut to; 0 when out is no terminal.
  int out_columns = 0;
};

// A command line that asks for no command routepik-assoc has: the message
// goes to the error stream with the usage, and the exit code is kUsage.
struct UsageError {
  std::string message;
};

// The command line taken apart (UTF-8).
struct Arguments {
  std::string command;
  std::vector<std::string> words;  // the words after the command
  std::optional<std::string> dir;
  std::optional<std::string> options;
  std::optional<std::string> at;
  std::optional<std::string> to;  // move's
  bool tsv = false;
  bool long_list = false;  // list --long
  bool yes = false;        // reset --yes
  bool all = false;
  bool after = false;
  bool before = false;
  // add, edit and import take entries that hold batch syntax.
  bool batch_syntax = false;
  bool help = false;
  bool version = false;
  // init's.
  std::vector<std::string> fm;
  std::optional<std::string> fmdir;
  std::optional<std::string> only;
  bool dry_run = false;
  bool undo = false;
};

// The entry number (1 for A) of a letter A to T, either case; raises
// UsageError for anything else.
int EntryOfLetter(const std::string& text);
// The chooser's letter of an entry number.
char LetterOf(int entry);

// One run of a command. Its handler reads the arguments, finds the install
// directory with Locate and reports through out() and err().
class CommandContext {
 public:
  CommandContext(const Arguments& a, AssocIo& io) : a_(a), io_(io) {}

  const Arguments& args() const { return a_; }
  AssocIo& io() { return io_; }
  std::ostream& out() { return *io_.out; }
  std::ostream& err() { return *io_.err; }

  // Says "routepik-assoc: message" on the error stream; gives kRefused.
  int Refuse(const std::string& message);

  // Finds the install directory (--dir, ROUTEPIK_INSTDIR, the hooks of
  // ROUTEPIK_FMDIR) and names its warnings; false, with the exit code in
  // *status, when there is none or it does not exist.
  bool Locate(int* status);
  // The install directory that Locate found.
  const InstallDirectory& dir() const { return dir_; }

  // The kind of a command-line word (KindOfWord), or nullopt having
  // refused it.
  std::optional<std::string> Kind(const std::string& word);
  // The kind's file in the install directory, read now; the programs of
  // every file a run loads are each looked for once.
  KindFile Load(const std::string& kind);

  // "TXT.DAT:3: ", or "TXT.DAT: " for line 0.
  std::string Where(const KindFile& f, int line) const;
  // The file's problems, one a line, each after indent and Where.
  void PrintProblems(std::ostream& to, const KindFile& f,
                     const std::string& indent) const;

  // The association file a change is at work on (a DOS path), which a
  // failure's message names; "" before any.
  const std::string& subject() const { return subject_; }
  void set_subject(const std::string& path) { subject_ = path; }

  // Takes the AssociationLock of an association file (a DOS path) for a
  // change of it, which becomes the subject. Another holder is waited for:
  // after half a second the wait is said on the error stream, with the
  // lock file; a holder that keeps the lock past five seconds is named and
  // gives nullptr, the command then ending with kRefused and nothing
  // changed. Raises the lock's other failures.
  std::unique_ptr<AssociationLock> LockForChange(const std::string& path);

 private:
  const Arguments& a_;
  AssocIo& io_;
  InstallDirectory dir_;
  std::optional<ProgramLookups> programs_;
  std::string subject_;
};

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_COMMAND_CONTEXT_H_
