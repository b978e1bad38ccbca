#include "host/dos_directory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/cp437.h"
#include "host/directory_times.h"
#include "host/host_path.h"

namespace routepik {
namespace {

// Characters the name rules accept but a command line, a batch line or a
// pattern cannot carry as part of one name.
constexpr std::string_view kUncarried = " %*?\\/";

// 36^6: six base-36 digits.
constexpr uint32_t kHashValues = 2176782336u;

std::string JoinDir(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The folded CP437 form of a host name in *out (what it has of CP437 when
// it has bytes or characters beyond it); false then.
bool FoldedCp437(std::string_view host_name, std::string* out) {
  if (!IsAscii(host_name)) {
    bool lossless = true;
    *out = FoldDosName(Utf8ToCp437(host_name, &lossless));
    return lossless;
  }
  out->assign(host_name);
  for (char& c : *out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return true;
}

using CharSet = std::array<bool, 256>;

constexpr CharSet SetOf(std::string_view chars) {
  CharSet set{};
  for (char c : chars) set[static_cast<unsigned char>(c)] = true;
  return set;
}

constexpr CharSet kUncarriedSet = SetOf(kUncarried);
// What an old spelling may not hold: it stays one name of a pattern.
constexpr CharSet kNotInOldSpelling = SetOf("*?\\/");

bool HoldsAny(std::string_view text, const CharSet& set) {
  for (char c : text) {
    if (set[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

// Whether the folded form of a host name is its own DOS name.
bool KeepsItsName(std::string_view folded, bool lossless) {
  return lossless && IsDosNamePart(folded) && folded.back() != '.' &&
         !HoldsAny(folded, kUncarriedSet);
}

// Whether the folded form of a host name that has a short name is still
// its earlier DOS spelling: the name rules accept it as one name.
bool IsOldSpelling(std::string_view folded, bool lossless) {
  return lossless && IsDosNamePart(folded) &&
         !HoldsAny(folded, kNotInOldSpelling);
}

// The folded CP437 form of a host name that keeps its own name, or "".
std::string OwnDosName(const std::string& host_name) {
  std::string folded;
  const bool lossless = FoldedCp437(host_name, &folded);
  return KeepsItsName(folded, lossless) ? folded : std::string();
}

const CharSet& SpellableSet() {
  static const CharSet set = [] {
    CharSet s{};
    for (size_t c = 0; c < s.size(); ++c) {
      s[c] = IsSpellable(static_cast<unsigned char>(c));
    }
    return s;
  }();
  return set;
}

// Appends the spellable characters of a part of a host name, folded, up to
// `most` of them.
void AppendSpellable(std::string_view utf8, size_t most, std::string* out) {
  const CharSet& spellable = SpellableSet();
  const bool ascii = IsAscii(utf8);
  const std::string cp437 = ascii ? std::string() : Utf8ToCp437(utf8);
  size_t added = 0;
  for (char c : ascii ? utf8 : std::string_view(cp437)) {
    if (added == most) return;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (spellable[static_cast<unsigned char>(c)]) {
      *out += c;
      ++added;
    }
  }
}

// The hash value a host name's short name starts from: FNV-1a 32 of its
// bytes, modulo 36^6.
uint32_t HomeValue(std::string_view host_name) {
  uint32_t hash = 2166136261u;
  for (char c : host_name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash % kHashValues;
}

// A short name with six places for the hash digits: the first spellable
// character, "~", the places, then the extension. *frame is reused.
void ShortNameFrame(std::string_view host_name, std::string* frame) {
  // Leading and trailing dots mark no extension.
  std::string_view name = host_name;
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  const size_t dot = name.rfind('.');
  frame->clear();
  AppendSpellable(name.substr(0, dot), 1, frame);
  if (frame->empty()) frame->push_back('_');
  *frame += "~000000";
  if (dot != std::string_view::npos) {
    *frame += '.';
    AppendSpellable(name.substr(dot + 1), std::string::npos, frame);
    if (frame->back() == '.') frame->pop_back();
  }
}

void PutHashDigits(uint32_t value, std::string* frame) {
  constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t i = 8; i-- > 2; value /= 36) (*frame)[i] = kDigits[value % 36];
}

uint64_t NameHash(std::string_view name) {
  return std::hash<std::string_view>()(name);
}

constexpr uint64_t kTagBits = 0xFFFFFFFF00000000u;

}  // namespace

bool IsSpellable(unsigned char c) {
  if (c < 32 || c == '.' ||
      kUncarried.find(static_cast<char>(c)) != std::string_view::npos) {
    return false;
  }
  const char one[1] = {static_cast<char>(c)};
  return IsDosNamePart(std::string_view(one, 1));
}

DosView::Table::Table(size_t names) {
  size_t slots = 8;
  while (slots < 2 * names) slots *= 2;
  slots_.assign(slots, 0);
}

template <typename NameOf>
size_t DosView::Table::SlotOf(std::string_view name, uint64_t hash,
                              NameOf name_of) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint64_t held = slots_[slot];
    if (held == 0) return slot;
    // The tag spares most comparisons of the names themselves.
    if ((held & kTagBits) == (hash & kTagBits) &&
        name_of((held & ~kTagBits) - 1) == name) {
      return slot;
    }
  }
}

size_t DosView::Table::At(size_t slot) const {
  const uint64_t held = slots_[slot];
  return held == 0 ? npos : static_cast<size_t>((held & ~kTagBits) - 1);
}

void DosView::Table::Put(size_t slot, uint64_t hash, size_t index) {
  slots_[slot] = (hash & kTagBits) | (index + 1);
}

DosView::DosView(std::vector<std::string> host_names,
                 std::vector<std::string> stored_short_names)
    : host_names_(std::move(host_names)),
      stored_short_names_(std::move(stored_short_names)) {
  if (!stored_short_names_.empty()) {
    // A name that needs a short name and has none stored is no DOS name.
    std::vector<std::string> kept, kept_short;
    for (size_t i = 0; i < host_names_.size(); ++i) {
      if (i >= stored_short_names_.size()) break;
      if (stored_short_names_[i].empty() &&
          OwnDosName(host_names_[i]).empty()) {
        continue;
      }
      kept.push_back(std::move(host_names_[i]));
      kept_short.push_back(std::move(stored_short_names_[i]));
    }
    host_names_ = std::move(kept);
    stored_short_names_ = std::move(kept_short);
  }
  // Short names given in the order listed are those of the byte order
  // unless two of them meet, which is rare.
  if (!Build(false)) Build(true);
}

bool DosView::Build(bool in_byte_order) {
  const size_t n = host_names_.size();
  text_.clear();
  dos_start_.assign(n, 0);
  dos_size_.assign(n, 0);
  olds_.clear();
  dos_table_ = Table(n);
  const auto dos_name_of = [this](size_t i) { return DosName(i); };
  // Names that keep their own come first, so that a short name never takes
  // one; among case twins the first in byte order keeps it.
  std::vector<uint32_t> pending;
  std::string folded;
  for (size_t i = 0; i < n; ++i) {
    const bool lossless = FoldedCp437(host_names_[i], &folded);
    if (!KeepsItsName(folded, lossless)) {
      pending.push_back(static_cast<uint32_t>(i));
      continue;
    }
    const uint64_t hash = NameHash(folded);
    const size_t slot = dos_table_.SlotOf(folded, hash, dos_name_of);
    const size_t twin = dos_table_.At(slot);
    if (twin == npos) {
      dos_start_[i] = Keep(folded);
    } else if (host_names_[i] < host_names_[twin]) {
      pending.push_back(static_cast<uint32_t>(twin));
      dos_start_[i] = dos_start_[twin];
    } else {
      pending.push_back(static_cast<uint32_t>(i));
      continue;
    }
    dos_size_[i] = static_cast<uint16_t>(folded.size());
    dos_table_.Put(slot, hash, i);
  }
  if (in_byte_order) {
    std::sort(pending.begin(), pending.end(), [this](uint32_t a, uint32_t b) {
      return host_names_[a] < host_names_[b];
    });
  }
  old_table_ = Table(pending.size());
  const auto old_name_of = [this](size_t k) { return OldName(k); };
  std::string name;
  for (const uint32_t i : pending) {
    const std::string& host_name = host_names_[i];
    if (!stored_short_names_.empty() && !stored_short_names_[i].empty()) {
      // The volume's own short name, unique in its directory.
      bool lossless = false;
      name.clear();
      lossless = FoldedCp437(stored_short_names_[i], &name);
      const uint64_t hash = NameHash(name);
      const size_t slot = dos_table_.SlotOf(name, hash, dos_name_of);
      if (lossless && !name.empty() && dos_table_.At(slot) == npos) {
        dos_start_[i] = Keep(name);
        dos_size_[i] = static_cast<uint16_t>(name.size());
        dos_table_.Put(slot, hash, i);
      }
    } else {
      ShortNameFrame(host_name, &name);
      for (uint32_t value = HomeValue(host_name);;
           value = (value + 1) % kHashValues) {
        PutHashDigits(value, &name);
        const uint64_t hash = NameHash(name);
        const size_t slot = dos_table_.SlotOf(name, hash, dos_name_of);
        if (dos_table_.At(slot) == npos) {
          dos_start_[i] = Keep(name);
          dos_size_[i] = static_cast<uint16_t>(name.size());
          dos_table_.Put(slot, hash, i);
          break;
        }
        if (!in_byte_order) return false;
      }
    }
    // An old spelling that a name keeping its own has is that name's; of
    // the others, the first in byte order resolves.
    const bool lossless = FoldedCp437(host_name, &folded);
    if (!IsOldSpelling(folded, lossless) || DosEntryOf(folded) != npos) {
      continue;
    }
    const uint64_t hash = NameHash(folded);
    const size_t slot = old_table_.SlotOf(folded, hash, old_name_of);
    const size_t k = old_table_.At(slot);
    if (k == npos) {
      olds_.push_back({i, Keep(folded), static_cast<uint16_t>(folded.size())});
      old_table_.Put(slot, hash, olds_.size() - 1);
    } else if (host_name < host_names_[olds_[k].entry]) {
      olds_[k].entry = i;
    }
  }
  return true;
}

size_t DosView::DosEntryOf(std::string_view dos_name) const {
  return dos_table_.At(dos_table_.SlotOf(
      dos_name, NameHash(dos_name), [this](size_t i) { return DosName(i); }));
}

size_t DosView::OldOf(std::string_view old_name) const {
  return old_table_.At(old_table_.SlotOf(
      old_name, NameHash(old_name), [this](size_t k) { return OldName(k); }));
}

uint32_t DosView::Keep(std::string_view name) {
  const auto start = static_cast<uint32_t>(text_.size());
  text_ += name;
  return start;
}

std::string_view DosView::DosName(size_t i) const {
  return std::string_view(text_).substr(dos_start_[i], dos_size_[i]);
}

std::string_view DosView::OldName(size_t k) const {
  return std::string_view(text_).substr(olds_[k].start, olds_[k].size);
}

bool DosView::Hidden(size_t i) const {
  return !host_names_[i].empty() && host_names_[i][0] == '.';
}

DosEntry DosView::Entry(size_t i) const {
  DosEntry entry;
  entry.host_name = host_names_[i];
  entry.dos_name = DosName(i);
  std::string folded;
  const bool lossless = FoldedCp437(host_names_[i], &folded);
  if (IsOldSpelling(folded, lossless)) {
    const size_t k = OldOf(folded);
    if (k != npos && olds_[k].entry == i) entry.old_dos_name = folded;
  }
  entry.hidden = Hidden(i);
  return entry;
}

std::vector<uint32_t> DosView::InByteOrder() const {
  std::vector<uint32_t> order(size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    return host_names_[a] < host_names_[b];
  });
  return order;
}

size_t DosView::Find(std::string_view dos_part) const {
  const size_t i = DosEntryOf(dos_part);
  if (i != npos) return i;
  const size_t k = OldOf(dos_part);
  return k == npos ? npos : olds_[k].entry;
}

size_t DosView::FindHostName(std::string_view host_name) const {
  // A name that keeps its own is found by it; a short name is at its home
  // value or after it, before the first value no name has.
  std::string name;
  const bool lossless = FoldedCp437(host_name, &name);
  if (KeepsItsName(name, lossless)) {
    const size_t i = DosEntryOf(name);
    if (i != npos && host_names_[i] == host_name) return i;
  }
  // The volume's short names follow no rule of ours: such a name is
  // looked for among the names.
  if (!stored_short_names_.empty()) {
    for (size_t i = 0; i < host_names_.size(); ++i) {
      if (host_names_[i] == host_name && dos_size_[i] > 0) return i;
    }
    return npos;
  }
  ShortNameFrame(host_name, &name);
  for (uint32_t value = HomeValue(host_name);;
       value = (value + 1) % kHashValues) {
    PutHashDigits(value, &name);
    const size_t i = DosEntryOf(name);
    if (i == npos || host_names_[i] == host_name) return i;
  }
}

std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names) {
  const DosView view(std::move(host_names));
  std::vector<DosEntry> entries;
  entries.reserve(view.size());
  for (const uint32_t i : view.InByteOrder()) entries.push_back(view.Entry(i));
  return entries;
}

namespace {

struct KeptView {
  std::shared_ptr<const DosView> view;
  // The directory's state when it was listed (SameDirectoryState), which
  // also tells which directory it is, to be forgotten by whatever path it
  // was changed through.
  HostStat status;
};

struct KeptViews {
  const FileSystem* fs = nullptr;  // the file system they were listed from
  std::unordered_map<std::string, KeptView> by_dir;
};

KeptViews& Kept() {
  static KeptViews kept;
  return kept;
}

}  // namespace

std::shared_ptr<const DosView> DosViewOf(FileSystem& fs,
                                         const std::string& host_dir,
                                         int* error) {
  KeptViews& kept = Kept();
  if (kept.fs != &fs) {
    kept.by_dir.clear();
    kept.fs = &fs;
  }
  *error = 0;
  // The one status call of this use: a kept view stands only for the
  // directory as it was listed, whoever changed it since.
  HostStat status;
  const bool known = fs.Stat(host_dir, &status) == 0 && status.directory;
  const auto found = kept.by_dir.find(host_dir);
  if (found != kept.by_dir.end()) {
    if (known && SameDirectoryState(found->second.status, status)) {
      return found->second.view;
    }
    kept.by_dir.erase(found);
  }
  std::vector<std::string> names;
  const int rc = fs.ListDirectory(host_dir, &names);
  if (rc < 0) {
    *error = rc;
    return nullptr;
  }
  std::vector<std::string> stored;
  if (fs.StoresShortNames()) {
    stored.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      if (!OwnDosName(names[i]).empty()) continue;
      if (fs.ShortName(host_dir, names[i], &stored[i]) < 0) stored[i].clear();
    }
  }
  auto view =
      std::make_shared<const DosView>(std::move(names), std::move(stored));
  // Where the directory's times cannot tell a later change, the view
  // serves this use alone.
  if (known && MayKeepListing(fs, host_dir, status)) {
    kept.by_dir.emplace(host_dir, KeptView{view, status});
  }
  return view;
}

void ForgetDosViews() { Kept().by_dir.clear(); }

void ForgetDosViewsOfRelativePaths() {
  auto& by_dir = Kept().by_dir;
  for (auto it = by_dir.begin(); it != by_dir.end();) {
    if (IsAbsoluteHostPath(it->first)) {
      ++it;
    } else {
      it = by_dir.erase(it);
    }
  }
}

void ForgetDosViewsOfDirectory(uint64_t volume, uint64_t file_index) {
  auto& by_dir = Kept().by_dir;
  for (auto it = by_dir.begin(); it != by_dir.end();) {
    const HostStat& st = it->second.status;
    if (st.volume == volume && st.file_index == file_index) {
      it = by_dir.erase(it);
    } else {
      ++it;
    }
  }
}

int ListDosDirectory(FileSystem& fs, const std::string& host_dir,
                     std::vector<DosEntry>* entries) {
  entries->clear();
  int rc = 0;
  const std::shared_ptr<const DosView> view = DosViewOf(fs, host_dir, &rc);
  if (view == nullptr) return rc;
  entries->reserve(view->size());
  for (const uint32_t i : view->InByteOrder()) {
    entries->push_back(view->Entry(i));
  }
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
  // Where the volume stores short names, a short name opens its file too:
  // only the view tells the file's own name from the volume's alias.
  const bool owns = OwnDosName(exact) == dos_part && !fs.StoresShortNames();
  if (owns && fs.Stat(JoinDir(host_dir, exact), &st) == 0 && st.exists) {
    return exact;
  }
  int rc = 0;
  const std::shared_ptr<const DosView> view = DosViewOf(fs, host_dir, &rc);
  if (view == nullptr) {
    if (fs.Stat(JoinDir(host_dir, exact), &st) == 0 && st.exists) return exact;
    return std::nullopt;
  }
  const size_t i = view->Find(dos_part);
  if (i != DosView::npos) return view->HostName(i);
  // A file the listing leaves out (the hidden attribute) is still reached
  // by its own name; a volume's alias of a listed file was found above.
  if (OwnDosName(exact) == dos_part &&
      fs.Stat(JoinDir(host_dir, exact), &st) == 0 && st.exists) {
    return exact;
  }
  return std::nullopt;
}

std::optional<std::string> DosNameOfHostName(FileSystem& fs,
                                             const std::string& host_dir,
                                             const std::string& host_name) {
  const std::string own = OwnDosName(host_name);
  if (!own.empty() && Cp437ToUtf8(own) == host_name) return own;
  int rc = 0;
  if (const std::shared_ptr<const DosView> view =
          DosViewOf(fs, host_dir, &rc)) {
    const size_t i = view->FindHostName(host_name);
    if (i != DosView::npos) return std::string(view->DosName(i));
  }
  if (!own.empty()) return own;
  return std::nullopt;
}

}  // namespace routepik
