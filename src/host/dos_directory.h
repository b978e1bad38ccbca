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
//
// The DOS name of one host name is found without keeping the directory's
// names where the directory is large: its listing is read once, name by
// name, and only what can bear on that one name is kept (for a name that
// keeps its own, nothing; for a short name, the hash values of the earlier
// names sharing its first character and extension). Where that listing may
// be kept, the answer is: a listed name (the directory's state, the host
// name and its DOS name) stands for both ways between the two names while
// the directory stays in that state, under whatever path it is reached,
// also after a program has ended. A listed name can be handed to a program
// started (kListedNameVariable), which takes it as its own.
#ifndef ROUTEPIK_HOST_DOS_DIRECTORY_H_
#define ROUTEPIK_HOST_DOS_DIRECTORY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// Host names kept in one text, each behind its length: two bytes of
// bookkeeping and a four-byte index a name, and no allocation of its own.
class HostNameList {
 public:
  HostNameList() = default;
  explicit HostNameList(const std::vector<std::string>& names);

  // Makes room for about so many names of so many bytes in all.
  void Reserve(size_t names, size_t bytes);
  // False (nothing added) for a name longer than 65,535 bytes, or one that
  // would take the text past 4 GiB.
  bool Add(std::string_view name);

  size_t size() const { return starts_.size(); }
  std::string_view operator[](size_t i) const;

 private:
  std::string text_;
  std::vector<uint32_t> starts_;
};

// The DOS view of the host names of one directory, built in time linear
// in their number (only the names that have short names are sorted), and
// looked up by either name without a scan. Besides the names themselves
// it keeps about eighteen bytes a name: a DOS name is made again from its
// host name when it is asked for.
class DosView {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The names in any order; the entries keep that order. With
  // stored_short_names (one for each host name, "" for a name that keeps
  // its own), a name that needs a short name takes the one the volume
  // stores for it, and one without is left out of the view: it has no DOS
  // name (a file system that StoresShortNames, file_system.h).
  explicit DosView(HostNameList host_names,
                   std::vector<std::string> stored_short_names = {});
  explicit DosView(const std::vector<std::string>& host_names,
                   std::vector<std::string> stored_short_names = {})
      : DosView(HostNameList(host_names), std::move(stored_short_names)) {}

  size_t size() const { return names_.size(); }
  std::string_view HostName(size_t i) const { return names_[i]; }
  std::string DosName(size_t i) const;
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
  // Open addressing over names: each slot holds the index + 1 of what it
  // names, 0 when free; a byte of each name's hash, kept by the caller,
  // spares most comparisons of the names themselves.
  class Table {
   public:
    explicit Table(size_t names = 0);
    // The slot of a name of this hash: its own, or the free one it would
    // take.
    template <typename TagOf, typename NameOf>
    size_t SlotOf(std::string_view name, uint64_t hash, TagOf tag_of,
                  NameOf name_of) const;
    // What a slot holds (an index), npos when it is free.
    size_t At(size_t slot) const;
    void Put(size_t slot, size_t index);

   private:
    std::vector<uint32_t> slots_;
  };

  // Gives every entry its DOS name. Short names are given in the order
  // listed unless in_byte_order; false when that met a collision, which
  // only the byte order settles.
  bool Build(bool in_byte_order);
  std::string OldName(size_t k) const;
  size_t DosEntryOf(std::string_view dos_name) const;
  size_t OldOf(std::string_view old_name) const;

  HostNameList names_;
  // Each entry's DOS name: its own name folded (kOwn), the volume's short
  // name (kStored), none (kNone), or else the hash value of its short name.
  std::vector<uint32_t> values_;
  std::vector<uint8_t> tags_;  // a byte of each DOS name's hash
  // The volume's short names, where it stores them.
  std::vector<std::string> stored_short_names_;
  // The entries whose old spelling resolves to them, by that spelling.
  std::vector<uint32_t> olds_;
  std::vector<uint8_t> old_tags_;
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
// Forgets the kept views of more names than a single name's lookup keeps
// (over 1,024), and so the memory they take; the small ones stay.
void ForgetLargeDosViews();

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

// The entry a DOS name part (CP437, upper case) stands for in host_dir, as
// DosView::Find finds it: its host name, DOS name and whether it is hidden.
// nullopt when none has it, or when the directory cannot be listed (*error
// is then the negative errno; 0 otherwise).
std::optional<DosEntry> FindDosPart(FileSystem& fs, const std::string& host_dir,
                                    std::string_view dos_part, int* error);

// The DOS name a host name has among the names of one directory, found in
// one pass over them that keeps only what bears on that name. nullopt when
// the names do not hold it, or when the pass met case twins it cannot tell
// apart (then the names are handed once more to Settle).
class OneDosName {
 public:
  explicit OneDosName(std::string_view host_name);
  ~OneDosName();
  OneDosName(const OneDosName&) = delete;
  OneDosName& operator=(const OneDosName&) = delete;

  // Each name of the directory, in any order.
  void Take(std::string_view name);
  // After every name: true when the answer needs a second pass, which
  // hands every name again to Settle.
  bool NeedsSecondPass();
  void Settle(std::string_view name);
  std::optional<std::string> DosName();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A name learnt from a listing of a directory that may stand for later
// uses: the directory's state when it was listed (volume, file number and
// times, as HostStat gives them), a host name there and its DOS name.
struct ListedName {
  HostStat directory;
  std::string host_name;
  std::string dos_name;  // CP437
};

// The listed name of a host name of host_dir, as DosNameOfHostName found
// it, when that listing may stand for later uses; nullopt otherwise.
std::optional<ListedName> ListedNameOf(FileSystem& fs,
                                       const std::string& host_dir,
                                       const std::string& host_name);
// Takes a listed name as this process's own (the last few are kept).
void KeepListedName(const ListedName& name);
// Forgets the listed names (a host installed).
void ForgetListedNames();

// The environment variable that hands a listed name to a program started:
// VOLUME:INDEX:MODIFIED:CHANGED:N:DOS-NAME:M:HOST-NAME, the numbers in
// decimal (the times in nanoseconds, a sign allowed), N and M the lengths in
// bytes of the DOS name (as UTF-8) and of the host name.
inline constexpr char kListedNameVariable[] = "ROUTEPIK_LISTED";
std::string EncodeListedName(const ListedName& name);
std::optional<ListedName> DecodeListedName(std::string_view value);
// Reads the variable, removes it from the environment and keeps the name
// it holds, if any.
void TakeListedNameFromEnvironment();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_DOS_DIRECTORY_H_
