// One kind's association file as routepik-assoc sees it: every line as
// routepik's reader reads it, what routepik does with them, and the writes
// that replace it.
#ifndef ROUTEPIK_ASSOC_KIND_FILE_H_
#define ROUTEPIK_ASSOC_KIND_FILE_H_

#include <optional>
#include <string>
#include <vector>

#include "assoc/entry_form.h"

namespace routepik {

struct Problem {
  enum Severity { kWarning, kError };
  Severity severity;
  int line;          // the line of the file it is about; 0 for the file
  std::string text;  // UTF-8, for people: what is wrong and what follows
};

struct KindFile {
  std::string kind;  // CP437, "TXT"
  std::string path;  // the DOS path routepik opens, C:\OPENER\TXT.DAT
  bool exists = false;
  // It exists, but cannot be opened or read (an error problem says why).
  bool unreadable = false;
  // Every line of the file as routepik's ReadLine gives it (a line of more
  // than 32,767 characters is read as several), past the 21st too, with the
  // number of the file's line that each stands in.
  std::vector<std::string> lines;
  std::vector<int> line_numbers;
  // Lines of more than 32,767 characters: a rewrite would split them.
  bool overlong = false;
  // How many lines routepik reads (at most 21) and how many entries the
  // chooser shows of them.
  int read = 0;
  int shown = 0;
  std::vector<Problem> problems;

  // routepik ends every open of this kind at its error exit.
  bool Fails() const;
  // The entry of line i (0-based), or nullopt for a line without a
  // placement code.
  std::optional<AssocEntry> EntryAt(size_t i) const;
  // "TXT.DAT".
  std::string FileName() const;
};

// Reads the kind's file in the install directory (a full DOS path) as
// routepik does, and finds its problems. Programs are looked for from
// program_dir (a host directory; "" for the current one). Never raises: a
// file that cannot be read is an error problem.
KindFile LoadKindFile(const std::string& install_dir, const std::string& kind,
                      const std::string& program_dir);

// Replaces the file with these lines (CP437, each written with CR LF),
// whole and atomically; no line removes the file. A read-only file, and a
// link to a file on no drive of the drive map, are refused with
// kPathFileAccessError, for every user. Raises the disk failures. The
// caller holds the file's AssociationLock.
void ReplaceKindFile(const std::string& path,
                     const std::vector<std::string>& lines);

// The kinds of the association files in the install directory, in byte
// order.
std::vector<std::string> KindsIn(const std::string& install_dir);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_FILE_H_
