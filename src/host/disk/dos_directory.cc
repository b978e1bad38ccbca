#include "host/dos_directory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "base/cp437.h"

namespace routepik {
namespace {

// Characters the name rules accept but a command line, a batch line or a
// pattern cannot carry as part of one name.
constexpr std::string_view kUncarried = " %*?\\/";

std::string JoinDir(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The folded CP437 form of a host name that keeps its own name, or "".
std::string OwnDosName(const std::string& host_name) {
  bool lossless = true;
  std::string dos = FoldDosName(Utf8ToCp437(host_name, &lossless));
  if (!lossless || !IsDosNamePart(dos) || dos.back() == '.') return "";
  if (dos.find_first_of(kUncarried) != std::string::npos) return "";
  return dos;
}

// The earlier DOS spelling of a host name that has a short name: its folded
// form, when the name rules accept it as one name.
std::string OldDosName(const std::string& host_name) {
  bool lossless = true;
  std::string dos = FoldDosName(Utf8ToCp437(host_name, &lossless));
  if (!lossless || !IsDosNamePart(dos)) return "";
  if (dos.find_first_of("*?\\/") != std::string::npos) return "";
  return dos;
}

std::string Spellable(std::string_view text, size_t most) {
  std::string out;
  for (char c : FoldDosName(text)) {
    if (out.size() == most) break;
    if (IsSpellable(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// Four hexadecimal digits for a name with nothing spellable before its
// extension ("日本.txt"): FNV-1a over the host name's bytes, folded to 16
// bits.
std::string ChecksumBasis(const std::string& host_name) {
  uint32_t hash = 2166136261u;
  for (char c : host_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X",
                static_cast<unsigned>((hash >> 16) ^ (hash & 0xFFFF)));
  return digits;
}

std::string ShortName(const std::string& host_name,
                      const std::set<std::string>& taken) {
  // Leading and trailing dots mark no extension.
  std::string_view name = host_name;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  const size_t dot = name.rfind('.');
  std::string basis = Spellable(Utf8ToCp437(name.substr(0, dot)), 6);
  const std::string extension =
      dot == std::string::npos ? ""
                               : Spellable(Utf8ToCp437(name.substr(dot + 1)), 3);
  if (basis.empty()) basis = ChecksumBasis(host_name);
  for (unsigned number = 1;; ++number) {
    const std::string tail = "~" + std::to_string(number);
    std::string candidate = basis.substr(0, 8 - std::min<size_t>(tail.size(), 7)) + tail;
    if (!extension.empty()) candidate += "." + extension;
    if (taken.count(candidate) == 0) return candidate;
  }
}

}  // namespace

bool IsSpellable(unsigned char c) {
  if (c < 32 || c == '.' || kUncarried.find(static_cast<char>(c)) !=
                                std::string_view::npos) {
    return false;
  }
  const char one[1] = {static_cast<char>(c)};
  return IsDosNamePart(std::string_view(one, 1));
}

std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names) {
  std::sort(host_names.begin(), host_names.end());
  std::vector<DosEntry> entries(host_names.size());
  std::set<std::string> taken;
  // Names that keep their own come first: a short name never takes one.
  for (size_t i = 0; i < host_names.size(); ++i) {
    entries[i].host_name = host_names[i];
    entries[i].hidden = !host_names[i].empty() && host_names[i][0] == '.';
    std::string own = OwnDosName(host_names[i]);
    if (!own.empty() && taken.insert(own).second) entries[i].dos_name = own;
  }
  const std::set<std::string> own_names = taken;
  for (DosEntry& entry : entries) {
    if (!entry.dos_name.empty()) continue;
    entry.dos_name = ShortName(entry.host_name, taken);
    taken.insert(entry.dos_name);
    std::string old = OldDosName(entry.host_name);
    if (!old.empty() && own_names.count(old) == 0) entry.old_dos_name = old;
  }
  return entries;
}

int ListDosDirectory(FileSystem& fs, const std::string& host_dir,
                     std::vector<DosEntry>* entries) {
  std::vector<std::string> names;
  const int rc = fs.ListDirectory(host_dir, &names);
  if (rc < 0) {
    entries->clear();
    return rc;
  }
  *entries = DosEntriesOf(std::move(names));
  return 0;
}

const DosEntry* FindDosEntry(const std::vector<DosEntry>& entries,
                             std::string_view dos_part) {
  for (const DosEntry& entry : entries) {
    if (entry.dos_name == dos_part) return &entry;
  }
  for (const DosEntry& entry : entries) {
    if (!entry.old_dos_name.empty() && entry.old_dos_name == dos_part) {
      return &entry;
    }
  }
  return nullptr;
}

std::optional<std::string> HostNameOfDosPart(FileSystem& fs,
                                             const std::string& host_dir,
                                             std::string_view dos_part) {
  const std::string exact = Cp437ToUtf8(dos_part);
  HostStat st;
  // An upper-case name that keeps its own name is the first of the names
  // that fold to it, so it owns that DOS name.
  const bool owns = OwnDosName(exact) == dos_part;
  if (owns && fs.Stat(JoinDir(host_dir, exact), &st) == 0 && st.exists) {
    return exact;
  }
  std::vector<DosEntry> entries;
  if (ListDosDirectory(fs, host_dir, &entries) < 0) {
    if (fs.Stat(JoinDir(host_dir, exact), &st) == 0 && st.exists) return exact;
    return std::nullopt;
  }
  if (const DosEntry* entry = FindDosEntry(entries, dos_part)) {
    return entry->host_name;
  }
  return std::nullopt;
}

std::optional<std::string> DosNameOfHostName(FileSystem& fs,
                                             const std::string& host_dir,
                                             const std::string& host_name) {
  const std::string own = OwnDosName(host_name);
  if (!own.empty() && Cp437ToUtf8(own) == host_name) return own;
  std::vector<DosEntry> entries;
  if (ListDosDirectory(fs, host_dir, &entries) == 0) {
    for (const DosEntry& entry : entries) {
      if (entry.host_name == host_name) return entry.dos_name;
    }
  }
  if (!own.empty()) return own;
  return std::nullopt;
}

}  // namespace routepik
