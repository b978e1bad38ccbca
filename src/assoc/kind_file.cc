#include "assoc/kind_file.h"

#include <algorithm>

#include "assoc/batch_syntax.h"
#include "assoc/kind.h"
#include "assoc/terminal_text.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "console/dir_search.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "openwith/association_file.h"
#include "openwith/chooser.h"
#include "openwith/count_files.h"
#include "shell/command_line.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

constexpr char kEndOfData = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kFails[] =
    "every open of a file of this kind ends at \"Error in the command line\"";

// The interpreter's own commands: an entry may name one.
constexpr const char* kBuiltins[] = {"CD",   "CHDIR", "MD",    "MKDIR",
                                     "COPY", "DEL",   "ERASE", "ECHO",
                                     "REM",  "EXIT",  "CALL"};

// Entries count from 1 here, so 1 gives A and 21 gives U; callers with a 0-based line index add
// one.
char LetterOf(int entry) { return static_cast<char>('A' + entry - 1); }

std::string Thousands(size_t n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right, so an insertion never shifts a place still to come: 1234567
  // becomes 1234,567 and then 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

// The bytes of a file. Raises the disk failures.
std::string HostBytes(const std::string& dos_path) {
  FileSystem& fs = CurrentFileSystem();
  const int fd = fs.Open(HostPathOf(FullDosPath(dos_path)), OpenMode::kRead);
  if (fd < 0) RaiseHostError(fd);
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const int64_t got = fs.Read(fd, buffer, sizeof buffer);
    if (got < 0) {
      fs.Close(fd);
      RaiseHostError(got);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  fs.Close(fd);
  return bytes;
}

// The lines of the data as routepik's ReadLine gives them, each with the
// number of the file's line it stands in: a line ends at CR, CR LF, a lone
// LF or the end of the data, nothing behind a 26 is read, and a line longer
// than the longest text goes on as the next one (a line end right behind
// it is still that line's own). The file's lines longer than that are put
// in *overlong, by number, with their lengths.
void SplitLines(std::string_view bytes, KindFile& f,
                std::vector<std::pair<int, size_t>>* overlong) {
  const size_t end = std::min(bytes.find(kEndOfData), bytes.size());
  size_t at = 0;
  int number = 1;
  size_t length = 0;  // of the file's line so far
  while (at < end) {
    std::string line;
    bool line_end = false;
    while (at < end) {
      const char c = bytes[at++];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && at < end && bytes[at] == '\n') ++at;
        line_end = true;
        break;
      }
      line += c;
      ++length;
      if (line.size() == kMaxTextLength &&
          (at == end || (bytes[at] != '\r' && bytes[at] != '\n'))) {
        break;
      }
    }
    f.lines.push_back(std::move(line));
    f.line_numbers.push_back(number);
    if (line_end || at == end) {
      if (length > kMaxTextLength) overlong->push_back({number, length});
      ++number;
      length = 0;
    }
  }
}

bool IsBuiltin(const std::string& word) {
  const std::string upper = UpperCase(word);
  for (const char* builtin : kBuiltins) {
    if (upper == builtin) return true;
  }
  return upper.size() == 2 && upper[1] == ':';
}

void Analyse(KindFile& f, ProgramLookups& lookups) {
  auto add = [&f](Problem::Severity severity, int line, std::string text) {
    f.problems.push_back({severity, line, std::move(text)});
  };
  if (f.lines.empty()) {
    add(Problem::kError, 0, std::string("the file is empty: ") + kFails);
    return;
  }
  if (f.lines[0].starts_with(kByteOrderMark)) {
    add(Problem::kWarning, 1,
        "the file begins with a byte-order mark (bytes EF BB BF), which "
        "becomes part of entry A's program: \"" +
            ShownText(f.lines[0].substr(0, 3)) + "\"");
  }
  f.read = std::min<int>(static_cast<int>(f.lines.size()), kEntrySlots);
  EntryList programs;
  bool fails = false;
  for (int i = 0; i < f.read; ++i) {
    const auto line = static_cast<size_t>(i);
    std::optional<AssocEntry> entry = f.EntryAt(line);
    if (!entry) {
      add(Problem::kError, f.line_numbers[line],
          std::string(f.lines[line].empty()
                          ? "an empty line among the lines routepik reads: "
                          : "no placement character (16, 17 or 18) in this "
                            "line: ") +
              kFails);
      fails = true;
      continue;
    }
    programs[line + 1] = entry->program;
  }
  if (fails) return;
  f.shown = ShownEntries(programs);
  if (f.shown < f.read && f.shown < kEntrySlots - 1) {
    const int hidden = f.shown + 1;
    add(Problem::kWarning, f.line_numbers[static_cast<size_t>(hidden - 1)],
        std::string("entry ") + LetterOf(hidden) +
            " has no program: the chooser shows entries up to " +
            LetterOf(f.shown) +
            " only and hides this one and every entry "
            "after it");
  }
  if (programs[1].empty()) {
    add(Problem::kWarning, f.line_numbers[0],
        "entry A has no program: its launch command begins with a blank, "
        "and the file itself is run as the program");
  }
  if (f.read == kEntrySlots) {
    add(Problem::kWarning, f.line_numbers[kEntrySlots - 1],
        "this line is read as entry U, which the chooser never shows: it "
        "shows 20 entries, A to T");
  }
  if (f.lines.size() > static_cast<size_t>(kEntrySlots)) {
    const int first = f.line_numbers[kEntrySlots];
    const int last = f.line_numbers.back();
    add(Problem::kWarning, first,
        last == first ? std::string("this line is never read: routepik reads "
                                    "21 lines")
                      : "this line and the " + std::to_string(last - first) +
                            " after it are never read: routepik reads 21 "
                            "lines");
  }
  for (int i = 0; i < f.shown; ++i) {
    const auto line = static_cast<size_t>(i);
    const std::string syntax = BatchSyntaxSentence(*f.EntryAt(line));
    if (!syntax.empty()) {
      add(Problem::kWarning, f.line_numbers[line],
          std::string("entry ") + LetterOf(i + 1) + ": " + syntax);
    }
  }
  for (int i = 0; i < f.shown; ++i) {
    const auto line = static_cast<size_t>(i);
    const std::string& program = programs[line + 1];
    if (program.empty() || lookups.Found(program)) continue;
    add(Problem::kWarning, f.line_numbers[line],
        "the program \"" + ShownText(ParseCommandLine(program).word) +
            "\" is found neither on the drives nor on PATH: opening with "
            "entry " +
            LetterOf(i + 1) + " ends at \"Bad command or file name\"");
  }
}

}  // namespace

bool KindFile::Fails() const {
  return std::any_of(problems.begin(), problems.end(), [](const Problem& p) {
    return p.severity == Problem::kError;
  });
}

std::optional<AssocEntry> KindFile::EntryAt(size_t i) const {
  std::string program, placement, options;
  if (!SplitAssociationLine(lines[i], &program, &placement, &options)) {
    return std::nullopt;
  }
  return AssocEntry{program, static_cast<unsigned char>(placement[0]), options};
}

std::string KindFile::FileName() const { return kind + ".DAT"; }

bool ProgramLookups::Found(const std::string& program) {
  const std::string word = ParseCommandLine(program).word;
  if (word.empty() || IsBuiltin(word)) return true;
  auto known = found_.find(word);
  if (known != found_.end()) return known->second;
  FileSystem& fs = CurrentFileSystem();
  std::string saved;
  const bool moved = !program_dir_.empty() &&
                     fs.CurrentDirectory(&saved) == 0 &&
                     fs.ChangeDirectory(program_dir_) == 0;
  bool found = false;
  try {
    found = FindProgram(word).has_value();
  } catch (const Failure&) {
  }
  if (moved) fs.ChangeDirectory(saved);
  found_.emplace(word, found);
  return found;
}

bool KindFileExists(const std::string& install_dir, const std::string& kind) {
  try {
    return CountFiles(AssociationFileName(install_dir, kind)) != 0;
  } catch (const Failure&) {
    return false;
  }
}

KindFile LoadKindFile(const std::string& install_dir, const std::string& kind,
                      ProgramLookups& programs) {
  KindFile f;
  f.kind = kind;
  f.path = AssociationFileName(install_dir, kind);
  std::string bytes;
  try {
    // The test routepik makes: an ordinary file of that name.
    f.exists = CountFiles(f.path) != 0;
    if (!f.exists) return f;
    bytes = HostBytes(f.path);
  } catch (const Failure& failure) {
    f.unreadable = true;
    f.problems.push_back(
        {Problem::kError, 0,
         "cannot be read (" + failure.message() + "): " + kFails});
    return f;
  }
  std::vector<std::pair<int, size_t>> overlong;
  SplitLines(bytes, f, &overlong);
  for (const auto& [number, length] : overlong) {
    f.overlong = true;
    f.problems.push_back(
        {Problem::kWarning, number,
         "a line of " + Thousands(length) +
             " characters, more than 32,767: routepik reads its rest as a "
             "line of its own"});
  }
  Analyse(f, programs);
  std::stable_sort(
      f.problems.begin(), f.problems.end(),
      [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return f;
}

KindFile LoadKindFile(const std::string& install_dir, const std::string& kind,
                      const std::string& program_dir) {
  ProgramLookups programs(program_dir);
  return LoadKindFile(install_dir, kind, programs);
}

KindFileChange::KindFileChange(const std::string& path,
                               const std::vector<std::string>& lines)
    : host_(HostPathOf(FullDosPath(path))), remove_(lines.empty()) {
  FileSystem& fs = CurrentFileSystem();
  HostStat st;
  // A missing file is no failure here: it shows as st.exists being false, and the checks below
  // then pass, so that a new kind can be written.
  const int rc = fs.Stat(host_, &st);
  if (rc < 0) RaiseHostError(rc, MissingName::kDirectory);
  // The read-only attribute holds for every user, root included; a hidden
  // file is kept as a read-only one is.
  if (st.exists && (st.read_only || IsHiddenHostName(HostBaseNameOf(host_)))) {
    RaiseFailure(kPathFileAccessError);
  }
  // A link may stand in the install directory, but what it stands for must
  // lie on a drive: no write leaves the drive map.
  std::string resolved;
  if (st.exists && fs.ResolveLinks(host_, &resolved) == 0 &&
      DosPathOfHost(resolved).empty()) {
    RaiseFailure(kPathFileAccessError);
  }
  if (st.exists && !st.regular) RaiseFailure(kPathFileAccessError);
  // Removal needs no new bytes, so the constructor ends here. An empty host_ tells Commit that
  // there was no file to remove.
  if (remove_) {
    if (!st.exists) host_.clear();
    return;
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  // Writing happens before Commit so that a full disk or a refused directory shows while the old
  // file is still in place. If Begin or Write fails, the raise leaves the constructor and the
  // member replacement_ is destroyed, which abandons the new file.
  replacement_ = std::make_unique<FileReplacement>(fs);
  int written = replacement_->Begin(host_);
  if (written < 0) RaiseHostError(written, MissingName::kDirectory);
  written = replacement_->Write(bytes.data(), bytes.size());
  if (written < 0) RaiseHostError(written);
}

KindFileChange::~KindFileChange() = default;

// The members left by the constructor choose the work: a replacement is put in place, a host path
// alone is unlinked, and with neither there is nothing to do.
void KindFileChange::Commit() {
  if (replacement_) {
    const int rc = replacement_->Commit();
    replacement_.reset();
    if (rc < 0) RaiseHostError(rc);
  } else if (!host_.empty()) {
    const int gone = CurrentFileSystem().Unlink(host_);
    if (gone < 0) RaiseHostError(gone);
  }
  host_.clear();
}

void ReplaceKindFile(const std::string& path,
                     const std::vector<std::string>& lines) {
  KindFileChange change(path, lines);
  change.Commit();
}

std::vector<std::string> KindsIn(const std::string& install_dir) {
  std::vector<std::string> kinds;
  // A root such as "C:\" already ends in a backslash and gives "C:\*.DAT"; "C:\UTIL" needs one
  // added.
  std::string pattern =
      install_dir + (install_dir.ends_with("\\") ? "" : "\\") + "*.DAT";
  // FindNextFile takes no argument and goes on with the search FindFirstFile began, so the loop
  // body must not start another search. The names are gathered in full before callers load any of
  // the files.
  for (std::string name = FindFirstFile(pattern); !name.empty();
       name = FindNextFile()) {
    if (std::optional<std::string> kind = KindOfFileName(name)) {
      kinds.push_back(*kind);
    }
  }
  // unique drops only neighbours that are equal, so the sort must come first. Names that differ
  // only in case fold to the same kind and are listed once.
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  return kinds;
}

}  // namespace routepik
