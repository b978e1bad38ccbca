#include "assoc/kind_report.h"

#include <algorithm>

#include "assoc/entry_form.h"
#include "assoc/kind.h"
#include "assoc/terminal_text.h"
#include "assoc/wiring.h"
#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "fmopen/fm_open.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "install/installer.h"
#include "openwith/association_file.h"
#include "openwith/launch_script.h"
#include "shell/batch_file.h"
#include "shell/program_search.h"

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

// What fm-open does with the files of a kind when it does not hand them to
// routepik: "" when it does, or when no file-manager directory is set to
// tell. The batch file it runs is named after a file name's extension, or
// after the kind itself; without one, the install directory's hook script
// runs in its place.
std::string UnroutedNote(CommandContext& c, const std::string& word,
                         const std::string& kind) {
  const std::optional<std::string> fm_dir = GetEnvironment("ROUTEPIK_FMDIR");
  if (!fm_dir || fm_dir->empty()) return "";
  const std::optional<std::string> host_dir = FileManagerHostDirectory(*fm_dir);
  if (!host_dir) return "";
  std::string extension = kind;
  const std::string cp437 = UpperCase(Utf8ToCp437(word));
  if (!IsKindText(cp437)) {
    const std::string name = cp437.substr(cp437.find_last_of("\\/:") + 1);
    const size_t dot = name.rfind('.');
    extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  }
  const std::optional<std::string> setting =
      GetEnvironment("ROUTEPIK_FALLBACK");
  const std::string fallback =
      !setting           ? "; it hands them to the opener it picks at the open "
                           "(xdg-open, mailcap's see, or the pager for text)"
      : setting->empty() ? "; it says so and opens nothing"
                         : "; it hands them to ROUTEPIK_FALLBACK (" +
                               QuotedName(*setting) + ")";
  if (extension.empty()) {
    return "fm-open does not hand files without an extension to routepik" +
           fallback;
  }
  std::string lower = extension;
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  if (IsReservedHookExtension(Cp437ToUtf8(extension))) {
    return "fm-open never hands ." + ShownText(lower) + " files to routepik" +
           fallback;
  }
  const std::string batch = extension + ".BAT";
  const std::optional<std::string> found =
      FindFileInDirectory(*host_dir, batch);
  if (!found) {
    const std::string hook = HostFileIn(c.dir().dos_path, kHookScriptFileName);
    HostStat st;
    if (CurrentFileSystem().Stat(hook, &st) == 0 && st.regular) return "";
    return "fm-open does not hand ." + ShownText(lower) +
           " files to routepik: " + QuotedName(*fm_dir) + " has no " +
           ShownText(batch) + ", and " + ShownText(c.dir().dos_path) + " no " +
           kHookScriptFileName + " to run in its place" + fallback;
  }
  BatchLineReader reader(CurrentFileSystem());
  std::vector<std::string> lines;
  if (reader.Open(JoinHostPath(*host_dir, *found))) {
    for (std::string line; reader.NextLine(&line);) lines.push_back(line);
  }
  if (!StartsRoutepik(lines)) {
    return ShownText(batch) + " in " + QuotedName(*fm_dir) +
           " does not start routepik: fm-open runs it for ." +
           ShownText(lower) + " files, and routepik is not asked";
  }
  return "";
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
  const std::string note = UnroutedNote(c, c.args().words[0], *kind);
  if (!f.exists) {
    return c.Refuse(ShownText(*kind) + ": no association file " +
                    ShownText(f.path) + ": " +
                    (note.empty() ? "routepik teaches this kind at the next "
                                    "open of such a file"
                                  : note));
  }
  PrintKind(c, f, !c.args().tsv, FileOfWord(c.args().words[0]));
  if (!note.empty() && !c.args().tsv) c.out() << "  " << note << "\n";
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
