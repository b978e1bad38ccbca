#include "assoc/export_import.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "assoc/batch_syntax.h"
#include "assoc/entry_form.h"
#include "assoc/form_input.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "host/file_system.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"

namespace routepik {

int ExportKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  // Written only once every kind is known to go: a failed export prints
  // nothing that a redirection would take for a whole one.
  std::string text = "# routepik associations of " +
                     Cp437ToUtf8(CaretText(c.dir().dos_path)) +
                     ", for routepik-assoc import.\n"
                     "# kind <tab> program <tab> after|before|none <tab> "
                     "options\n";
  for (const std::string& kind : KindsIn(c.dir().dos_path)) {
    const KindFile f = c.Load(kind);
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
      if (rows.back().size() > kMaxFormLineBytes) {
        why = "line " + std::to_string(f.line_numbers[i]) +
              " gives a row longer than 4 KiB (4,096 bytes), more than "
              "import takes";
      }
    }
    if (!why.empty()) {
      status = c.Refuse(ShownText(f.FileName()) + " is not exported: " + why);
      continue;
    }
    for (const std::string& row : rows) text += row + "\n";
  }
  if (status == kDone) c.out() << text;
  return status;
}

int ImportKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  const std::string& name = c.args().words[0];
  FileSystem& fs = CurrentFileSystem();
  ScopedFd file(fs);
  if (name != "-") {
    file.Reset(fs.Open(name, OpenMode::kRead));
    if (!file.valid()) return c.Refuse("cannot read " + QuotedName(name));
  }
  const FormText read = ReadFormText(name == "-" ? kStandardInput : file.get());
  file.Close();
  const std::string shown = name == "-" ? "standard input" : QuotedName(name);
  if (!read.text) {
    return c.Refuse(shown + ": " + read.problem + ": nothing imported");
  }
  const ParsedForm form = ParseForm(*read.text, true);
  if (!form.problems.empty()) {
    for (const FormProblem& problem : form.problems) {
      c.err() << "routepik-assoc: " << shown
              << (problem.line > 0 ? ":" + std::to_string(problem.line)
                                   : std::string())
              << ": " << problem.text << "\n";
    }
    return c.Refuse("nothing imported");
  }
  // The kinds' entries stay as they are; a new or changed one that the
  // launch script would act on is taken only when asked for.
  if (!c.args().batch_syntax) {
    std::map<std::string, std::vector<std::string>> files;
    const std::vector<FormProblem> syntax =
        NewBatchSyntax(*read.text, true, [&](const std::string& kind) {
          auto found = files.find(kind);
          if (found == files.end()) {
            found = files.emplace(kind, c.Load(kind).lines).first;
          }
          return found->second;
        });
    for (const FormProblem& problem : syntax) {
      c.err() << "routepik-assoc: " << shown << ":" << problem.line << ": "
              << problem.text << "\n";
    }
    if (!syntax.empty()) return c.Refuse("nothing imported");
  }
  // Every lock first, in the order of the names, so that two imports never
  // hold one each of what the other waits for; then every new file beside
  // its target, so that a failure on the way leaves every kind as it was;
  // only then the renames.
  std::vector<std::string> paths;
  for (const FormKind& kind : form.kinds) {
    paths.push_back(AssociationFileName(c.dir().dos_path, kind.kind));
  }
  std::vector<size_t> order(form.kinds.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return paths[a] < paths[b]; });
  std::vector<std::unique_ptr<AssociationLock>> locks;
  for (const size_t i : order) {
    locks.push_back(c.LockForChange(paths[i]));
    if (!locks.back()) return kRefused;
  }
  std::vector<std::unique_ptr<KindFileChange>> changes;
  for (size_t i = 0; i < form.kinds.size(); ++i) {
    c.set_subject(paths[i]);
    changes.push_back(
        std::make_unique<KindFileChange>(paths[i], form.kinds[i].lines));
  }
  for (size_t i = 0; i < form.kinds.size(); ++i) {
    const size_t entries = form.kinds[i].lines.size();
    c.set_subject(paths[i]);
    changes[i]->Commit();
    c.out() << "Imported " << ShownText(paths[i]) << ": " << entries
            << (entries == 1 ? " entry" : " entries") << "\n";
  }
  return kDone;
}

}  // namespace routepik
