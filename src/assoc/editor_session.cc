#include "assoc/editor_session.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "assoc/entry_form.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "console/text.h"
#include "host/process.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"

namespace routepik {
namespace {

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

// Asks whether to edit again; false to give up.
bool AgainOrGiveUp(CommandContext& c, const KindFile& f) {
  c.err() << "Edit again (y), or give up and leave " << ShownText(f.FileName())
          << " as it is (n)? ";
  c.err().flush();
  for (;;) {
    std::optional<std::string> answer =
        c.io().read_answer ? c.io().read_answer() : std::nullopt;
    if (!answer) {
      c.err() << "\n";
      return false;
    }
    const std::string word = UpperCase(*answer);
    if (word == "Y" || word == "YES" || word.empty()) return true;
    if (word == "N" || word == "NO") return false;
    c.err() << "y or n? ";
    c.err().flush();
  }
}

int NoChange(CommandContext& c, const KindFile& f) {
  c.out() << "No change: " << ShownText(f.FileName())
          << " is left as it was.\n";
  return kDone;
}

std::optional<timespec> ModifiedAt(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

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

int EditKind(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::optional<std::string> kind = c.Kind(c.args().words[0]);
  if (!kind) return kRefused;
  KindFile base = c.Load(*kind);
  if (base.unreadable) {
    c.PrintProblems(c.err(), base, "routepik-assoc: ");
    return kRefused;
  }
  const std::string form = FormOf(base);
  const char* tmp = std::getenv("TMPDIR");
  std::string form_path =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
      "/routepik-assoc-XXXXXX.txt";
  const int fd = ::mkstemps(form_path.data(), 4);
  if (fd < 0) {
    return c.Refuse("cannot make a file for the form in " + form_path);
  }
  ::close(fd);
  struct Remover {
    std::string path;
    ~Remover() { ::unlink(path.c_str()); }
  } remover{form_path};
  {
    std::ofstream write(form_path, std::ios::binary | std::ios::trunc);
    write << form;
    if (!write) return c.Refuse("cannot write the form to " + form_path);
  }
  for (;;) {
    const std::optional<timespec> before = ModifiedAt(form_path);
    const int code = c.io().run_editor ? c.io().run_editor(form_path) : -1;
    if (code != 0) {
      return c.Refuse((code < 0 ? std::string("the editor could not be started")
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
    const bool saved = edited != form || !before || !after ||
                       before->tv_sec != after->tv_sec ||
                       before->tv_nsec != after->tv_nsec;
    if (!saved) return NoChange(c, base);
    const ParsedForm parsed = ParseForm(edited, false);
    if (!parsed.problems.empty()) {
      for (const FormProblem& problem : parsed.problems) {
        c.err() << "routepik-assoc: form "
                << (problem.line > 0
                        ? "line " + std::to_string(problem.line) + ": "
                        : std::string())
                << problem.text << "\n";
      }
      if (!AgainOrGiveUp(c, base)) {
        return c.Refuse("given up: " + ShownText(base.FileName()) +
                        " is left as it was");
      }
      continue;
    }
    const std::vector<std::string>& lines = parsed.kinds[0].lines;
    if (lines == base.lines && (base.exists || lines.empty())) {
      return NoChange(c, base);
    }
    c.set_subject(base.path);
    AssociationLock lock(base.path);
    const KindFile now = c.Load(*kind);
    if (now.lines != base.lines || now.exists != base.exists) {
      c.err() << "routepik-assoc: " << ShownText(base.FileName())
              << " was changed by someone else while you edited it; your "
                 "form is kept for the next edit.\n";
      if (!AgainOrGiveUp(c, base)) {
        return c.Refuse("given up: " + ShownText(base.FileName()) +
                        " is left as the other change made it");
      }
      base = now;
      continue;
    }
    ReplaceKindFile(base.path, lines);
    if (lines.empty()) {
      c.out() << "No entries left: " << ShownText(base.path)
              << " is removed, and routepik teaches this kind again at the "
                 "next open.\n";
    } else {
      c.out() << "Written " << ShownText(base.path) << ": " << lines.size()
              << (lines.size() == 1 ? " entry" : " entries") << ".\n";
    }
    return kDone;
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

}  // namespace routepik
