#include "host/dos_directory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/colon_fields.h"
#include "base/cp437.h"
#include "base/host_error.h"
#include "host/directory_times.h"
#include "host/environment.h"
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
char FoldedChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Calls take(code) for the CP437 code of each character of utf8, in
// place and without a copy, as Utf8ToCp437 converts it; false when a
// character or a byte had none and was left out.
template <typename Take>
bool ForEachCp437Code(std::string_view utf8, Take take) {
  bool lossless = true;
  for (size_t at = 0; at < utf8.size();) {
    char32_t ch;
    const unsigned lead = static_cast<unsigned char>(utf8[at]);
    const unsigned next =
        at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0u;
    // ASCII and two-byte characters (most letters beyond ASCII) here, the
    // rest, and whatever is malformed, by DecodeUtf8.
    if (lead < 0x80) {
      ch = lead;
      ++at;
    } else if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0u) == 0x80) {
      ch = static_cast<char32_t>(((lead & 0x1Fu) << 6) | (next & 0x3Fu));
      at += 2;
    } else if (!DecodeUtf8(utf8, &at, &ch)) {
      lossless = false;
      continue;
    }
    const int code = ch < 0x80 ? static_cast<int>(ch) : Cp437CodeOf(ch);
    if (code < 0) {
      lossless = false;
      continue;
    }
    if (!take(static_cast<char>(code))) break;
  }
  return lossless;
}

bool FoldedCp437(std::string_view host_name, std::string* out) {
  out->clear();
  if (!IsAscii(host_name)) {
    return ForEachCp437Code(host_name, [out](char c) {
      out->push_back(FoldedChar(c));
      return true;
    });
  }
  out->assign(host_name);
  for (char& c : *out) c = FoldedChar(c);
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
std::string OwnDosName(std::string_view host_name) {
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
  size_t added = 0;
  const auto take = [&](char c) {
    if (added == most) return false;
    c = FoldedChar(c);
    if (spellable[static_cast<unsigned char>(c)]) {
      *out += c;
      ++added;
    }
    return true;
  };
  if (IsAscii(utf8)) {
    for (const char c : utf8) {
      if (!take(c)) return;
    }
    return;
  }
  ForEachCp437Code(utf8, take);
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

// What an entry's DOS name is, where it is no short name's hash value
// (which stay below 36^6).
constexpr uint32_t kOwn = 0xFFFFFFFFu;     // its own name, folded
constexpr uint32_t kStored = 0xFFFFFFFEu;  // the volume's short name
constexpr uint32_t kNone = 0xFFFFFFFDu;    // none (yet)

uint8_t TagOfHash(uint64_t hash) { return static_cast<uint8_t>(hash >> 56); }

// Where the six hash digits stand in a short name's frame.
constexpr size_t kDigitsAt = 2;
constexpr size_t kDigits = 6;

// The hash value of the digits of a short name of this frame (first
// character, "~", six digits, the rest as in the frame); nullopt when the
// name is none of that frame.
std::optional<uint32_t> ValueInFrame(std::string_view name,
                                     std::string_view frame) {
  if (name.size() != frame.size() ||
      name.substr(0, kDigitsAt) != frame.substr(0, kDigitsAt) ||
      name.substr(kDigitsAt + kDigits) != frame.substr(kDigitsAt + kDigits)) {
    return std::nullopt;
  }
  uint32_t value = 0;
  for (size_t i = kDigitsAt; i < kDigitsAt + kDigits; ++i) {
    const char c = name[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'Z') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 36 + digit;
  }
  return value;
}

// The hash value a short name from `home` takes where the values of
// `fixed` are taken and names starting from each of `homes` have taken
// theirs first. Linear probing fills the same values whatever the order
// the names come in, so they are placed in the order of their homes.
uint32_t FreeValueAfter(std::vector<uint32_t> homes,
                        std::vector<uint32_t> fixed, uint32_t home) {
  std::sort(fixed.begin(), fixed.end());
  std::sort(homes.begin(), homes.end());
  const auto is_fixed = [&fixed](uint64_t v) {
    return std::binary_search(fixed.begin(), fixed.end(), v);
  };
  // homes[0, placed) becomes the values taken, in ascending order; those
  // that run past the last value wrap round to 0 afterwards.
  size_t placed = 0;
  size_t wrapped = 0;
  uint64_t next = 0;
  for (const uint32_t h : homes) {
    uint64_t v = std::max<uint64_t>(h, next);
    while (v < kHashValues && is_fixed(v)) ++v;
    if (v >= kHashValues) {
      ++wrapped;
      next = kHashValues;
      continue;
    }
    homes[placed++] = static_cast<uint32_t>(v);
    next = v + 1;
  }
  homes.resize(placed);
  const auto is_taken = [&](uint32_t v) {
    return is_fixed(v) || std::binary_search(homes.begin(), homes.end(), v);
  };
  for (; wrapped > 0; --wrapped) {
    uint32_t v = 0;
    while (is_taken(v)) ++v;
    homes.insert(std::lower_bound(homes.begin(), homes.end(), v), v);
  }
  uint32_t v = home;
  while (is_taken(v)) v = (v + 1) % kHashValues;
  return v;
}

}  // namespace

bool IsSpellable(unsigned char c) {
  if (c < 32 || c == '.' ||
      kUncarried.find(static_cast<char>(c)) != std::string_view::npos) {
    return false;
  }
  const char one[1] = {static_cast<char>(c)};
  return IsDosNamePart(std::string_view(one, 1));
}

HostNameList::HostNameList(const std::vector<std::string>& names) {
  size_t bytes = 0;
  for (const std::string& name : names) bytes += name.size() + 2;
  Reserve(names.size(), bytes);
  for (const std::string& name : names) Add(name);
}

void HostNameList::Reserve(size_t names, size_t bytes) {
  starts_.reserve(names);
  text_.reserve(bytes);
}

bool HostNameList::Add(std::string_view name) {
  if (name.size() > 0xFFFF ||
      text_.size() + name.size() + 2 > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  starts_.push_back(static_cast<uint32_t>(text_.size()));
  text_.push_back(static_cast<char>(name.size() & 0xFF));
  text_.push_back(static_cast<char>(name.size() >> 8));
  text_.append(name);
  return true;
}

std::string_view HostNameList::operator[](size_t i) const {
  const size_t at = starts_[i];
  const size_t size =
      static_cast<unsigned char>(text_[at]) |
      static_cast<size_t>(static_cast<unsigned char>(text_[at + 1])) << 8;
  return std::string_view(text_).substr(at + 2, size);
}

DosView::Table::Table(size_t names) {
  size_t slots = 8;
  while (slots < 2 * names) slots *= 2;
  slots_.assign(slots, 0);
}

template <typename TagOf, typename NameOf>
size_t DosView::Table::SlotOf(std::string_view name, uint64_t hash,
                              TagOf tag_of, NameOf name_of) const {
  const size_t mask = slots_.size() - 1;
  const uint8_t tag = TagOfHash(hash);
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) return slot;
    if (tag_of(held - 1) == tag && name_of(held - 1) == name) return slot;
  }
}

size_t DosView::Table::At(size_t slot) const {
  const uint32_t held = slots_[slot];
  return held == 0 ? npos : static_cast<size_t>(held - 1);
}

void DosView::Table::Put(size_t slot, size_t index) {
  slots_[slot] = static_cast<uint32_t>(index + 1);
}

DosView::DosView(HostNameList host_names,
                 std::vector<std::string> stored_short_names)
    : names_(std::move(host_names)),
      stored_short_names_(std::move(stored_short_names)) {
  if (!stored_short_names_.empty()) {
    // A name that needs a short name and has none stored is no DOS name.
    HostNameList kept;
    std::vector<std::string> kept_short;
    for (size_t i = 0; i < names_.size(); ++i) {
      if (i >= stored_short_names_.size()) break;
      if (stored_short_names_[i].empty() && OwnDosName(names_[i]).empty()) {
        continue;
      }
      kept.Add(names_[i]);
      kept_short.push_back(std::move(stored_short_names_[i]));
    }
    names_ = std::move(kept);
    stored_short_names_ = std::move(kept_short);
  }
  // Short names given in the order listed are those of the byte order
  // unless two of them meet, which is rare.
  if (!Build(false)) Build(true);
}

bool DosView::Build(bool in_byte_order) {
  const size_t n = names_.size();
  values_.assign(n, kNone);
  tags_.assign(n, 0);
  olds_.clear();
  old_tags_.clear();
  dos_table_ = Table(n);
  const auto tag_of = [this](size_t i) { return tags_[i]; };
  const auto dos_name_of = [this](size_t i) { return DosName(i); };
  // Names that keep their own come first, so that a short name never takes
  // one; among case twins the first in byte order keeps it.
  std::vector<uint32_t> pending;
  std::string folded;
  for (size_t i = 0; i < n; ++i) {
    const bool lossless = FoldedCp437(names_[i], &folded);
    if (!KeepsItsName(folded, lossless)) {
      pending.push_back(static_cast<uint32_t>(i));
      continue;
    }
    const uint64_t hash = NameHash(folded);
    const size_t slot = dos_table_.SlotOf(folded, hash, tag_of, dos_name_of);
    const size_t twin = dos_table_.At(slot);
    if (twin != npos) {
      if (names_[i] > names_[twin]) {
        pending.push_back(static_cast<uint32_t>(i));
        continue;
      }
      pending.push_back(static_cast<uint32_t>(twin));
      values_[twin] = kNone;
    }
    values_[i] = kOwn;
    tags_[i] = TagOfHash(hash);
    dos_table_.Put(slot, i);
  }
  if (in_byte_order) {
    std::sort(pending.begin(), pending.end(),
              [this](uint32_t a, uint32_t b) { return names_[a] < names_[b]; });
  }
  old_table_ = Table(pending.size());
  const auto old_tag_of = [this](size_t k) { return old_tags_[k]; };
  const auto old_name_of = [this](size_t k) { return OldName(k); };
  std::string name;
  for (const uint32_t i : pending) {
    const std::string_view host_name = names_[i];
    if (!stored_short_names_.empty() && !stored_short_names_[i].empty()) {
      // The volume's own short name, unique in its directory.
      name.clear();
      const bool lossless = FoldedCp437(stored_short_names_[i], &name);
      const uint64_t hash = NameHash(name);
      const size_t slot = dos_table_.SlotOf(name, hash, tag_of, dos_name_of);
      if (lossless && !name.empty() && dos_table_.At(slot) == npos) {
        values_[i] = kStored;
        tags_[i] = TagOfHash(hash);
        dos_table_.Put(slot, i);
      }
    } else {
      ShortNameFrame(host_name, &name);
      for (uint32_t value = HomeValue(host_name);;
           value = (value + 1) % kHashValues) {
        PutHashDigits(value, &name);
        const uint64_t hash = NameHash(name);
        const size_t slot = dos_table_.SlotOf(name, hash, tag_of, dos_name_of);
        if (dos_table_.At(slot) == npos) {
          values_[i] = value;
          tags_[i] = TagOfHash(hash);
          dos_table_.Put(slot, i);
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
    const size_t slot =
        old_table_.SlotOf(folded, hash, old_tag_of, old_name_of);
    const size_t k = old_table_.At(slot);
    if (k == npos) {
      olds_.push_back(i);
      old_tags_.push_back(TagOfHash(hash));
      old_table_.Put(slot, olds_.size() - 1);
    } else if (host_name < names_[olds_[k]]) {
      olds_[k] = i;
    }
  }
  return true;
}

size_t DosView::DosEntryOf(std::string_view dos_name) const {
  return dos_table_.At(dos_table_.SlotOf(
      dos_name, NameHash(dos_name), [this](size_t i) { return tags_[i]; },
      [this](size_t i) { return DosName(i); }));
}

size_t DosView::OldOf(std::string_view old_name) const {
  return old_table_.At(old_table_.SlotOf(
      old_name, NameHash(old_name), [this](size_t k) { return old_tags_[k]; },
      [this](size_t k) { return OldName(k); }));
}

std::string DosView::DosName(size_t i) const {
  std::string name;
  const uint32_t value = values_[i];
  if (value == kNone) return name;
  if (value == kOwn) {
    FoldedCp437(names_[i], &name);
  } else if (value == kStored) {
    FoldedCp437(stored_short_names_[i], &name);
  } else {
    ShortNameFrame(names_[i], &name);
    PutHashDigits(value, &name);
  }
  return name;
}

std::string DosView::OldName(size_t k) const {
  std::string folded;
  FoldedCp437(names_[olds_[k]], &folded);
  return folded;
}

bool DosView::Hidden(size_t i) const { return IsHiddenHostName(names_[i]); }

DosEntry DosView::Entry(size_t i) const {
  DosEntry entry;
  entry.host_name = names_[i];
  entry.dos_name = DosName(i);
  std::string folded;
  const bool lossless = FoldedCp437(names_[i], &folded);
  if (IsOldSpelling(folded, lossless)) {
    const size_t k = OldOf(folded);
    if (k != npos && olds_[k] == i) entry.old_dos_name = folded;
  }
  entry.hidden = Hidden(i);
  return entry;
}

std::vector<uint32_t> DosView::InByteOrder() const {
  std::vector<uint32_t> order(size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(),
            [this](uint32_t a, uint32_t b) { return names_[a] < names_[b]; });
  return order;
}

size_t DosView::Find(std::string_view dos_part) const {
  const size_t i = DosEntryOf(dos_part);
  if (i != npos) return i;
  const size_t k = OldOf(dos_part);
  return k == npos ? npos : olds_[k];
}

size_t DosView::FindHostName(std::string_view host_name) const {
  // A name that keeps its own is found by it; a short name is at its home
  // value or after it, before the first value no name has.
  std::string name;
  const bool lossless = FoldedCp437(host_name, &name);
  if (KeepsItsName(name, lossless)) {
    const size_t i = DosEntryOf(name);
    if (i != npos && names_[i] == host_name) return i;
  }
  // The volume's short names follow no rule of ours: such a name is
  // looked for among the names.
  if (!stored_short_names_.empty()) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == host_name && values_[i] != kNone) return i;
    }
    return npos;
  }
  ShortNameFrame(host_name, &name);
  for (uint32_t value = HomeValue(host_name);;
       value = (value + 1) % kHashValues) {
    PutHashDigits(value, &name);
    const size_t i = DosEntryOf(name);
    if (i == npos || names_[i] == host_name) return i;
  }
}

std::vector<DosEntry> DosEntriesOf(std::vector<std::string> host_names) {
  const DosView view(host_names);
  std::vector<DosEntry> entries;
  entries.reserve(view.size());
  for (const uint32_t i : view.InByteOrder()) entries.push_back(view.Entry(i));
  return entries;
}

// What one pass keeps for one host name (H). A name that keeps its own
// form keeps its name unless an earlier name in byte order folds as it
// does. A name that needs a short name meets only names of its frame (the
// same first character and extension): the values the names that keep
// their own take there, and the homes of the earlier names that need one.
// Of the earlier names of its frame that keep their own form, those whose
// folded form an earlier one has need short names too: their folded
// forms' hashes are kept, and where two meet, a second pass tells the
// twins apart by the forms themselves.
struct OneDosName::State {
  // The passes over the names: the first; the second, for only the
  // keepers whose hashes met (kTwins), or for everything (kAll) where H
  // turned out to need a short name after a first pass that kept nothing
  // for one.
  enum class Pass { kFirst, kTwins, kAll };

  std::string host;
  bool found = false;
  bool host_ascii = false;
  std::string folded;  // H's folded form
  bool keeps = false;  // H keeps its own form and name
  bool twin_before = false;
  // H's short name.
  std::string frame;  // with its six places
  uint32_t home = 0;
  std::vector<uint32_t> homes;
  std::vector<uint32_t> fixed;
  // The hashes of the folded forms of the earlier names of the frame that
  // keep their own form.
  std::vector<uint64_t> keepers;
  bool second_pass = false;
  Pass second = Pass::kTwins;
  std::unordered_set<uint64_t> met;
  struct Twin {
    std::string folded;
    std::string name;
    uint32_t home;
  };
  std::vector<Twin> twins;
  std::string scratch;
  std::string scratch_frame;

  // Whether an ASCII name folds as H does (H ASCII and keeping its form).
  bool FoldsAsHost(std::string_view name) const {
    if (name.size() != host.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != folded[i]) return false;
    }
    return true;
  }

  // What a name (not H) bears on H's short name.
  void TakeForShortName(std::string_view name, Pass pass) {
    // A later name bears on H only when it keeps a name of H's frame as
    // its own, which holds a "~".
    if (name > host && name.find('~') == std::string_view::npos) return;
    // A blank, "%" and the like (ASCII, never part of another character)
    // keep a name from being its own: no need to fold it then.
    bool name_keeps = false;
    if (!HoldsAny(name, kUncarriedSet)) {
      const bool lossless = FoldedCp437(name, &scratch);
      name_keeps = KeepsItsName(scratch, lossless);
    }
    if (name_keeps && pass != Pass::kTwins) {
      if (const auto value = ValueInFrame(scratch, frame)) {
        fixed.push_back(*value);
      }
    }
    if (name > host || (!name_keeps && pass == Pass::kTwins)) return;
    ShortNameFrame(name, &scratch_frame);
    if (scratch_frame != frame) return;
    if (!name_keeps) {
      homes.push_back(HomeValue(name));
    } else if (pass == Pass::kFirst) {
      keepers.push_back(NameHash(scratch));
    } else if (pass == Pass::kAll || met.count(NameHash(scratch)) != 0) {
      twins.push_back({scratch, std::string(name), HomeValue(name)});
    }
  }
};

OneDosName::OneDosName(std::string_view host_name)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.host.assign(host_name);
  s.host_ascii = IsAscii(host_name);
  const bool lossless = FoldedCp437(host_name, &s.folded);
  s.keeps = KeepsItsName(s.folded, lossless);
  ShortNameFrame(host_name, &s.frame);
  s.home = HomeValue(host_name);
}

OneDosName::~OneDosName() = default;

void OneDosName::Take(std::string_view name) {
  State& s = *state_;
  if (name == s.host) {
    s.found = true;
    return;
  }
  if (!s.keeps) {
    s.TakeForShortName(name, State::Pass::kFirst);
    return;
  }
  if (s.twin_before || name > s.host) return;
  // Only a name of H's length folds as an ASCII H does; a name beyond
  // ASCII never does: its other characters stay beyond ASCII or are lost.
  if (s.host_ascii) {
    s.twin_before =
        name.size() == s.host.size() && IsAscii(name) && s.FoldsAsHost(name);
    return;
  }
  const bool lossless = FoldedCp437(name, &s.scratch);
  s.twin_before = lossless && s.scratch == s.folded;
}

bool OneDosName::NeedsSecondPass() {
  State& s = *state_;
  if (!s.found || s.second_pass) return false;
  if (s.keeps) {
    if (!s.twin_before) return false;
    // H needs a short name after all: everything that bears on it.
    s.keeps = false;
    s.second_pass = true;
    s.second = State::Pass::kAll;
    return true;
  }
  std::vector<uint64_t> hashes = std::move(s.keepers);
  std::sort(hashes.begin(), hashes.end());
  for (size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i] == hashes[i - 1]) s.met.insert(hashes[i]);
  }
  if (s.met.empty()) return false;
  s.second_pass = true;
  s.second = State::Pass::kTwins;
  return true;
}

void OneDosName::Settle(std::string_view name) {
  State& s = *state_;
  if (name != s.host) s.TakeForShortName(name, s.second);
}

std::optional<std::string> OneDosName::DosName() {
  State& s = *state_;
  if (!s.found) return std::nullopt;
  if (s.keeps) return s.folded;
  std::vector<uint32_t> homes = std::move(s.homes);
  // Of each group of twins, all but the first in byte order need short
  // names; the keepers whose hashes met no other's keep their own.
  std::sort(s.twins.begin(), s.twins.end(),
            [](const State::Twin& a, const State::Twin& b) {
              return a.folded != b.folded ? a.folded < b.folded
                                          : a.name < b.name;
            });
  for (size_t i = 1; i < s.twins.size(); ++i) {
    if (s.twins[i].folded == s.twins[i - 1].folded) {
      homes.push_back(s.twins[i].home);
    }
  }
  std::string name = s.frame;
  PutHashDigits(FreeValueAfter(std::move(homes), std::move(s.fixed), s.home),
                &name);
  return name;
}

namespace {

struct KeptView {
  std::shared_ptr<const DosView> view;
  // The directory's state when it was listed (SameDirectoryState), which
  // also tells which directory it is, to be forgotten by whatever path it
  // was changed through.
  HostStat status;
};

// A directory of more names than this answers a host name's DOS name
// alone (OneDosName), without a view.
constexpr size_t kMostNamesForAView = 1024;
// The listed names kept, the newest first.
constexpr size_t kMostListedNames = 4;

struct KeptViews {
  const FileSystem* fs = nullptr;  // the file system they were listed from
  std::unordered_map<std::string, KeptView> by_dir;
  std::vector<ListedName> listed;
};

KeptViews& Kept() {
  static KeptViews kept;
  return kept;
}

// What is kept, for this file system.
KeptViews& KeptFor(FileSystem& fs) {
  KeptViews& kept = Kept();
  if (kept.fs != &fs) {
    kept.by_dir.clear();
    kept.listed.clear();
    kept.fs = &fs;
  }
  return kept;
}

// The one status call of a use: what is kept stands only for the
// directory as it was listed, whoever changed it since.
bool DirectoryStatus(FileSystem& fs, const std::string& host_dir,
                     HostStat* status) {
  return fs.Stat(host_dir, status) == 0 && status->directory;
}

const ListedName* ListedByDosName(KeptViews& kept, const HostStat& status,
                                  std::string_view dos_name) {
  for (const ListedName& name : kept.listed) {
    if (name.dos_name == dos_name &&
        SameDirectoryState(name.directory, status)) {
      return &name;
    }
  }
  return nullptr;
}

const ListedName* ListedByHostName(KeptViews& kept, const HostStat& status,
                                   std::string_view host_name) {
  for (const ListedName& name : kept.listed) {
    if (name.host_name == host_name &&
        SameDirectoryState(name.directory, status)) {
      return &name;
    }
  }
  return nullptr;
}

// The kept view of host_dir while it stands (known: the directory's status
// was read, as status).
std::shared_ptr<const DosView> StandingView(KeptViews& kept,
                                            const std::string& host_dir,
                                            bool known,
                                            const HostStat& status) {
  const auto found = kept.by_dir.find(host_dir);
  if (found == kept.by_dir.end()) return nullptr;
  if (known && SameDirectoryState(found->second.status, status)) {
    return found->second.view;
  }
  kept.by_dir.erase(found);
  return nullptr;
}

// A view of names listed just now, kept where it may be.
std::shared_ptr<const DosView> MakeView(FileSystem& fs, KeptViews& kept,
                                        const std::string& host_dir, bool known,
                                        const HostStat& status,
                                        HostNameList names) {
  std::vector<std::string> stored;
  if (fs.StoresShortNames()) {
    stored.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      if (!OwnDosName(names[i]).empty()) continue;
      if (fs.ShortName(host_dir, std::string(names[i]), &stored[i]) < 0) {
        stored[i].clear();
      }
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

// The view of host_dir as it is now, its status read as `status` (known:
// it is a directory); nullptr with *error when it cannot be listed.
std::shared_ptr<const DosView> ViewOf(FileSystem& fs, KeptViews& kept,
                                      const std::string& host_dir, bool known,
                                      const HostStat& status, int* error) {
  *error = 0;
  if (auto view = StandingView(kept, host_dir, known, status)) return view;
  HostNameList names;
  // A directory's size on most file systems is about the bytes of its
  // entries: room for the names at once, rather than copies as they grow.
  names.Reserve(
      0, known ? static_cast<size_t>(std::max<int64_t>(status.size, 0)) : 0);
  bool whole = true;
  const int rc = fs.ForEachName(host_dir, [&](std::string_view name) {
    whole = names.Add(name) && whole;
  });
  if (rc < 0 || !whole) {
    *error = rc < 0 ? rc : HostErrorResult(HostError::kOutOfMemory);
    return nullptr;
  }
  return MakeView(fs, kept, host_dir, known, status, std::move(names));
}

void KeepListed(KeptViews& kept, const ListedName& name) {
  for (auto it = kept.listed.begin(); it != kept.listed.end(); ++it) {
    if (it->host_name == name.host_name &&
        it->directory.volume == name.directory.volume &&
        it->directory.file_index == name.directory.file_index) {
      kept.listed.erase(it);
      break;
    }
  }
  kept.listed.insert(kept.listed.begin(), name);
  if (kept.listed.size() > kMostListedNames) kept.listed.pop_back();
}

}  // namespace

std::shared_ptr<const DosView> DosViewOf(FileSystem& fs,
                                         const std::string& host_dir,
                                         int* error) {
  KeptViews& kept = KeptFor(fs);
  HostStat status;
  const bool known = DirectoryStatus(fs, host_dir, &status);
  return ViewOf(fs, kept, host_dir, known, status, error);
}

void ForgetDosViews() { Kept().by_dir.clear(); }

void ForgetLargeDosViews() {
  std::erase_if(Kept().by_dir, [](const auto& kept) {
    return kept.second.view->size() > kMostNamesForAView;
  });
}

void ForgetListedNames() { Kept().listed.clear(); }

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
  KeptViews& kept = Kept();
  for (auto it = kept.by_dir.begin(); it != kept.by_dir.end();) {
    const HostStat& st = it->second.status;
    if (st.volume == volume && st.file_index == file_index) {
      it = kept.by_dir.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(kept.listed, [&](const ListedName& name) {
    return name.directory.volume == volume &&
           name.directory.file_index == file_index;
  });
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

namespace {

DosEntry EntryOfListed(const ListedName& name) {
  DosEntry entry;
  entry.host_name = name.host_name;
  entry.dos_name = name.dos_name;
  entry.hidden = IsHiddenHostName(name.host_name);
  return entry;
}

DosEntry EntryOfView(const DosView& view, size_t i) {
  DosEntry entry;
  entry.host_name = view.HostName(i);
  entry.dos_name = view.DosName(i);
  entry.hidden = view.Hidden(i);
  return entry;
}

// FindDosPart with the directory's status read (known: as status).
std::optional<DosEntry> FindIn(FileSystem& fs, KeptViews& kept,
                               const std::string& host_dir, bool known,
                               const HostStat& status,
                               std::string_view dos_part, int* error) {
  *error = 0;
  if (known) {
    if (const ListedName* name = ListedByDosName(kept, status, dos_part)) {
      return EntryOfListed(*name);
    }
  }
  const std::shared_ptr<const DosView> view =
      ViewOf(fs, kept, host_dir, known, status, error);
  if (view == nullptr) return std::nullopt;
  const size_t i = view->Find(dos_part);
  if (i == DosView::npos) return std::nullopt;
  return EntryOfView(*view, i);
}

}  // namespace

std::optional<DosEntry> FindDosPart(FileSystem& fs, const std::string& host_dir,
                                    std::string_view dos_part, int* error) {
  KeptViews& kept = KeptFor(fs);
  HostStat status;
  const bool known = DirectoryStatus(fs, host_dir, &status);
  return FindIn(fs, kept, host_dir, known, status, dos_part, error);
}

std::optional<std::string> HostNameOfDosPart(FileSystem& fs,
                                             const std::string& host_dir,
                                             std::string_view dos_part) {
  const std::string exact = Cp437ToUtf8(dos_part);
  HostStat st;
  const auto exists_as_given = [&] {
    return fs.Stat(JoinDir(host_dir, exact), &st) == 0 && st.exists;
  };
  KeptViews& kept = KeptFor(fs);
  HostStat status;
  const bool known = DirectoryStatus(fs, host_dir, &status);
  // What is kept of the directory answers alone while it stands; a file
  // the listing leaves out (the hidden attribute) is still reached by its
  // own name.
  if (known) {
    if (const ListedName* name = ListedByDosName(kept, status, dos_part)) {
      return name->host_name;
    }
    if (const auto view = StandingView(kept, host_dir, true, status)) {
      const size_t i = view->Find(dos_part);
      if (i != DosView::npos) return std::string(view->HostName(i));
      if (OwnDosName(exact) == dos_part && exists_as_given()) return exact;
      return std::nullopt;
    }
  }
  // An upper-case name that keeps its own name is the first of the names
  // that fold to it, so it owns that DOS name.
  // Where the volume stores short names, a short name opens its file too:
  // only the view tells the file's own name from the volume's alias.
  const bool owns = OwnDosName(exact) == dos_part && !fs.StoresShortNames();
  if (owns && exists_as_given()) return exact;
  int rc = 0;
  std::optional<DosEntry> entry =
      FindIn(fs, kept, host_dir, known, status, dos_part, &rc);
  if (entry) return std::move(entry->host_name);
  // A directory that cannot be listed still finds a name that exists as
  // given; a file the listing leaves out (the hidden attribute) is still
  // reached by its own name; a volume's alias of a listed file was found
  // above.
  if ((rc < 0 || OwnDosName(exact) == dos_part) && exists_as_given()) {
    return exact;
  }
  return std::nullopt;
}

namespace {

// The DOS name of host_name among the names of host_dir, listed now:
// through the view where the directory is small (kept where it may be),
// else through one pass that keeps nothing of the other names. nullopt
// when the directory does not hold the name or cannot be listed.
std::optional<std::string> ListAndName(FileSystem& fs, KeptViews& kept,
                                       const std::string& host_dir, bool known,
                                       const HostStat& status,
                                       const std::string& host_name,
                                       bool* alone) {
  *alone = false;
  OneDosName one(host_name);
  HostNameList names;
  bool small = true;
  const int rc = fs.ForEachName(host_dir, [&](std::string_view name) {
    one.Take(name);
    if (!small) return;
    if (names.size() < kMostNamesForAView && names.Add(name)) return;
    small = false;
    names = HostNameList();
  });
  if (rc < 0) return std::nullopt;
  if (small) {
    const auto view =
        MakeView(fs, kept, host_dir, known, status, std::move(names));
    const size_t i = view->FindHostName(host_name);
    if (i == DosView::npos) return std::nullopt;
    return view->DosName(i);
  }
  *alone = true;
  if (one.NeedsSecondPass() &&
      fs.ForEachName(host_dir,
                     [&](std::string_view name) { one.Settle(name); }) < 0) {
    return std::nullopt;
  }
  return one.DosName();
}

}  // namespace

std::optional<std::string> DosNameOfHostName(FileSystem& fs,
                                             const std::string& host_dir,
                                             const std::string& host_name) {
  const std::string own = OwnDosName(host_name);
  if (!own.empty() && Cp437ToUtf8(own) == host_name) return own;
  KeptViews& kept = KeptFor(fs);
  HostStat status;
  const bool known = DirectoryStatus(fs, host_dir, &status);
  if (known) {
    if (const ListedName* name = ListedByHostName(kept, status, host_name)) {
      return name->dos_name;
    }
  }
  std::optional<std::string> dos;
  if (auto view = StandingView(kept, host_dir, known, status)) {
    const size_t i = view->FindHostName(host_name);
    if (i != DosView::npos) dos = view->DosName(i);
  } else if (fs.StoresShortNames()) {
    int rc = 0;
    if (auto listed = ViewOf(fs, kept, host_dir, known, status, &rc)) {
      const size_t i = listed->FindHostName(host_name);
      if (i != DosView::npos) dos = listed->DosName(i);
    }
  } else {
    bool alone = false;
    dos = ListAndName(fs, kept, host_dir, known, status, host_name, &alone);
    if (dos && alone && known && MayKeepListing(fs, host_dir, status)) {
      KeepListed(kept, ListedName{status, host_name, *dos});
    }
  }
  if (dos) return dos;
  if (!own.empty()) return own;
  return std::nullopt;
}

std::optional<ListedName> ListedNameOf(FileSystem& fs,
                                       const std::string& host_dir,
                                       const std::string& host_name) {
  KeptViews& kept = KeptFor(fs);
  HostStat status;
  if (!DirectoryStatus(fs, host_dir, &status)) return std::nullopt;
  if (const ListedName* name = ListedByHostName(kept, status, host_name)) {
    return *name;
  }
  const auto view = StandingView(kept, host_dir, true, status);
  if (view == nullptr) return std::nullopt;
  const size_t i = view->FindHostName(host_name);
  if (i == DosView::npos) return std::nullopt;
  return ListedName{status, host_name, view->DosName(i)};
}

void KeepListedName(const ListedName& name) {
  KeepListed(KeptFor(CurrentFileSystem()), name);
}

std::string EncodeListedName(const ListedName& name) {
  const std::string dos = Cp437ToUtf8(name.dos_name);
  const HostStat& d = name.directory;
  return std::to_string(d.volume) + ":" + std::to_string(d.file_index) + ":" +
         std::to_string(d.modified_nanoseconds) + ":" +
         std::to_string(d.changed_nanoseconds) + ":" +
         std::to_string(dos.size()) + ":" + dos + ":" +
         std::to_string(name.host_name.size()) + ":" + name.host_name;
}

std::optional<ListedName> DecodeListedName(std::string_view value) {
  ListedName name;
  HostStat& d = name.directory;
  std::string dos;
  size_t at = 0;
  if (!ReadColonNumber(value, &at, &d.volume) ||
      !ReadColonNumber(value, &at, &d.file_index) ||
      !ReadColonNumber(value, &at, &d.modified_nanoseconds) ||
      !ReadColonNumber(value, &at, &d.changed_nanoseconds) ||
      !ReadColonField(value, &at, &dos) || at >= value.size() ||
      value[at] != ':') {
    return std::nullopt;
  }
  ++at;
  if (!ReadColonField(value, &at, &name.host_name) || at != value.size()) {
    return std::nullopt;
  }
  bool lossless = true;
  name.dos_name = Utf8ToCp437(dos, &lossless);
  if (!lossless || name.dos_name.empty() || name.host_name.empty() ||
      name.host_name.find('/') != std::string::npos) {
    return std::nullopt;
  }
  d.exists = true;
  d.directory = true;
  return name;
}

void TakeListedNameFromEnvironment() {
  const std::optional<std::string> value = GetEnvironment(kListedNameVariable);
  if (!value) return;
  SetEnvironment(kListedNameVariable, std::nullopt);
  if (const std::optional<ListedName> name = DecodeListedName(*value)) {
    KeepListedName(*name);
  }
}

}  // namespace routepik
