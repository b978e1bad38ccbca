// One kind's association file as routepik-assoc sees it: every line as
// routepik's reader reads it, what routepik does with them, and the writes
// that replace it.
#ifndef ROUTEPIK_ASSOC_KIND_FILE_H_
#define ROUTEPIK_ASSOC_KIND_FILE_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assoc/entry_form.h"
#include "host/file_replacement.h"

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

// What the launch script, which runs in the file-manager directory
// (program_dir, a host directory), would start for an entry's program in
// place of the host program of that name: when the program's command word
// is a bare name that the interpreter finds there first (a batch file,
// such as a hook copy SH.BAT for "sh", or a program), while PATH holds a
// host program of that name, a sentence for people naming both and the
// mend; "" otherwise.
std::string ShadowedProgram(const std::string& program,
                            const std::string& program_dir);

// A replacement of a kind's file (a DOS path) by these lines (CP437, each
// written with CR LF), made whole beside the file and put in its place by
// Commit; no line removes the file instead. A read-only file, a link to a
// file on no drive of the drive map, and anything but a regular file are
// refused with kPathFileAccessError, for every user. Dropped without
// Commit, it leaves the file as it was and nothing beside it. The caller
// holds the file's AssociationLock.
class KindFileChange {
 public:
  // Checks the file and writes the new one beside it. Raises the disk
  // failures.
  KindFileChange(const std::string& path,
                 const std::vector<std::string>& lines);
  ~KindFileChange();
  KindFileChange(const KindFileChange&) = delete;
  KindFileChange& operator=(const KindFileChange&) = delete;

  // Renames the new file into place, or removes the old one. Raises the
  // disk failures, leaving the file as it was.
  void Commit();

 private:
  std::string host_;
  bool remove_ = false;
  std::unique_ptr<FileReplacement> replacement_;
};

// KindFileChange and its Commit at once.
void ReplaceKindFile(const std::string& path,
                     const std::vector<std::string>& lines);

// The kinds of the association files in the install directory, in byte
// order.
std::vector<std::string> KindsIn(const std::string& install_dir);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_KIND_FILE_H_
