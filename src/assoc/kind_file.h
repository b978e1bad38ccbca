// One kind's association file as routepik-assoc sees it: every line as
// routepik's reader reads it, what routepik does with them, and the writes
// that replace it.
#ifndef ROUTEPIK_ASSOC_KIND_FILE_H_
#define ROUTEPIK_ASSOC_KIND_FILE_H_

#include <map>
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

// Whether the programs that entries name are found (by their DOS path or
// on PATH, as the interpreter finds them when the launch script runs, or
// as its own commands), each command word looked for once, from
// program_dir (a host directory; "" for the current one): the kinds of a
// run share most of their programs.
class ProgramLookups {
 public:
  explicit ProgramLookups(std::string program_dir = "")
      : program_dir_(std::move(program_dir)) {}
  // program: an entry's program text (CP437).
  bool Found(const std::string& program);

 private:
  std::string program_dir_;
  std::map<std::string, bool> found_;
};

// Reads the kind's file in the install directory (a full DOS path) as
// routepik does, once, and finds its problems, its programs looked up
// through `programs`. Never raises: a file that cannot be read is an error
// problem.
KindFile LoadKindFile(const std::string& install_dir, const std::string& kind,
                      ProgramLookups& programs);
// The same with lookups of its own, from program_dir.
KindFile LoadKindFile(const std::string& install_dir, const std::string& kind,
                      const std::string& program_dir);

// Whether the kind has its association file, as routepik tells it (an
// ordinary file of that name), without reading it.
bool KindFileExists(const std::string& install_dir, const std::string& kind);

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
