#include "assoc/kind_report.h"

#include <algorithm>

#include "assoc/entry_form.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "openwith/association_file.h"
#include "openwith/launch_script.h"

namespace routepik {
namespace {

constexpr char kVariable[] = "VARIABLE";
constexpr char kExampleDirectory[] = "C:\\DOCS\\EXAMPLE.";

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

// The entries of the lines routepik reads, as the chooser letters them.
void PrintKind(CommandContext& c, const KindFile& f, bool with_commands) {
  std::ostream& out = c.out();
  if (c.args().tsv) {
    for (int i = 0; i < f.read; ++i) {
      std::optional<AssocEntry> entry = f.EntryAt(static_cast<size_t>(i));
      if (!entry) continue;
      out << Cp437ToUtf8(CaretText(f.kind)) << '\t' << LetterOf(i + 1) << '\t'
          << Cp437ToUtf8(CaretText(entry->program)) << '\t'
          << PlacementWord(entry->code) << '\t'
          << Cp437ToUtf8(CaretText(entry->options)) << "\n";
    }
    c.PrintProblems(c.err(), f, "routepik-assoc: ");
    return;
  }
  out << ShownText(f.kind) << "  " << ShownText(f.path);
  if (f.Fails()) out << "  (routepik refuses this file)";
  out << "\n";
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
    std::string line =
        std::string("  ") + LetterOf(i + 1) + ") " + ShownText(entry->program) +
        std::string(width - std::min(width, entry->program.size()) + 2, ' ') +
        PlacementWord(entry->code);
    if (!entry->options.empty()) {
      line += std::string(entry->code == OptionsBefore ? 2 : 3, ' ') +
              ShownText(entry->options);
      if (entry->options == kVariable) line += " (asked at each open)";
    }
    if (!f.Fails() && i >= f.shown) line += "  (never shown)";
    out << line << "\n";
    if (with_commands && !f.Fails()) {
      out << "       opens as: " << ShownText(ExampleCommand(f, *entry))
          << "\n";
    }
  }
  c.PrintProblems(out, f, "  ");
}

}  // namespace

int ListKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  const std::vector<std::string> kinds = KindsIn(c.dir().dos_path);
  if (kinds.empty() && !c.args().tsv) {
    c.out() << "No association files in " << ShownText(c.dir().dos_path)
            << ": routepik teaches each kind at the first open of such a "
               "file.\n";
  }
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0 && !c.args().tsv) c.out() << "\n";
    PrintKind(c, c.Load(kinds[k]), false);
  }
  return kDone;
}

int ShowKind(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::optional<std::string> kind = c.Kind(c.args().words[0]);
  if (!kind) return kRefused;
  const KindFile f = c.Load(*kind);
  if (!f.exists) {
    return c.Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path) +
                    ": routepik teaches this kind at the next open of such a "
                    "file");
  }
  PrintKind(c, f, !c.args().tsv);
  return kDone;
}

int CheckKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::vector<std::string> kinds;
  if (c.args().words.empty()) {
    kinds = KindsIn(c.dir().dos_path);
    if (kinds.empty()) {
      c.out() << "No association files in " << ShownText(c.dir().dos_path)
              << ".\n";
    }
  }
  for (const std::string& word : c.args().words) {
    std::optional<std::string> kind = c.Kind(word);
    if (!kind) {
      status = kRefused;
      continue;
    }
    kinds.push_back(*kind);
  }
  for (const std::string& kind : kinds) {
    const KindFile f = c.Load(kind);
    if (!f.exists) {
      c.out() << c.Where(f, 0) << "no such file in "
              << ShownText(c.dir().dos_path)
              << ": routepik teaches this kind at the next open of such a "
                 "file\n";
      continue;
    }
    if (f.problems.empty()) {
      c.out() << c.Where(f, 0) << "no problems (" << f.read
              << (f.read == 1 ? " entry" : " entries") << ")\n";
    }
    c.PrintProblems(c.out(), f, "");
    if (f.Fails()) status = kRefused;
  }
  ReportWiring(c, kinds);
  return status;
}

}  // namespace routepik
