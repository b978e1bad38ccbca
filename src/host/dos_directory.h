// One DOS view of a host directory: each host name with the DOS name that
// DOS programs see it under, in byte order of the host names. Name
// resolution, the directory search, the interpreter's wildcards and program
// search all read a directory through this one listing.
//
// A host name that DOS can spell and a command line can carry keeps its
// name, folded to upper case (a to z only; no 8 + 3 shortening on this
// host). Every other host name has a short name, as long-name file systems
// have always given DOS programs: a name with a blank, "%", several dots, a
// leading or trailing dot, "*", "?", a backslash, a character the DOS name
// rules refuse or one outside code page 437 (or bytes that are not UTF-8),
// and a name whose folded form an earlier host name in byte order already
// has.
//
// A short name is a function of its host name alone, as in the hash
// mangling that file servers give long names for DOS clients: the first
// spellable character of the name before its last extension in upper case
// ("_" when it has none), "~", six base-36 digits (0 to 9, A to Z, most
// significant first) of the FNV-1a 32-bit hash of the host name's bytes
// modulo 36^6, then "." and every spellable character of its last
// extension (none when it has none). Leading and trailing dots mark no
// extension. "my notes.txt" is M~2HDBAO.TXT, "my page.html" M~D73ZK9.HTML,
// "with space" W~YRO5AF. So a file keeps its short name while other files
// come and go. A short name that a name keeping its own, or an earlier host
// name in byte order, already has takes the next hash value instead (the
// last wraps round to 000000), and so on.
//
// On a volume that stores short names (Windows), a name that needs one
// takes the volume's own instead, which no other name can take while it
// stands; a name for which the volume stores none has no DOS name and is
// not in the view.
//
// A process may keep the view of a host directory, under the host
// directory's path as given, and checks it at each use: one status call of
// the directory, and the view stands only while the directory is in the
// state it was listed in (host/directory_times.h); otherwise the directory
// is listed again. Views are kept only where that check can be trusted (a
// file system that keeps directory times, a listing made well after the
// last change); elsewhere each use lists the directory. Besides, the file
// system of the platform forgets the views of a directory whenever it
// adds, removes or renames a name there (under whatever path each was
// listed), every view when it renames a directory, and those listed under
// a relative path when it changes the current directory; the starting of
// programs forgets every view when a program has ended, and so does
// installing a host; views are never kept across a change of the file
// system they were listed from.
#ifndef ROUTEPIK_HOST_DOS_DIRECTORY_H_
#define ROUTEPIK_HOST_DOS_DIRECTORY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_chars.h"
#include "host/file_system.h"

namespace routepik {

struct DosEntry {
  std::string host_name;  // as the host has it (UTF-8)
  std::string dos_name;   // CP437, upper case, unique in the directory
  // The DOS spelling the name had before it was given a short name (one
  // holding a blank or "%", which the name rules accept but a command line
  // cannot carry): it still resolves. Empty when there is none.
  std::string old_dos_name;
  bool hidden = false;  // the host name begins with a dot
};

// Whether a character (CP437) may stand in a short name: a character the
// name rules accept in a name, other than ".", a blank, "%", "*", "?" and
// the path separators.
bool IsSpellable(unsigned char c);

// The DOS view of the host names of one directory, built in time linear
// in their number (only the names that have short names are sorted), and
// looked up by either name without a scan.
class DosView {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The names in any order; the entries keep that order. With
  // stored_short_names (one for each host name, "" for a name that keeps
  // its own), a name that needs a short name takes the one the volume
  // stores for it, and one without is left out of the view: it has no DOS
  // name (a file system that StoresShortNames, file_system.h).
  explicit DosView(std::vector<std::string> host_names,
                   std::vector<std::string> stored_short_names = {});

  size_t size() const { return host_names_.size(); }
  const std::string& HostName(size_t i) const { return host_names_[i]; }
  std::string_view DosName(size_t i) const;
  bool Hidden(size_t i) const;
  DosEntry Entry(size_t i) const;
  // The entries in byte order of their host names.
  std::vector<uint32_t> InByteOrder() const;

  // The entry that a DOS name part (CP437, upper case) stands for: its DOS
  // name, else the first old spelling in byte order; npos when none.
  size_t Find(std::string_view dos_part) const;
  // The entry of a host name; npos when the directory does not hold it.
  size_t FindHostName(std::string_view host_name) const;

 private:
  // Open addressing over names: each slot holds the upper half of a name's
  // hash and the index + 1 of what it names; 0 when free.
  class Table {
   public:
    explicit Table(size_t names = 0);
    // The slot of a name of this hash: its own, or the free one it would
    // take.
    template <typename NameOf>
    size_t SlotOf(std::string_view name, uint64_t hash, NameOf name_of) const;
    // What a slot holds (an index), npos when it is free.
    size_t At(size_t slot) const;
    void Put(size_t slot, uint64_t hash, size_t index);

   private:
    std::vector<uint64_t> slots_;
  };

  // An old spelling, in the text of the names.
  struct Old {
    uint32_t entry;
    uint32_t start;
    uint16_t size;
  };

  // Gives every entry its DOS name. Short names are given in the order
  // listed unless in_byte_order; false when that met a collision, which
  // only the byte order settles.
  bool Build(bool in_byte_order);
  std::string_view OldName(size_t k) const;
  size_t DosEntryOf(std::string_view dos_name) const;
  size_t OldOf(std::string_view old_name) const;
  // Appends to the text of the names; gives where it starts.
  uint32_t Keep(std::string_view name);

  std::vector<std::string> host_names_;
  std::vector<std::string> stored_short_names_;
  // The DOS names and old spellings, one after another.
  std::string text_;
  std::vector<uint32_t> dos_start_;  // each entry's DOS name in text_
  std::vector<uint16_t> dos_size_;
  std::vector<Old> olds_;
  Table dos_table_;  // entries by DOS name
  Table old_table_;  // olds_ by spelling
};

// The DOS view of a set of host names of one directory (in any order).
std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names);

// The DOS view of a host directory as it is now: the kept one while it
// stands, else a new listing (kept where it may be); nullptr with *error
// the negative errno of listing it (a failure is not kept).
std::shared_ptr<const DosView> DosViewOf(FileSystem& fs,
                                         const std::string& host_dir,
                                         int* error);

// Forgets every kept view: names may have changed.
void ForgetDosViews();

// Forgets the kept views of the directory with this volume and number:
// its names may have changed.
void ForgetDosViewsOfDirectory(uint64_t volume, uint64_t file_index);

// Forgets the kept views listed under a relative path: the current
// directory they were reckoned from changes.
void ForgetDosViewsOfRelativePaths();

// The DOS view of a host directory, or the negative errno of listing it.
int ListDosDirectory(FileSystem& fs, const std::string& host_dir,
                     std::vector<DosEntry>* entries);

// The entry that a DOS name part (CP437, upper case) stands for: its DOS
// name, else the first old spelling in byte order; nullptr when none.
const DosEntry* FindDosEntry(const std::vector<DosEntry>& entries,
                             std::string_view dos_part);

// The host name in host_dir that a DOS name part stands for. An exact host
// name that keeps its own name needs no listing; a directory that cannot
// be listed still finds a name that exists as given.
std::optional<std::string> HostNameOfDosPart(FileSystem& fs,
                                             const std::string& host_dir,
                                             std::string_view dos_part);

// The DOS name of a host name in host_dir (its short name where it has
// one); for a name the directory does not hold, its folded CP437 form when
// that keeps its own name, else nullopt.
std::optional<std::string> DosNameOfHostName(FileSystem& fs,
                                             const std::string& host_dir,
                                             const std::string& host_name);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DOS_DIRECTORY_H_
