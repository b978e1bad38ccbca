#include "assoc/export_import.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "assoc/entry_form.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"

namespace routepik {

int ExportKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  c.out() << "# routepik associations of "
          << Cp437ToUtf8(CaretText(c.dir().dos_path))
          << ", for routepik-assoc import.\n"
          << "# kind <tab> program <tab> after|before|none <tab> options\n";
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
    }
    if (!why.empty()) {
      status = c.Refuse(ShownText(f.FileName()) + " is not exported: " + why);
      continue;
    }
    for (const std::string& row : rows) c.out() << row << "\n";
  }
  return status;
}

int ImportKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  const std::string& name = c.args().words[0];
  std::string text;
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin),
                std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(name, std::ios::binary);
    if (!in) return c.Refuse("cannot read " + QuotedName(name));
    text.assign(std::istreambuf_iterator<char>(in),
                std::istreambuf_iterator<char>());
  }
  const ParsedForm form = ParseForm(text, true);
  if (!form.problems.empty()) {
    for (const FormProblem& problem : form.problems) {
      c.err() << "routepik-assoc: " << QuotedName(name)
              << (problem.line > 0 ? ":" + std::to_string(problem.line)
                                   : std::string())
              << ": " << problem.text << "\n";
    }
    return c.Refuse("nothing imported");
  }
  for (const FormKind& kind : form.kinds) {
    const std::string path = AssociationFileName(c.dir().dos_path, kind.kind);
    AssociationLock lock(path);
    c.set_subject(path);
    ReplaceKindFile(path, kind.lines);
    c.out() << "Imported " << ShownText(path) << ": " << kind.lines.size()
            << (kind.lines.size() == 1 ? " entry" : " entries") << "\n";
  }
  return kDone;
}

}  // namespace routepik
