#include "assoc/assoc_command.h"

#include <iostream>

#include "assoc/editor_session.h"
#include "assoc/entry_change.h"
#include "assoc/export_import.h"
#include "assoc/init_command.h"
#include "assoc/kind_report.h"
#include "assoc/kind_rewrite.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/failure.h"
#include "base/version.h"
#include "console/text_file.h"
#include "fmopen/helper_settings.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/standard_streams.h"

namespace routepik {
namespace {

constexpr char kUsageText[] =
    "Usage: routepik-assoc [--dir DIR] COMMAND ...\n"
    "  list [--long | --tsv]        every kind: one line each (its "
    "extensions and\n"
    "                               programs), or each with its entries\n"
    "  list KIND...                 these kinds with their entries\n"
    "  show KIND [--tsv]            one kind, with the launch command of "
    "each entry\n"
    "  check [KIND...]              what routepik will make of each file\n"
    "  add KIND PROGRAM [--after | --before] [--options TEXT] [--at LETTER]\n"
    "      [--batch-syntax]\n"
    "  remove KIND LETTER | --all   one entry, or the file with every "
    "entry\n"
    "  move KIND LETTER --to LETTER one entry to another letter, the "
    "others shifting\n"
    "  reset KIND [--yes]           the entries seeding gives on this "
    "machine, in place\n"
    "                               of the kind's (asks first; --yes off a "
    "terminal)\n"
    "  edit KIND [--batch-syntax]   the kind's entries in $VISUAL or "
    "$EDITOR\n"
    "  export                       every kind, for import\n"
    "  import FILE [--batch-syntax] replaces the kinds FILE names (- for "
    "standard input)\n"
    "  init [--fm mc|ranger|lf]... [--fmdir DIR] [--only EXT,...] "
    "[--dry-run]\n"
    "                               sets routepik up, with kinds from this "
    "machine\n"
    "  init --undo                  takes out what init made\n"
    "KIND is TXT (or C, MD), or a file name that gives it (readme.txt, "
    "main.c).\n"
    "DIR, else $ROUTEPIK_INSTDIR, else the install directory that the hook "
    "scripts\n"
    "in $ROUTEPIK_FMDIR name, holds the association files. See "
    "routepik-assoc(1).\n"
    "add, edit and import refuse a program or options that the launch "
    "script acts on\n"
    "(> >> < | & ^ %), unless --batch-syntax is given; show and list say "
    "what they do.\n"
    "routepik-assoc --version prints the release.\n";

// Lies outside the indices of words, which start at 0.
constexpr int kNoLetter = -1;

// The commands, each with what it takes and what runs it.
struct Command {
  const char* name;
  size_t min_words;
  size_t max_words;
  bool tsv;           // takes --tsv
  bool placement;     // takes --after, --before, --options and --at
  bool all;           // takes --all in place of its last word
  bool batch_syntax;  // takes --batch-syntax
  int letter_word;    // the word that is an entry letter, or kNoLetter
  int (*run)(CommandContext&);
};
constexpr Command kCommands[] = {
    {"list", 0, 1000, true, false, false, false, kNoLetter, ListKinds},
    {"show", 1, 1, true, false, false, false, kNoLetter, ShowKind},
    {"check", 0, 1000, false, false, false, false, kNoLetter, CheckKinds},
    {"add", 2, 2, false, true, false, true, kNoLetter, AddEntry},
    {"remove", 2, 2, false, false, true, false, 1, RemoveEntry},
    {"move", 2, 2, false, false, false, false, 1, MoveEntry},
    {"reset", 1, 1, false, false, false, false, kNoLetter, ResetKind},
    {"edit", 1, 1, false, false, false, true, kNoLetter, EditKind},
    {"export", 0, 0, false, false, false, false, kNoLetter, ExportKinds},
    {"import", 1, 1, false, false, false, true, kNoLetter, ImportKinds},
    {"init", 0, 0, false, false, false, false, kNoLetter, InitCommand},
};

Arguments ParseArguments(const std::vector<std::string>& args) {
  Arguments a;
  bool only_words = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const std::string& name) -> std::string {
      if (arg.size() > name.size() && arg[name.size()] == '=') {
        return arg.substr(name.size() + 1);
      }
      if (i + 1 == args.size()) throw UsageError{name + " needs a value"};
      return args[++i];
    };
    auto is = [&](const std::string& name) {
      return arg == name || arg.starts_with(name + "=");
    };
    if (only_words || arg.empty() || arg[0] != '-' || arg == "-") {
      if (a.command.empty()) {
        a.command = arg;
      } else {
        a.words.push_back(arg);
      }
    } else if (arg == "--") {
      only_words = true;
    } else if (arg == "-h" || arg == "--help") {
      a.help = true;
    } else if (arg == "--version") {
      a.version = true;
    } else if (arg == "--tsv") {
      a.tsv = true;
    } else if (arg == "--long") {
      a.long_list = true;
    } else if (arg == "--all") {
      a.all = true;
    } else if (arg == "--after") {
      a.after = true;
    } else if (arg == "--before") {
      a.before = true;
    } else if (arg == "--batch-syntax") {
      a.batch_syntax = true;
    } else if (is("--dir")) {
      a.dir = value("--dir");
    } else if (is("--options")) {
      a.options = value("--options");
    } else if (is("--at")) {
      a.at = value("--at");
    } else if (is("--to")) {
      a.to = value("--to");
    } else if (arg == "--yes") {
      a.yes = true;
    } else if (is("--fm")) {
      a.fm.push_back(value("--fm"));
    } else if (is("--fmdir")) {
      a.fmdir = value("--fmdir");
    } else if (is("--only")) {
      a.only = value("--only");
    } else if (arg == "--dry-run") {
      a.dry_run = true;
    } else if (arg == "--undo") {
      a.undo = true;
    } else {
      throw UsageError{"unknown option " + QuotedName(arg)};
    }
  }
  return a;
}

// The command that the arguments name, which takes them; raises UsageError
// otherwise.
const Command& CommandOf(const Arguments& a) {
  const Command* command = nullptr;
  for (const Command& s : kCommands) {
    if (a.command == s.name) command = &s;
  }
  if (command == nullptr) {
    throw UsageError{a.command.empty()
                         ? "no command"
                         : "unknown command " + QuotedName(a.command)};
  }
  if (a.all && !command->all) throw UsageError{"--all is for remove"};
  // --all stands for the last word.
  const size_t words = a.words.size() + (a.all ? 1 : 0);
  if (words < command->min_words || words > command->max_words) {
    throw UsageError{std::string("wrong number of words for ") + command->name +
                     (command->all ? " (a letter, or --all)" : "")};
  }
  if (a.batch_syntax && !command->batch_syntax) {
    throw UsageError{"--batch-syntax is for add, edit and import"};
  }
  if (a.tsv && !command->tsv) {
    throw UsageError{"--tsv is for list and show"};
  }
  if (a.long_list && std::string(command->name) != "list") {
    throw UsageError{"--long is for list"};
  }
  if (a.long_list && a.tsv) {
    throw UsageError{"--long and --tsv exclude each other"};
  }
  if (!command->placement && (a.after || a.before || a.options || a.at)) {
    throw UsageError{"--after, --before, --options and --at are for add"};
  }
  if (a.after && a.before) {
    throw UsageError{"--after and --before exclude each other"};
  }
  if (a.options && !a.after && !a.before) {
    throw UsageError{
        "--options needs --after or --before (with placement none routepik "
        "shows the options before [File] but puts them after the file)"};
  }
  if (command->letter_word != kNoLetter && !a.all) {
    EntryOfLetter(a.words[static_cast<size_t>(command->letter_word)]);
  }
  if (a.at) EntryOfLetter(*a.at);
  const bool move = std::string(command->name) == "move";
  if (move != a.to.has_value()) {
    throw UsageError{move ? "move needs --to LETTER" : "--to is for move"};
  }
  if (a.to) EntryOfLetter(*a.to);
  if (a.yes && std::string(command->name) != "reset") {
    throw UsageError{"--yes is for reset"};
  }
  const bool init = std::string(command->name) == "init";
  if (!init && (!a.fm.empty() || a.fmdir || a.only || a.dry_run || a.undo)) {
    throw UsageError{
        "--fm, --fmdir, --only, --dry-run and --undo are for init"};
  }
  if (a.undo && (!a.fm.empty() || a.fmdir || a.only || a.dry_run || a.dir)) {
    throw UsageError{"init --undo takes no other option"};
  }
  return *command;
}

}  // namespace

int RunAssocCommand(const std::vector<std::string>& args, AssocIo& io) {
  Arguments a;
  const Command* command = nullptr;
  try {
    a = ParseArguments(args);
    if (a.help) {
      *io.out << kUsageText;
      return kDone;
    }
    if (a.version) {
      *io.out << VersionText("routepik-assoc");
      return kDone;
    }
    command = &CommandOf(a);
  } catch (const UsageError& usage) {
    *io.err << "routepik-assoc: " << usage.message << "\n" << kUsageText;
    return kUsage;
  }
  // The settings file fills in what the environment leaves unset.
  ApplyHelperSettings();
  LoadDriveMap();
  CommandContext context(a, io);
  try {
    return command->run(context);
  } catch (const UsageError& usage) {
    *io.err << "routepik-assoc: " << usage.message << "\n";
    return kUsage;
  } catch (const Failure& failure) {
    DiscardAllFiles();
    *io.err << "routepik-assoc: "
            << (context.subject().empty() ? std::string()
                                          : ShownText(context.subject()) + ": ")
            << failure.message() << "\n";
    return kRefused;
  }
}

namespace {

// The buffer of std::cout, passed through, which tells a write that failed
// at once: a reader that has gone (`routepik-assoc list | head`) ends the
// program there, quietly.
class WatchedOutput : public std::streambuf {
 public:
  explicit WatchedOutput(std::streambuf* to) : to_(to) {}

 protected:
  int overflow(int c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync();
    if (traits_type::eq_int_type(to_->sputc(traits_type::to_char_type(c)),
                                 traits_type::eof())) {
      OutputWriteFailed();
      return traits_type::eof();
    }
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::streamsize put = to_->sputn(s, n);
    if (put < n) OutputWriteFailed();
    return put;
  }
  int sync() override {
    if (to_->pubsync() == 0) return 0;
    OutputWriteFailed();
    return -1;
  }

 private:
  std::streambuf* to_;
};

}  // namespace

int RoutepikAssoc(const std::vector<std::string>& args) {
  // A write to a closed pipe or past a file-size limit fails as a disk
  // error instead of ending the program; only standard output's reader
  // gone ends it, as SIGPIPE would.
  InstallEndingTable();
  EndWhenOutputReaderGoes(true);
  WatchedOutput watched(std::cout.rdbuf());
  std::streambuf* const cout_buffer = std::cout.rdbuf(&watched);
  AssocIo io;
  io.out = &std::cout;
  io.err = &std::cerr;
  io.read_answer = []() -> std::optional<std::string> {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
  };
  io.run_editor = [](const std::string& path) {
    return RunEditor(path, std::cerr);
  };
  io.interactive = StandardInputIsTerminal();
  io.out_columns = StandardOutputColumns();
  int status = RunAssocCommand(args, io);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "routepik-assoc: standard output: write error\n";
    status = kRefused;
  }
  std::cout.rdbuf(cout_buffer);
  return status;
}

}  // namespace routepik
