#include "assoc/kind_rewrite.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assoc/entry_change.h"
#include "assoc/entry_form.h"
#include "assoc/host_text_file.h"
#include "assoc/init_manifest.h"
#include "assoc/machine_seed_input.h"
#include "assoc/seeding.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "host/desktop_programs.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"
#include "openwith/chooser.h"

namespace routepik {
namespace {

// "A) vim, B) less" of lines routepik reads.
std::string EntriesText(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string program, placement, options;
    if (!SplitAssociationLine(lines[i], &program, &placement, &options)) {
      continue;
    }
    text += (text.empty() ? "" : ", ") +
            std::string(1, LetterOf(static_cast<int>(i) + 1)) + ") " +
            ShownText(program);
  }
  return text.empty() ? std::string("(none)") : text;
}

int ShownOf(const std::vector<std::string>& lines) {
  EntryList programs;
  for (size_t i = 0; i < lines.size() && i < programs.size() - 1; ++i) {
    std::string placement, options;
    SplitAssociationLine(lines[i], &programs[i + 1], &placement, &options);
  }
  return ShownEntries(programs);
}

// The entries seeding gives the kind on this machine; none when it gives
// it nothing, with the reason in *why.
std::vector<AssocEntry> SeededEntries(const std::string& kind,
                                      std::string* why) {
  if (!CurrentDesktopPrograms().HasDatabase()) {
    *why =
        "this system has no XDG MIME database and desktop entries, which "
        "the programs of a file type come from";
    return {};
  }
  SeedInput input = MachineSeedInput();
  std::set<std::string> exts;
  for (const auto& [ext, types] : input.extension_types) {
    if (KindOfExtension(ext, input.shortest_kind) == kind) exts.insert(ext);
  }
  if (exts.empty()) {
    *why = "the MIME data of this machine names no extension of this kind";
    return {};
  }
  input.only = exts;
  for (const SeededKind& seeded : SeedKinds(input).kinds) {
    if (seeded.kind != kind) continue;
    if (seeded.entries.empty()) {
      *why = "no program of its type is one routepik can start";
      for (const LeftOut& left : seeded.left_out) {
        *why += "\n  left out: " + left.command + " (" + left.source +
                "): " + left.why;
      }
    }
    return seeded.entries;
  }
  *why = "no program on this machine opens its type";
  return {};
}

// Whether an answer is yes.
bool IsYes(const std::optional<std::string>& answer) {
  return answer && (*answer == "y" || *answer == "Y" || *answer == "yes" ||
                    *answer == "YES" || *answer == "Yes");
}

}  // namespace

int MoveEntry(CommandContext& c) {
  const Arguments& a = c.args();
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::optional<std::string> kind = c.Kind(a.words[0]);
  if (!kind) return kRefused;
  const int from = EntryOfLetter(a.words[1]);
  const int to = EntryOfLetter(*a.to);
  const std::string path = AssociationFileName(c.dir().dos_path, *kind);
  const std::unique_ptr<AssociationLock> lock = c.LockForChange(path);
  if (!lock) return kRefused;
  const KindFile f = c.Load(*kind);
  if (!f.exists) {
    return c.Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path));
  }
  if (auto refused = RefuseBrokenFile(c, f)) return *refused;
  for (int letter : {from, to}) {
    if (letter > f.read) {
      return c.Refuse(ShownText(f.FileName()) + " has no entry " +
                      LetterOf(letter) + " (its entries are A to " +
                      LetterOf(f.read) + ")");
    }
  }
  const std::string moved_program =
      f.EntryAt(static_cast<size_t>(from - 1))->program;
  if (from == to) {
    c.out() << "Nothing to change: " << LetterOf(from) << ") "
            << ShownText(moved_program) << " is entry " << LetterOf(to)
            << " of " << ShownText(f.path) << " already\n";
    return kDone;
  }
  std::vector<std::string> lines = f.lines;
  const std::string line = lines[static_cast<size_t>(from - 1)];
  lines.erase(lines.begin() + (from - 1));
  lines.insert(lines.begin() + (to - 1), line);
  const int shown = ShownOf(lines);
  if (shown < f.shown || (to > shown && !moved_program.empty())) {
    const int hider = std::min(shown, kMaxEntries - 1) + 1;
    return c.Refuse(
        ShownText(f.FileName()) + ": entry " + LetterOf(hider) +
        " would have no program and hide the entries after it, so the move "
        "would hide what the chooser shows now: mend it first with "
        "routepik-assoc edit " +
        ShownText(f.kind));
  }
  ReplaceKindFile(path, lines);
  c.out() << "Moved " << LetterOf(from) << ") " << ShownText(moved_program)
          << " to " << LetterOf(to) << ") in " << ShownText(f.path) << ": "
          << EntriesText(lines) << "\n";
  return kDone;
}

int ResetKind(CommandContext& c) {
  const Arguments& a = c.args();
  AssocIo& io = c.io();
  if (!a.yes && !io.interactive) {
    c.err() << "routepik-assoc: reset replaces every entry of the kind: off "
               "a terminal it needs --yes\n";
    return kUsage;
  }
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::optional<std::string> kind = c.Kind(a.words[0]);
  if (!kind) return kRefused;
  std::string why;
  const std::vector<AssocEntry> entries = SeededEntries(*kind, &why);
  const std::string path = AssociationFileName(c.dir().dos_path, *kind);
  if (entries.empty()) {
    return c.Refuse("seeding gives " + ShownText(*kind) +
                    " no entries on this machine (" + why +
                    "): " + ShownText(path) + " is left as it is");
  }
  std::vector<std::string> lines;
  for (const AssocEntry& entry : entries) lines.push_back(EntryLine(entry));
  const KindFile before = c.Load(*kind);
  if (before.exists && before.lines == lines) {
    c.out() << "Nothing to change: " << ShownText(before.path)
            << " holds what seeding gives: " << EntriesText(lines) << "\n";
    return kDone;
  }
  c.out() << ShownText(*kind) << " now:     "
          << (before.exists ? EntriesText(before.lines)
                            : std::string("(no association file)"))
          << "\n"
          << ShownText(*kind) << " reset to: " << EntriesText(lines) << "\n";
  if (!a.yes) {
    c.out() << "Replace the entries of " << ShownText(before.FileName())
            << " with these? [y/N] ";
    c.out().flush();
    if (!IsYes(io.read_answer())) {
      c.out() << "Nothing is changed.\n";
      return kRefused;
    }
  }
  const std::unique_ptr<AssociationLock> lock = c.LockForChange(path);
  if (!lock) return kRefused;
  // Nothing that changed while the user was asked is lost unseen.
  const KindFile now = c.Load(*kind);
  if (now.exists != before.exists || now.lines != before.lines) {
    return c.Refuse(ShownText(now.FileName()) +
                    " changed meanwhile: nothing is changed; run reset again");
  }
  ReplaceKindFile(path, lines);
  c.out() << "Reset " << ShownText(now.path) << ": " << EntriesText(lines)
          << "\n";
  // What init made and reset rewrote is the user's choice now.
  const std::string manifest_path = InitManifestPath();
  if (!manifest_path.empty() && HostEntryExists(manifest_path)) {
    InitManifest manifest = InitManifest::Load(manifest_path);
    const std::string host = HostFileIn(c.dir().dos_path, now.FileName());
    if (manifest.Find(kMadeFile, host) != nullptr) {
      manifest.Remove(kMadeFile, host);
      manifest.Save(manifest_path);
    }
  }
  return kDone;
}

}  // namespace routepik
