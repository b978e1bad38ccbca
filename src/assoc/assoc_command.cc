#include "assoc/assoc_command.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "assoc/entry_form.h"
#include "assoc/install_directory.h"
#include "assoc/kind.h"
#include "assoc/kind_file.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "console/text_file.h"
#include "host/drive_map.h"
#include "host/file_system.h"
#include "host/process.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"
#include "openwith/launch_script.h"

namespace routepik {
namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;
// The chooser letters at most 20 entries, and the teaching writes as many.
constexpr int kMaxEntries = 20;
constexpr char kVariable[] = "VARIABLE";
constexpr char kExampleDirectory[] = "C:\\DOCS\\EXAMPLE.";

constexpr char kUsageText[] =
    "Usage: routepik-assoc [--dir DIR] COMMAND ...\n"
    "  list [--tsv]                 every kind and its entries\n"
    "  show KIND [--tsv]            one kind, with the launch command of "
    "each entry\n"
    "  check [KIND...]              what routepik will make of each file\n"
    "  add KIND PROGRAM [--after | --before] [--options TEXT] [--at LETTER]\n"
    "  remove KIND LETTER\n"
    "  edit KIND                    the kind's entries in $VISUAL or "
    "$EDITOR\n"
    "  export                       every kind, for import\n"
    "  import FILE                  replaces the kinds FILE names (- for "
    "standard input)\n"
    "KIND is TXT, or a file name whose last three characters give it "
    "(readme.txt).\n"
    "DIR, else $ROUTEPIK_INSTDIR, else the install directory that the hook "
    "scripts\n"
    "in $ROUTEPIK_FMDIR name, holds the association files. See "
    "routepik-assoc(1).\n";

struct UsageError {
  std::string message;
};

struct Arguments {
  std::string command;
  std::vector<std::string> words;
  std::optional<std::string> dir;
  std::optional<std::string> options;
  std::optional<std::string> at;
  bool tsv = false;
  bool after = false;
  bool before = false;
  bool help = false;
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
    } else if (arg == "--tsv") {
      a.tsv = true;
    } else if (arg == "--after") {
      a.after = true;
    } else if (arg == "--before") {
      a.before = true;
    } else if (is("--dir")) {
      a.dir = value("--dir");
    } else if (is("--options")) {
      a.options = value("--options");
    } else if (is("--at")) {
      a.at = value("--at");
    } else {
      throw UsageError{"unknown option " + QuotedName(arg)};
    }
  }
  return a;
}

// The commands, each with what it takes.
struct CommandShape {
  const char* name;
  size_t min_words;
  size_t max_words;
  bool tsv;
  bool placement;
};
constexpr CommandShape kCommands[] = {
    {"list", 0, 0, true, false},   {"show", 1, 1, true, false},
    {"check", 0, 1000, false, false}, {"add", 2, 2, false, true},
    {"remove", 2, 2, false, false}, {"edit", 1, 1, false, false},
    {"export", 0, 0, false, false}, {"import", 1, 1, false, false},
};

void CheckShape(const Arguments& a) {
  const CommandShape* shape = nullptr;
  for (const CommandShape& s : kCommands) {
    if (a.command == s.name) shape = &s;
  }
  if (shape == nullptr) {
    throw UsageError{a.command.empty()
                         ? "no command"
                         : "unknown command " + QuotedName(a.command)};
  }
  if (a.words.size() < shape->min_words || a.words.size() > shape->max_words) {
    throw UsageError{std::string("wrong number of words for ") + shape->name};
  }
  if (a.tsv && !shape->tsv) {
    throw UsageError{"--tsv is for list and show"};
  }
  if (!shape->placement && (a.after || a.before || a.options || a.at)) {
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
}

// A letter A to T (either case) as an entry number.
int EntryOfLetter(const std::string& text) {
  if (text.size() == 1) {
    const char c = static_cast<char>(UpperCase(text)[0]);
    if (c >= 'A' && c < 'A' + kMaxEntries) return c - 'A' + 1;
  }
  throw UsageError{"\"" + QuotedName(text) +
                   "\" is no entry letter: the entries are A to T"};
}

char LetterOf(int entry) { return static_cast<char>('A' + entry - 1); }

// A command-line text (UTF-8) in CP437.
std::optional<std::string> Cp437Of(const std::string& text) {
  bool lossless = true;
  std::string cp437 = Utf8ToCp437(text, &lossless);
  if (!lossless) return std::nullopt;
  return cp437;
}

class Session {
 public:
  Session(const Arguments& a, AssocIo& io) : a_(a), io_(io) {}

  int Run() {
    if (a_.command == "list") return List();
    if (a_.command == "show") return Show();
    if (a_.command == "check") return Check();
    if (a_.command == "add") return Add();
    if (a_.command == "remove") return Remove();
    if (a_.command == "edit") return Edit();
    if (a_.command == "export") return Export();
    return Import();
  }

  std::ostream& out() { return *io_.out; }
  std::ostream& err() { return *io_.err; }

  int Refuse(const std::string& message) {
    err() << "routepik-assoc: " << message << "\n";
    return kRefused;
  }

  // Finds the install directory; false (with the message given) when there
  // is none.
  bool Locate(int* status) {
    std::string why;
    std::optional<InstallDirectory> found = FindInstallDirectory(a_.dir, &why);
    if (!found) {
      err() << "routepik-assoc: " << why << "\n";
      *status = kUsage;
      return false;
    }
    dir_ = *found;
    for (const std::string& warning : dir_.warnings) {
      err() << "routepik-assoc: warning: " << warning << "\n";
    }
    HostStat st;
    std::string host;
    try {
      host = HostPathOf(FullDosPath(dir_.dos_path));
    } catch (const Failure& failure) {
      *status = Refuse(ShownText(dir_.dos_path) + ": " + failure.message());
      return false;
    }
    if (CurrentFileSystem().Stat(host, &st) < 0 || !st.directory) {
      *status = Refuse("the install directory " + ShownText(dir_.dos_path) +
                       " does not exist");
      return false;
    }
    return true;
  }

  std::optional<std::string> Kind(const std::string& word) {
    std::string why;
    std::optional<std::string> kind = KindOfWord(word, &why);
    if (!kind) Refuse(QuotedName(word) + ": " + why);
    return kind;
  }

  KindFile Load(const std::string& kind) {
    return LoadKindFile(dir_.dos_path, kind, dir_.file_manager_host_dir);
  }

  std::string Where(const KindFile& f, int line) {
    return ShownText(f.FileName()) +
           (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
  }

  void PrintProblems(std::ostream& to, const KindFile& f,
                     const std::string& indent) {
    for (const Problem& p : f.problems) {
      to << indent << Where(f, p.line)
         << (p.severity == Problem::kError ? "error: " : "warning: ") << p.text
         << "\n";
    }
  }

  // The entries of the lines routepik reads, as the chooser letters them.
  void PrintKind(const KindFile& f, bool with_commands) {
    if (a_.tsv) {
      for (int i = 0; i < f.read; ++i) {
        std::optional<AssocEntry> entry = f.EntryAt(static_cast<size_t>(i));
        if (!entry) continue;
        out() << Cp437ToUtf8(CaretText(f.kind)) << '\t' << LetterOf(i + 1)
              << '\t' << Cp437ToUtf8(CaretText(entry->program)) << '\t'
              << PlacementWord(entry->code) << '\t'
              << Cp437ToUtf8(CaretText(entry->options)) << "\n";
      }
      PrintProblems(err(), f, "routepik-assoc: ");
      return;
    }
    out() << ShownText(f.kind) << "  " << ShownText(f.path);
    if (f.Fails()) out() << "  (routepik refuses this file)";
    out() << "\n";
    size_t width = 0;
    for (int i = 0; i < f.read; ++i) {
      if (auto entry = f.EntryAt(static_cast<size_t>(i))) {
        width = std::max(width, entry->program.size());
      }
    }
    width = std::min<size_t>(width, 40);
    for (int i = 0; i < f.read; ++i) {
      std::optional<AssocEntry> entry = f.EntryAt(static_cast<size_t>(i));
      if (!entry) continue;
      std::string line = std::string("  ") + LetterOf(i + 1) + ") " +
                         ShownText(entry->program) +
                         std::string(width - std::min(width, entry->program.size()) + 2, ' ') +
                         PlacementWord(entry->code);
      if (!entry->options.empty()) {
        line += std::string(entry->code == OptionsBefore ? 2 : 3, ' ') +
                ShownText(entry->options);
        if (entry->options == kVariable) line += " (asked at each open)";
      }
      if (!f.Fails() && i >= f.shown) line += "  (never shown)";
      out() << line << "\n";
      if (with_commands && !f.Fails()) {
        out() << "       opens as: " << ShownText(ExampleCommand(f, *entry))
              << "\n";
      }
    }
    PrintProblems(out(), f, "  ");
  }

  std::string ExampleCommand(const KindFile& f, const AssocEntry& entry) {
    const std::string options = entry.options == kVariable
                                    ? std::string("[options typed at the open]")
                                    : entry.options;
    try {
      return LaunchCommand(entry.program, options,
                           std::string(1, static_cast<char>(entry.code)),
                           kExampleDirectory + f.kind);
    } catch (const Failure&) {
      return "(longer than the 32,767 characters of a command)";
    }
  }

  int List() {
    int status = kDone;
    if (!Locate(&status)) return status;
    const std::vector<std::string> kinds = KindsIn(dir_.dos_path);
    if (kinds.empty() && !a_.tsv) {
      out() << "No association files in " << ShownText(dir_.dos_path)
            << ": routepik teaches each kind at the first open of such a "
               "file.\n";
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
      if (k > 0 && !a_.tsv) out() << "\n";
      PrintKind(Load(kinds[k]), false);
    }
    return kDone;
  }

  int Show() {
    int status = kDone;
    if (!Locate(&status)) return status;
    std::optional<std::string> kind = Kind(a_.words[0]);
    if (!kind) return kRefused;
    const KindFile f = Load(*kind);
    if (!f.exists) {
      return Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path) +
                    ": routepik teaches this kind at the next open of such a "
                    "file");
    }
    PrintKind(f, !a_.tsv);
    return kDone;
  }

  int Check() {
    int status = kDone;
    if (!Locate(&status)) return status;
    std::vector<std::string> kinds;
    if (a_.words.empty()) {
      kinds = KindsIn(dir_.dos_path);
      if (kinds.empty()) {
        out() << "No association files in " << ShownText(dir_.dos_path)
              << ".\n";
      }
    }
    for (const std::string& word : a_.words) {
      std::optional<std::string> kind = Kind(word);
      if (!kind) {
        status = kRefused;
        continue;
      }
      kinds.push_back(*kind);
    }
    for (const std::string& kind : kinds) {
      const KindFile f = Load(kind);
      if (!f.exists) {
        out() << Where(f, 0) << "no such file in " << ShownText(dir_.dos_path)
              << ": routepik teaches this kind at the next open of such a "
                 "file\n";
        continue;
      }
      if (f.problems.empty()) {
        out() << Where(f, 0) << "no problems (" << f.read
              << (f.read == 1 ? " entry" : " entries") << ")\n";
      }
      PrintProblems(out(), f, "");
      if (f.Fails()) status = kRefused;
    }
    return status;
  }

  // A file that a change must not build on: routepik refuses it, or a
  // rewrite would split one of its lines.
  std::optional<int> RefuseBroken(const KindFile& f) {
    if (!f.Fails() && !f.overlong) return std::nullopt;
    PrintProblems(err(), f, "routepik-assoc: ");
    return Refuse(ShownText(f.FileName()) +
                  " is left as it is: mend it first with routepik-assoc "
                  "edit " +
                  ShownText(f.kind));
  }

  int Add() {
    int status = kDone;
    if (!Locate(&status)) return status;
    std::optional<std::string> kind = Kind(a_.words[0]);
    if (!kind) return kRefused;
    std::optional<std::string> program = Cp437Of(a_.words[1]);
    std::optional<std::string> options = Cp437Of(a_.options.value_or(""));
    if (!program || !options) {
      return Refuse(
          "the entry holds a character that code page 437 has no form for");
    }
    const int at = a_.at ? EntryOfLetter(*a_.at) : 0;
    AssocEntry entry{*program,
                     a_.after    ? OptionsAfter
                     : a_.before ? OptionsBefore
                                 : NoPlacement,
                     *options};
    const std::string problem = EntryProblem(entry);
    if (!problem.empty()) return Refuse("cannot add this entry: " + problem);

    const std::string path = AssociationFileName(dir_.dos_path, *kind);
    context_ = path;
    AssociationLock lock(path);
    const KindFile f = Load(*kind);
    if (auto refused = RefuseBroken(f)) return *refused;
    std::vector<std::string> lines = f.lines;
    if (lines.size() >= static_cast<size_t>(kMaxEntries)) {
      return Refuse(ShownText(f.FileName()) + " has " +
                    std::to_string(lines.size()) +
                    " entries, as many as the chooser shows: remove one first");
    }
    if (f.exists && f.shown < static_cast<int>(lines.size()) &&
        (at == 0 || at > f.shown + 1)) {
      return Refuse(ShownText(f.FileName()) + ": entry " +
                    LetterOf(f.shown + 1) +
                    " has no program and hides the entries after it, so the "
                    "new one would never be shown: mend it first with "
                    "routepik-assoc edit " + ShownText(f.kind));
    }
    if (at > static_cast<int>(lines.size())) {
      return Refuse(ShownText(f.FileName()) + " has no entry " +
                    LetterOf(at) + " to add before");
    }
    const int position = at == 0 ? static_cast<int>(lines.size()) + 1 : at;
    lines.insert(lines.begin() + (position - 1), EntryLine(entry));
    ReplaceKindFile(path, lines);
    out() << (f.exists ? "Added to " : "Created ") << ShownText(f.path)
          << ": " << LetterOf(position) << ") " << ShownText(entry.program)
          << "  " << PlacementWord(entry.code);
    if (!entry.options.empty()) out() << "  " << ShownText(entry.options);
    out() << "\n";
    return kDone;
  }

  int Remove() {
    int status = kDone;
    if (!Locate(&status)) return status;
    std::optional<std::string> kind = Kind(a_.words[0]);
    if (!kind) return kRefused;
    const int entry = EntryOfLetter(a_.words[1]);
    const std::string path = AssociationFileName(dir_.dos_path, *kind);
    context_ = path;
    AssociationLock lock(path);
    const KindFile f = Load(*kind);
    if (!f.exists) {
      return Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path));
    }
    if (auto refused = RefuseBroken(f)) return *refused;
    if (entry > f.read) {
      return Refuse(ShownText(f.FileName()) + " has no entry " +
                    LetterOf(entry));
    }
    std::vector<std::string> lines = f.lines;
    const AssocEntry gone = *f.EntryAt(static_cast<size_t>(entry - 1));
    lines.erase(lines.begin() + (entry - 1));
    ReplaceKindFile(path, lines);
    out() << "Removed " << LetterOf(entry) << ") " << ShownText(gone.program)
          << " from " << ShownText(f.path);
    if (lines.empty()) {
      out() << ", its only entry: the file is gone, and routepik teaches "
               "this kind again at the next open";
    }
    out() << "\n";
    return kDone;
  }

  std::string FormOf(const KindFile& f) {
    std::ostringstream form;
    form << "# The programs that open files of kind "
         << Cp437ToUtf8(CaretText(f.kind)) << " ("
         << Cp437ToUtf8(CaretText(f.path)) << ").\n"
         << "# One entry a line, in the chooser's order (A, B, ... T; 20 at "
            "most):\n"
         << "#   program <tab> after|before|none <tab> options\n"
         << "# after: the options follow the file name; before: they come "
            "before it;\n"
         << "# none: no options. Options VARIABLE are asked for at each "
            "open.\n"
         << "# A control character in a field is written in caret notation: "
            "^I is a tab,\n"
         << "# ^[ an ESC, ^^ a caret. Lines that begin with # are comments. "
            "Save no entry\n"
         << "# at all to remove the file (routepik then teaches the kind "
            "again).\n";
    for (size_t i = 0; i < f.lines.size(); ++i) {
      const std::string at = Cp437ToUtf8(CaretText(f.FileName())) + ":" +
                             std::to_string(f.line_numbers[i]);
      if (std::optional<AssocEntry> entry = f.EntryAt(i)) {
        form << FormLine(*entry, nullptr) << "\n";
      } else if (f.lines[i].empty()) {
        form << "# " << at << " is an empty line, left out here.\n";
      } else {
        form << "# " << at
             << " has no placement character; it is taken as none here:\n"
             << FormLine({f.lines[i], NoPlacement, ""}, nullptr) << "\n";
      }
    }
    return form.str();
  }

  // The form's entries as file lines, or the problems of its lines.
  std::optional<std::vector<std::string>> ParseForm(
      const std::string& text, std::vector<std::string>* problems) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::string why;
      std::optional<FormEntry> parsed = ParseFormLine(line, false, &why);
      if (parsed) {
        lines.push_back(EntryLine(parsed->entry));
      } else if (!why.empty()) {
        problems->push_back("line " + std::to_string(number) + ": " + why);
      }
    }
    if (lines.size() > static_cast<size_t>(kMaxEntries)) {
      problems->push_back(std::to_string(lines.size()) +
                          " entries: the chooser shows 20 at most");
    }
    if (!problems->empty()) return std::nullopt;
    return lines;
  }

  // Asks whether to edit again; false to give up.
  bool AgainOrGiveUp(const KindFile& f) {
    err() << "Edit again (y), or give up and leave " << ShownText(f.FileName())
          << " as it is (n)? ";
    err().flush();
    for (;;) {
      std::optional<std::string> answer =
          io_.read_answer ? io_.read_answer() : std::nullopt;
      if (!answer) {
        err() << "\n";
        return false;
      }
      const std::string word = UpperCase(*answer);
      if (word == "Y" || word == "YES" || word.empty()) return true;
      if (word == "N" || word == "NO") return false;
      err() << "y or n? ";
      err().flush();
    }
  }

  int NoChange(const KindFile& f) {
    out() << "No change: " << ShownText(f.FileName())
          << " is left as it was.\n";
    return kDone;
  }

  static std::optional<timespec> ModifiedAt(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtim;
  }

  int Edit() {
    int status = kDone;
    if (!Locate(&status)) return status;
    std::optional<std::string> kind = Kind(a_.words[0]);
    if (!kind) return kRefused;
    KindFile base = Load(*kind);
    if (base.unreadable) {
      PrintProblems(err(), base, "routepik-assoc: ");
      return kRefused;
    }
    const std::string form = FormOf(base);
    const char* tmp = std::getenv("TMPDIR");
    std::string form_path = std::string(tmp != nullptr && *tmp != '\0' ? tmp
                                                                       : "/tmp") +
                            "/routepik-assoc-XXXXXX.txt";
    const int fd = ::mkstemps(form_path.data(), 4);
    if (fd < 0) return Refuse("cannot make a file for the form in " + form_path);
    ::close(fd);
    struct Remover {
      std::string path;
      ~Remover() { ::unlink(path.c_str()); }
    } remover{form_path};
    {
      std::ofstream write(form_path, std::ios::binary | std::ios::trunc);
      write << form;
      if (!write) return Refuse("cannot write the form to " + form_path);
    }
    for (;;) {
      const std::optional<timespec> before = ModifiedAt(form_path);
      const int code = io_.run_editor ? io_.run_editor(form_path) : -1;
      if (code != 0) {
        return Refuse(
            (code < 0 ? std::string("the editor could not be started")
                      : "the editor ended with exit code " +
                            std::to_string(code)) +
            ": " + ShownText(base.FileName()) + " is left as it was");
      }
      std::ifstream read(form_path, std::ios::binary);
      const std::string edited((std::istreambuf_iterator<char>(read)),
                               std::istreambuf_iterator<char>());
      // A form saved unchanged still takes the mends it shows (a line
      // without a placement character taken as none).
      const std::optional<timespec> after = ModifiedAt(form_path);
      const bool saved =
          edited != form || !before || !after ||
          before->tv_sec != after->tv_sec || before->tv_nsec != after->tv_nsec;
      if (!saved) return NoChange(base);
      std::vector<std::string> problems;
      std::optional<std::vector<std::string>> lines =
          ParseForm(edited, &problems);
      if (!lines) {
        for (const std::string& problem : problems) {
          err() << "routepik-assoc: form " << problem << "\n";
        }
        if (!AgainOrGiveUp(base)) {
          return Refuse("given up: " + ShownText(base.FileName()) +
                        " is left as it was");
        }
        continue;
      }
      if (*lines == base.lines && (base.exists || lines->empty())) {
        return NoChange(base);
      }
      context_ = base.path;
      AssociationLock lock(base.path);
      const KindFile now = Load(*kind);
      if (now.lines != base.lines || now.exists != base.exists) {
        err() << "routepik-assoc: " << ShownText(base.FileName())
              << " was changed by someone else while you edited it; your "
                 "form is kept for the next edit.\n";
        if (!AgainOrGiveUp(base)) {
          return Refuse("given up: " + ShownText(base.FileName()) +
                        " is left as the other change made it");
        }
        base = now;
        continue;
      }
      ReplaceKindFile(base.path, *lines);
      if (lines->empty()) {
        out() << "No entries left: " << ShownText(base.path)
              << " is removed, and routepik teaches this kind again at the "
                 "next open.\n";
      } else {
        out() << "Written " << ShownText(base.path) << ": " << lines->size()
              << (lines->size() == 1 ? " entry" : " entries") << ".\n";
      }
      return kDone;
    }
  }

  int Export() {
    int status = kDone;
    if (!Locate(&status)) return status;
    out() << "# routepik associations of " << Cp437ToUtf8(CaretText(dir_.dos_path))
          << ", for routepik-assoc import.\n"
          << "# kind <tab> program <tab> after|before|none <tab> options\n";
    for (const std::string& kind : KindsIn(dir_.dos_path)) {
      const KindFile f = Load(kind);
      std::string why;
      if (f.Fails() || f.overlong) {
        why = "routepik-assoc check " + ShownText(kind) + " names its problems";
      } else if (f.lines.size() > static_cast<size_t>(kMaxEntries)) {
        why = "it has " + std::to_string(f.lines.size()) +
              " lines, more than the 20 entries routepik-assoc writes";
      }
      std::vector<std::string> rows;
      for (size_t i = 0; why.empty() && i < f.lines.size(); ++i) {
        std::optional<AssocEntry> entry = f.EntryAt(i);
        const std::string problem = entry ? EntryProblem(*entry) : "";
        if (!entry || !problem.empty()) {
          why = "line " + std::to_string(f.line_numbers[i]) + ": " +
                (entry ? problem : "no placement character");
          break;
        }
        rows.push_back(FormLine(*entry, &f.kind));
      }
      if (!why.empty()) {
        status = Refuse(ShownText(f.FileName()) + " is not exported: " + why);
        continue;
      }
      for (const std::string& row : rows) out() << row << "\n";
    }
    return status;
  }

  int Import() {
    int status = kDone;
    if (!Locate(&status)) return status;
    const std::string& name = a_.words[0];
    std::string text;
    if (name == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin),
                  std::istreambuf_iterator<char>());
    } else {
      std::ifstream in(name, std::ios::binary);
      if (!in) return Refuse("cannot read " + QuotedName(name));
      text.assign(std::istreambuf_iterator<char>(in),
                  std::istreambuf_iterator<char>());
    }
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> kinds;
    std::vector<std::string> problems;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::string why;
      std::optional<FormEntry> parsed = ParseFormLine(line, true, &why);
      std::string kind_why;
      if (parsed) {
        std::optional<std::string> kind =
            parsed->kind.size() == 3 ? KindOfWord(Cp437ToUtf8(parsed->kind),
                                                  &kind_why)
                                     : std::nullopt;
        if (!kind) {
          why = "\"" + ShownText(parsed->kind) + "\" is no kind" +
                (kind_why.empty() ? ": a kind is three characters"
                                  : ": " + kind_why);
        } else {
          if (!kinds.count(*kind)) order.push_back(*kind);
          kinds[*kind].push_back(EntryLine(parsed->entry));
        }
      }
      if (!why.empty()) {
        problems.push_back(QuotedName(name) + ":" + std::to_string(number) +
                           ": " + why);
      }
    }
    for (const std::string& kind : order) {
      if (kinds[kind].size() > static_cast<size_t>(kMaxEntries)) {
        problems.push_back(QuotedName(name) + ": " + ShownText(kind) +
                           " has " + std::to_string(kinds[kind].size()) +
                           " entries: the chooser shows 20 at most");
      }
    }
    if (!problems.empty()) {
      for (const std::string& problem : problems) {
        err() << "routepik-assoc: " << problem << "\n";
      }
      return Refuse("nothing imported");
    }
    for (const std::string& kind : order) {
      const std::string path = AssociationFileName(dir_.dos_path, kind);
      AssociationLock lock(path);
      context_ = path;
      ReplaceKindFile(path, kinds[kind]);
      out() << "Imported " << ShownText(path) << ": " << kinds[kind].size()
            << (kinds[kind].size() == 1 ? " entry" : " entries") << "\n";
    }
    return kDone;
  }

  const std::string& context() const { return context_; }

 private:
  const Arguments& a_;
  AssocIo& io_;
  InstallDirectory dir_;
  std::string context_;
};

// Where PATH finds a program, as execvp would look.
std::optional<std::string> OnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(start, colon - start);
    start = colon + 1;
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::vector<std::string> WordsAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

int RunAssocCommand(const std::vector<std::string>& args, AssocIo& io) {
  Arguments a;
  try {
    a = ParseArguments(args);
    if (a.help) {
      *io.out << kUsageText;
      return kDone;
    }
    CheckShape(a);
    if (a.command == "remove") EntryOfLetter(a.words[1]);
    if (a.at) EntryOfLetter(*a.at);
  } catch (const UsageError& usage) {
    *io.err << "routepik-assoc: " << usage.message << "\n" << kUsageText;
    return kUsage;
  }
  LoadDriveMap();
  Session session(a, io);
  try {
    return session.Run();
  } catch (const UsageError& usage) {
    *io.err << "routepik-assoc: " << usage.message << "\n";
    return kUsage;
  } catch (const Failure& failure) {
    DiscardAllFiles();
    *io.err << "routepik-assoc: "
            << (session.context().empty()
                    ? std::string()
                    : ShownText(session.context()) + ": ")
            << failure.message() << "\n";
    return kRefused;
  }
}

int RunEditor(const std::string& host_path, std::ostream& err) {
  std::vector<std::string> words;
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr) words = WordsAtBlanks(value);
    if (!words.empty()) break;
  }
  if (words.empty()) words = {OnPath("editor") ? "editor" : "vi"};
  std::optional<std::string> program = OnPath(words[0]);
  if (!program) {
    err << "routepik-assoc: the editor " << QuotedName(words[0])
        << " is not on PATH\n";
    return -1;
  }
  ProcessRequest request;
  request.program = *program;
  request.arguments.assign(words.begin() + 1, words.end());
  request.arguments.push_back(host_path);
  const ProcessResult result = CurrentProcessStarter().Run(request);
  if (result.start_error != HostError::kNone) {
    err << "routepik-assoc: the editor " << QuotedName(words[0])
        << " cannot be started\n";
    return -1;
  }
  return result.exit_code;
}

int RoutepikAssoc(const std::vector<std::string>& args) {
  // A write to a closed pipe or past a file-size limit fails as a disk
  // error instead of ending the program.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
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
  const int status = RunAssocCommand(args, io);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "routepik-assoc: standard output: write error\n";
    return kRefused;
  }
  return status;
}

}  // namespace routepik
