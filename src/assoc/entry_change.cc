#include "assoc/entry_change.h"

#include "assoc/batch_syntax.h"
#include "assoc/entry_form.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "base/cp437.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

// A command-line text (UTF-8) in CP437.
std::optional<std::string> Cp437Of(const std::string& text) {
  bool lossless = true;
  std::string cp437 = Utf8ToCp437(text, &lossless);
  // A lossy conversion gives nothing, so that AddEntry refuses instead of storing a program name
  // other than the one typed.
  if (!lossless) return std::nullopt;
  return cp437;
}

}  // namespace

std::optional<int> RefuseBrokenFile(CommandContext& c, const KindFile& f) {
  if (!f.Fails() && !f.overlong) return std::nullopt;
  c.PrintProblems(c.err(), f, "routepik-assoc: ");
  return c.Refuse(ShownText(f.FileName()) +
                  " is left as it is: mend it first with routepik-assoc "
                  "edit " +
                  ShownText(f.kind));
}

namespace {

// The command word of a program text, as the interpreter takes it.
std::string CommandWordOf(const std::string& program) {
  const size_t start = program.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return program.substr(start, program.find_first_of(" \t", start) - start);
}

}  // namespace

int AddEntry(CommandContext& c) {
  const Arguments& a = c.args();
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::optional<std::string> kind = c.Kind(a.words[0]);
  if (!kind) return kRefused;
  std::optional<std::string> program = Cp437Of(a.words[1]);
  std::optional<std::string> options = Cp437Of(a.options.value_or(""));
  if (!program || !options) {
    return c.Refuse(
        "the entry holds a character that code page 437 has no form for");
  }
  const int at = a.at ? EntryOfLetter(*a.at) : 0;
  AssocEntry entry{*program,
                   a.after    ? OptionsAfter
                   : a.before ? OptionsBefore
                              : NoPlacement,
                   *options};
  const std::string problem = EntryProblem(entry);
  if (!problem.empty()) return c.Refuse("cannot add this entry: " + problem);
  // routepik writes it into the launch script as it stands, where a ">"
  // sends the output over a file, the one being opened among them.
  const std::string syntax = BatchSyntaxSentence(entry);
  if (!syntax.empty() && !a.batch_syntax) {
    return c.Refuse("cannot add this entry: " + syntax +
                    "; --batch-syntax adds it as it stands");
  }

  const std::string path = AssociationFileName(c.dir().dos_path, *kind);
  const std::unique_ptr<AssociationLock> lock = c.LockForChange(path);
  if (!lock) return kRefused;
  const KindFile f = c.Load(*kind);
  if (auto refused = RefuseBrokenFile(c, f)) return *refused;
  std::vector<std::string> lines = f.lines;
  if (lines.size() >= static_cast<size_t>(kMaxEntries)) {
    return c.Refuse(ShownText(f.FileName()) + " has " +
                    std::to_string(lines.size()) +
                    " entries, as many as the chooser shows: remove one first");
  }
  if (f.exists && f.shown < static_cast<int>(lines.size()) &&
      (at == 0 || at > f.shown + 1)) {
    return c.Refuse(ShownText(f.FileName()) + ": entry " +
                    LetterOf(f.shown + 1) +
                    " has no program and hides the entries after it, so the "
                    "new one would never be shown: mend it first with "
                    "routepik-assoc edit " +
                    ShownText(f.kind));
  }
  if (at > static_cast<int>(lines.size())) {
    return c.Refuse(ShownText(f.FileName()) + " has no entry " + LetterOf(at) +
                    " to add before");
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == EntryLine(entry)) {
      return c.Refuse(ShownText(f.FileName()) + " has this entry already, as " +
                      LetterOf(static_cast<int>(i) + 1) + ")");
    }
  }
  const int position = at == 0 ? static_cast<int>(lines.size()) + 1 : at;
  lines.insert(lines.begin() + (position - 1), EntryLine(entry));
  ReplaceKindFile(path, lines);
  c.out() << (f.exists ? "Added to " : "Created ") << ShownText(f.path) << ": "
          << LetterOf(position) << ") " << ShownText(entry.program) << "  "
          << PlacementWord(entry.code);
  if (!entry.options.empty()) c.out() << "  " << ShownText(entry.options);
  c.out() << "\n";
  // The interpreter looks for the program when the launch script runs:
  // one that is not there opens nothing ("Bad command or file name").
  const std::string word = CommandWordOf(entry.program);
  if (!FindProgram(word)) {
    c.err() << "routepik-assoc: warning: no program " << ShownText(word)
            << " is found (by its DOS path, or on PATH): an open that picks "
               "this entry starts nothing until it is there\n";
  }
  WireAfterAdd(c, a.words[0], *kind);
  return kDone;
}

int RemoveEntry(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::optional<std::string> kind = c.Kind(c.args().words[0]);
  if (!kind) return kRefused;
  const bool all = c.args().all;
  const int entry = all ? 0 : EntryOfLetter(c.args().words[1]);
  const std::string path = AssociationFileName(c.dir().dos_path, *kind);
  const std::unique_ptr<AssociationLock> lock = c.LockForChange(path);
  if (!lock) return kRefused;
  const KindFile f = c.Load(*kind);
  if (!f.exists) {
    return c.Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path));
  }
  if (all) {
    // The whole file goes, broken or not: nothing of it is built on.
    ReplaceKindFile(path, {});
    c.out() << "Removed " << ShownText(f.path)
            << " with every entry: routepik teaches this kind again at the "
               "next open\n";
    UnwireAfterRemove(c, *kind);
    return kDone;
  }
  if (auto refused = RefuseBrokenFile(c, f)) return *refused;
  if (entry > f.read) {
    return c.Refuse(ShownText(f.FileName()) + " has no entry " +
                    LetterOf(entry));
  }
  std::vector<std::string> lines = f.lines;
  const AssocEntry gone = *f.EntryAt(static_cast<size_t>(entry - 1));
  lines.erase(lines.begin() + (entry - 1));
  ReplaceKindFile(path, lines);
  c.out() << "Removed " << LetterOf(entry) << ") " << ShownText(gone.program)
          << " from " << ShownText(f.path);
  if (lines.empty()) {
    c.out() << ", its only entry: the file is gone, and routepik teaches "
               "this kind again at the next open";
  }
  c.out() << "\n";
  if (lines.empty()) UnwireAfterRemove(c, *kind);
  return kDone;
}

}  // namespace routepik
