#include "console/dir_search.h"

#include <algorithm>
#include <vector>

#include "console/dos_name.h"
#include "console/failure.h"
#include "console/text_file.h"
#include "host/terminal/cp437.h"
#include "host/disk/file_system.h"

namespace routepik {
namespace {

constexpr size_t kMaxPathLength = 129;

struct SearchState {
  bool running = false;
  std::vector<std::string> names;
  size_t next = 0;
};

SearchState& Search() {
  static SearchState state;
  return state;
}

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

void SplitAtDot(std::string_view name, std::string_view* base,
                std::string_view* extension) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    *base = name;
    *extension = {};
  } else {
    *base = name.substr(0, dot);
    *extension = name.substr(dot + 1);
  }
}

bool FieldMatches(std::string_view pattern, std::string_view field) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (pattern[i] == '?') continue;
    if (i >= field.size() || pattern[i] != field[i]) return false;
  }
  return field.size() <= pattern.size();
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_extension, base, extension;
  SplitAtDot(pattern, &pattern_base, &pattern_extension);
  SplitAtDot(name, &base, &extension);
  return FieldMatches(pattern_base, base) &&
         FieldMatches(pattern_extension, extension);
}

// The DOS name under which a host name is seen, or "" when it is hidden.
std::string VisibleName(const std::string& host_name, size_t dir_length) {
  if (host_name.empty() || host_name[0] == '.') return "";
  bool lossless = true;
  std::string dos = UpperAscii(Utf8ToCp437(host_name, &lossless));
  if (!lossless || !IsDosNamePart(dos)) return "";
  // DOS reads a trailing dot as no extension: such a name cannot be spelt.
  if (dos.back() == '.') return "";
  if (dos.find_first_of("*?\\/") != std::string::npos) return "";
  // A name whose full path the rules would refuse cannot be opened.
  if (dir_length + dos.size() > kMaxPathLength) return "";
  return dos;
}

std::string Yield() {
  SearchState& search = Search();
  if (search.next >= search.names.size()) {
    search.running = false;
    search.names.clear();
    return "";
  }
  search.running = true;
  return search.names[search.next++];
}

}  // namespace

std::string FindFirstFile(std::string_view pattern) {
  SearchState& search = Search();
  search = SearchState();
  std::string full(pattern);
  if (full.empty() || full.back() == '\\' || full.back() == '/' ||
      full.back() == ':') {
    full += "*.*";
  }
  DosPath path = FullDosPath(full);
  if (path.parts.empty()) return Yield();  // the root itself is no file
  std::string file_pattern = path.parts.back();
  path.parts.pop_back();
  std::string dir_text = path.Text();
  if (dir_text.back() != '\\') dir_text += '\\';

  FileSystem& fs = CurrentFileSystem();
  std::string host_dir = HostPathOf(path);
  std::vector<std::string> host_names;
  // A directory that cannot be listed holds no file to find.
  if (fs.ListDirectory(host_dir, &host_names) < 0) return Yield();
  std::string prefix = host_dir.back() == '/' ? host_dir : host_dir + "/";
  for (const std::string& host_name : host_names) {
    std::string dos = VisibleName(host_name, dir_text.size());
    if (dos.empty() || !NameMatches(file_pattern, dos)) continue;
    HostStat st;
    if (fs.Stat(prefix + host_name, &st) < 0 || !st.regular) continue;
    search.names.push_back(dos);
  }
  std::sort(search.names.begin(), search.names.end());
  search.names.erase(std::unique(search.names.begin(), search.names.end()),
                     search.names.end());
  return Yield();
}

std::string FindNextFile() {
  if (!Search().running) RaiseFailure(kIllegalFunctionCall);
  return Yield();
}

}  // namespace routepik
