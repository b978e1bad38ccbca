#include "assoc/editor_session.h"

#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

#include "assoc/batch_syntax.h"
#include "assoc/entry_form.h"
#include "assoc/form_input.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "console/text.h"
#include "host/endings.h"
#include "host/environment.h"
#include "host/file_system.h"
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
       << "# ^[ an ESC, ^^ a caret. Lines that begin with # are comments. A "
          "form left\n"
       << "# without entries changes nothing: routepik-assoc remove "
       << Cp437ToUtf8(CaretText(f.kind)) << " --all does that.\n";
  // The form can differ from the file before the user types anything. A line mcedit without a
  // placement character gives a comment and then an entry with placement none, and an empty line
  // gives a comment only.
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
  // An empty answer means yes and other words are asked about again. The end of the input, or no
  // read_answer at all, means no, so a run without a user cannot loop here forever.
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

// Leaving the file alone counts as success here, whereas giving up ends with kRefused.
int NoChange(CommandContext& c, const KindFile& f) {
  c.out() << "No change: " << ShownText(f.FileName())
          << " is left as it was.\n";
  return kDone;
}

std::optional<int64_t> ModifiedAt(const std::string& path) {
  HostStat st;
  if (CurrentFileSystem().Stat(path, &st) != 0 || !st.exists) {
    return std::nullopt;
  }
  return st.modified_nanoseconds;
}

// The form as the editor left it, read within the bounds of a form;
// nullopt when it is gone.
std::optional<FormText> ReadBack(const std::string& path) {
  // A form that is gone gives nullopt, which ends the edit. One that cannot be opened gives a
  // problem without text, so the user may be asked to try again.
  FileSystem& fs = CurrentFileSystem();
  ScopedFd fd(fs, fs.Open(path, OpenMode::kRead));
  if (!fd.valid()) {
    if (HostErrorOf(fd.get()) == HostError::kNotFound) return std::nullopt;
    return FormText{std::nullopt,
                    std::string("it cannot be read (") +
                        FailureMessage(FailureOfHostResult(fd.get())) + ")"};
  }
  return ReadFormText(fd.get());
}

// Writes all of bytes to an open handle; false when it cannot.
bool WriteWhole(int fd, std::string_view bytes) {
  FileSystem& fs = CurrentFileSystem();
  // One write may take only part of the bytes: if 600 of 1000 go out, the next turn offers the
  // remaining 400. Zero counts as failure, since the loop would otherwise make no progress.
  while (!bytes.empty()) {
    const int64_t put = fs.Write(fd, bytes.data(), bytes.size());
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// Splits at spaces only and gives no empty words: "vi  -n" becomes vi and -n. Quotes have no
// special meaning and stay in the words.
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
  FileSystem& fs = CurrentFileSystem();
  std::string form_path;
  ScopedFd form_file(
      fs, fs.CreateTemporaryFile("routepik-assoc", ".txt", &form_path));
  if (!form_file.valid()) {
    return c.Refuse(
        "cannot make a file for the form in the directory for "
        "temporary files");
  }
  // The form goes with the command, however it ends: a signal's ending
  // removes it too.
  struct Remover {
    std::string path;
    int slot;
    ~Remover() {
      CurrentFileSystem().Unlink(path);
      ForgetTemporaryFile(slot);
    }
  } remover{form_path, RegisterTemporaryFile(form_path)};
  if (!WriteWhole(form_file.get(), form) || form_file.Close() != 0) {
    return c.Refuse("cannot write the form to " + QuotedName(form_path));
  }
  const std::string left_as_it_was =
      ShownText(base.FileName()) + " is left as it was";
  for (;;) {
    const std::optional<int64_t> before = ModifiedAt(form_path);
    const int code = c.io().run_editor ? c.io().run_editor(form_path) : -1;
    if (code != 0) {
      return c.Refuse((code < 0 ? std::string("the editor could not be started")
                                : "the editor ended with exit code " +
                                      std::to_string(code)) +
                      ": " + left_as_it_was);
    }
    const std::optional<FormText> edited = ReadBack(form_path);
    if (!edited) {
      return c.Refuse("the editor removed the form " + QuotedName(form_path) +
                      ": " + left_as_it_was);
    }
    // A form saved unchanged still takes the mends it shows (a line
    // without a placement character taken as none).
    const std::optional<int64_t> after = ModifiedAt(form_path);
    const bool touched = !before || !after || *before != *after;
    if (!touched && (!edited->text || *edited->text == form)) {
      return NoChange(c, base);
    }
    if (edited->text && edited->text->empty()) {
      return c.Refuse("the editor left the form empty: " + left_as_it_was);
    }
    const ParsedForm parsed =
        edited->text ? ParseForm(*edited->text, false) : ParsedForm{};
    if (!edited->text || !parsed.problems.empty()) {
      if (!edited->text) {
        c.err() << "routepik-assoc: form: " << edited->problem << "\n";
      }
      for (const FormProblem& problem : parsed.problems) {
        c.err() << "routepik-assoc: form "
                << (problem.line > 0
                        ? "line " + std::to_string(problem.line) + ": "
                        : std::string())
                << problem.text << "\n";
      }
      if (!AgainOrGiveUp(c, base)) {
        return c.Refuse("given up: " + left_as_it_was);
      }
      continue;
    }
    // Entries of the file stay as they are; a new or changed one that the
    // launch script would act on is taken only when asked for.
    const std::vector<FormProblem> syntax =
        c.args().batch_syntax
            ? std::vector<FormProblem>{}
            : NewBatchSyntax(*edited->text, false, [&base](const std::string&) {
                return base.lines;
              });
    if (!syntax.empty()) {
      for (const FormProblem& problem : syntax) {
        c.err() << "routepik-assoc: form line " << problem.line << ": "
                << problem.text << "\n";
      }
      if (!AgainOrGiveUp(c, base)) {
        return c.Refuse("given up: " + left_as_it_was);
      }
      continue;
    }
    const std::vector<std::string>& lines = parsed.kinds[0].lines;
    if (lines == base.lines && (base.exists || lines.empty())) {
      return NoChange(c, base);
    }
    if (lines.empty()) {
      // Entries are never lost to a form emptied by mistake.
      return c.Refuse("the form holds no entry: " + left_as_it_was +
                      " (routepik-assoc remove " + ShownText(base.kind) +
                      " --all removes every entry)");
    }
    const std::unique_ptr<AssociationLock> lock = c.LockForChange(base.path);
    if (!lock) return kRefused;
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
    c.out() << "Written " << ShownText(base.path) << ": " << lines.size()
            << (lines.size() == 1 ? " entry" : " entries") << ".\n";
    return kDone;
  }
}

int RunEditor(const std::string& host_path, std::ostream& err) {
  std::vector<std::string> words;
  // VISUAL comes first. A variable that is unset, empty or only spaces gives no words, and the
  // next one is tried.
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const std::optional<std::string> value = GetEnvironment(variable);
    if (value) words = WordsAtBlanks(*value);
    if (!words.empty()) break;
  }
  // The fallback vi is not looked up here; the search below reports it if it is missing.
  if (words.empty()) words = {FindProgramOnPath("editor") ? "editor" : "vi"};
  std::optional<std::string> program = FindProgramOnPath(words[0]);
  if (!program) {
    err << "routepik-assoc: the editor " << QuotedName(words[0])
        << " is not on PATH\n";
    return -1;
  }
  ProcessRequest request;
  request.program = *program;
  // The words after the program come first and the form's path last. The path is added after the
  // splitting, so spaces in it do not break it up.
  request.arguments.assign(words.begin() + 1, words.end());
  request.arguments.push_back(host_path);
  const ProcessResult result = CurrentProcessStarter().Run(request);
  // A failed start gives -1, which EditKind tells from an exit code by its sign.
  if (result.start_error != HostError::kNone) {
    err << "routepik-assoc: the editor " << QuotedName(words[0])
        << " cannot be started\n";
    return -1;
  }
  return result.exit_code;
}

}  // namespace routepik
