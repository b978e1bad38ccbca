#include "assoc/kind_report.h"

#include <algorithm>

#include "assoc/batch_syntax.h"
#include "assoc/entry_form.h"
#include "assoc/kind.h"
#include "assoc/kind_extensions.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "fmopen/fm_open.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

constexpr char kVariable[] = "VARIABLE";
// What a launch command names the file by when no file is named.
constexpr char kAnyFile[] = "FILE";

// The launch command of an entry as a person reads it (UTF-8): the file
// named as `file` says, and no blank for options that are not there.
std::string ExampleCommand(const AssocEntry& entry, const std::string& file) {
  const std::string options = entry.options == kVariable
                                  ? std::string("[options typed at the open]")
                                  : ShownText(entry.options);
  if (entry.program.size() + entry.options.size() + 2 > kMaxTextLength) {
    return "(longer than the 32,767 characters of a command)";
  }
  std::string command = ShownText(entry.program);
  if (entry.code == OptionsBefore && !options.empty()) command += " " + options;
  command += " " + file;
  if (entry.code != OptionsBefore && !options.empty()) command += " " + options;
  return command;
}

// The file a show word names, as the program chosen would get it: its host
// path when the word is the name of a file that is there, else FILE.
std::string FileOfWord(const std::string& word) {
  bool lossless = true;
  const std::string cp437 = Utf8ToCp437(word, &lossless);
  if (!lossless || IsKindText(UpperCase(cp437))) return kAnyFile;
  std::string host;
  if (cp437.size() >= 2 && cp437[1] == ':') {
    try {
      host = HostPathOf(FullDosPath(cp437));
    } catch (const Failure&) {
      return kAnyFile;
    }
  } else {
    host = AbsoluteHostPath(word);
  }
  HostStat st;
  if (CurrentFileSystem().Stat(host, &st) != 0 || !st.exists || !st.regular) {
    return kAnyFile;
  }
  return QuotedName(host);
}

// The command that gives a kind without a program its first one, for the
// word that named it: the extension of a file name or of a kind, else the
// kind itself.
std::string AddCommand(const std::string& word, const std::string& kind) {
  const std::optional<std::string> ext = ExtensionOfWord(word);
  std::string why;
  const std::optional<std::string> ext_kind =
      ext ? KindOfWord("." + *ext, &why) : std::nullopt;
  return "routepik-assoc add " +
         (ext_kind && *ext_kind == kind ? "." + *ext : ShownText(kind)) +
         " PROGRAM";
}

// The text of a line cut to `columns` glyphs (0: never), its end shown.
std::string CutToWidth(const std::string& utf8, int columns) {
  if (columns <= 0) return utf8;
  const auto width = static_cast<size_t>(columns);
  size_t glyphs = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    // Room for the mark of the cut.
    if (++glyphs == width) {
      size_t rest = i + 1;
      while (rest < utf8.size() &&
             (static_cast<unsigned char>(utf8[rest]) & 0xC0) == 0x80) {
        ++rest;
      }
      if (rest < utf8.size()) return utf8.substr(0, i) + "\u2026";
      return utf8;
    }
  }
  return utf8;
}

// The one line of a kind in the list: the kind, the extensions that route
// to it, and the programs of the entries the chooser shows, in order.
std::string KindLine(const KindFile& f, const std::vector<std::string>& exts,
                     size_t ext_width) {
  std::string line = ShownText(f.kind);
  line += std::string(3 - std::min<size_t>(3, f.kind.size()) + 2, ' ');
  std::string ext_text;
  for (const std::string& ext : exts) {
    ext_text += (ext_text.empty() ? "" : " ") + ext;
  }
  line += ext_text;
  line +=
      std::string(ext_width - std::min(ext_width, ext_text.size()) + 2, ' ');
  if (f.Fails()) {
    return line + "(routepik refuses this file: routepik-assoc check " +
           ShownText(f.kind) + ")";
  }
  std::string programs;
  for (int i = 0; i < f.shown; ++i) {
    const std::optional<AssocEntry> entry = f.EntryAt(static_cast<size_t>(i));
    if (!entry) continue;
    if (!programs.empty()) programs += ", ";
    programs += entry->program.empty() ? std::string("(no program)")
                                       : ShownText(entry->program);
    // Its words stand in show, list --long and check.
    if (!BatchSignsOf(*entry).empty()) programs += " (batch syntax)";
  }
  line += programs.empty() ? std::string("(no program: routepik-assoc add ") +
                                 exts.front() + " PROGRAM)"
                           : programs;
  if (!f.problems.empty()) {
    line += "  (" + std::to_string(f.problems.size()) +
            (f.problems.size() == 1 ? " warning" : " warnings") +
            ": routepik-assoc check " + ShownText(f.kind) + ")";
  }
  return line;
}

// The entries of the lines routepik reads, as the chooser letters them;
// with_commands, each with its launch command on `file`.
void PrintKind(CommandContext& c, const KindFile& f, bool with_commands,
               const std::string& file = kAnyFile) {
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
      out << "       opens as: " << ExampleCommand(*entry, file) << "\n";
    }
  }
  c.PrintProblems(out, f, "  ");
}

}  // namespace

int ListKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  const Arguments& a = c.args();
  std::vector<std::string> kinds;
  if (a.words.empty()) {
    kinds = KindsIn(c.dir().dos_path);
  } else {
    for (const std::string& word : a.words) {
      const std::optional<std::string> kind = c.Kind(word);
      if (!kind) {
        status = kRefused;
      } else if (!KindFileExists(c.dir().dos_path, *kind)) {
        status =
            c.Refuse(ShownText(*kind) + ": no association file " +
                     ShownText(AssociationFileName(c.dir().dos_path, *kind)) +
                     ": " + AddCommand(word, *kind) + " adds one");
      } else {
        kinds.push_back(*kind);
      }
    }
  }
  if (a.words.empty() && kinds.empty() && !a.tsv) {
    c.out() << "No association files in " << ShownText(c.dir().dos_path)
            << ": routepik teaches each kind at the first open of such a "
               "file, and routepik-assoc add .EXT PROGRAM adds one now.\n";
  }
  if (a.tsv || a.long_list || !a.words.empty()) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      if (k > 0 && !a.tsv) c.out() << "\n";
      PrintKind(c, c.Load(kinds[k]), false);
    }
    return status;
  }
  KindExtensions extensions;
  extensions.AddMachineGlobs();
  // Only a hook copy of an extension the MIME data does not give can add
  // one: the others' files are not read.
  const std::vector<std::string> wired = HookCopyExtensions(
      c, [&](const std::string& ext) { return !extensions.Has(ext); });
  for (const std::string& ext : wired) extensions.Add(ext);
  std::vector<KindFile> files;
  std::vector<std::vector<std::string>> exts;
  // The extensions' column is as wide as most of them need.
  constexpr size_t kMostExtensionWidth = 16;
  size_t ext_width = 0;
  for (const std::string& kind : kinds) {
    files.push_back(c.Load(kind));
    exts.push_back(extensions.Of(kind));
    size_t width = 0;
    for (const std::string& ext : exts.back()) {
      width += ext.size() + (width == 0 ? 0 : 1);
    }
    if (width <= kMostExtensionWidth) ext_width = std::max(ext_width, width);
  }
  for (size_t k = 0; k < files.size(); ++k) {
    c.out() << CutToWidth(KindLine(files[k], exts[k], ext_width),
                          c.io().out_columns)
            << "\n";
  }
  return status;
}

int ShowKind(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  const std::string& word = c.args().words[0];
  std::optional<std::string> kind = c.Kind(word);
  if (!kind) return kRefused;
  const KindFile f = c.Load(*kind);
  if (!f.exists) {
    return c.Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path) +
                    ": routepik teaches this kind at the next open of such "
                    "a file, or " +
                    AddCommand(word, *kind) + " adds one now");
  }
  PrintKind(c, f, !c.args().tsv, FileOfWord(word));
  return kDone;
}

int CheckKinds(CommandContext& c) {
  int status = kDone;
  if (!c.Locate(&status)) return status;
  std::vector<std::string> kinds;
  std::vector<std::string> words;  // each kind's word on the command line
  if (c.args().words.empty()) {
    kinds = KindsIn(c.dir().dos_path);
    words = kinds;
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
    words.push_back(word);
  }
  for (size_t k = 0; k < kinds.size(); ++k) {
    const std::string& kind = kinds[k];
    const KindFile f = c.Load(kind);
    if (!f.exists) {
      c.out() << c.Where(f, 0) << "no such file in "
              << ShownText(c.dir().dos_path)
              << ": routepik teaches this kind at the next open of such a "
                 "file, or "
              << AddCommand(words[k], kind) << " adds one now\n";
      continue;
    }
    if (f.problems.empty()) {
      c.out() << c.Where(f, 0) << "no problems (" << f.read
              << (f.read == 1 ? " entry" : " entries") << ")\n";
    }
    c.PrintProblems(c.out(), f, "");
    if (f.Fails()) status = kRefused;
  }
  ReportWiring(c);
  return status;
}

}  // namespace routepik
