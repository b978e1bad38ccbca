#include "console/dir_search.h"

#include <algorithm>
#include <vector>

#include "base/failure.h"
#include "console/dos_name.h"
#include "console/file_pattern.h"
#include "host/dos_directory.h"
#include "host/file_system.h"
#include "host/host_path.h"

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

// Whether an entry is listed: not hidden, and its full path is one the
// rules accept (a longer one could not be opened).
bool Listed(const DosEntry& entry, size_t dir_length) {
  return !entry.hidden && dir_length + entry.dos_name.size() <= kMaxPathLength;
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
  std::vector<DosEntry> entries;
  // A directory that cannot be listed holds no file to find.
  if (ListDosDirectory(fs, host_dir, &entries) < 0) return Yield();
  const std::string prefix = JoinHostPath(host_dir, "");
  for (const DosEntry& entry : entries) {
    if (!Listed(entry, dir_text.size()) ||
        !MatchesFilePattern(entry.dos_name, file_pattern)) {
      continue;
    }
    HostStat st;
    if (fs.Stat(prefix + entry.host_name, &st) < 0 || !st.regular) continue;
    search.names.push_back(entry.dos_name);
  }
  std::sort(search.names.begin(), search.names.end());
  return Yield();
}

std::string FindNextFile() {
  if (!Search().running) RaiseFailure(kIllegalFunctionCall);
  return Yield();
}

}  // namespace routepik
