#include "console/dir_search.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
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
bool Listed(bool hidden, std::string_view dos_name, size_t dir_length) {
  return !hidden && dir_length + dos_name.size() <= kMaxPathLength;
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
  const auto add = [&](bool hidden, std::string_view host_name,
                       std::string dos_name) {
    if (!Listed(hidden, dos_name, dir_text.size())) return;
    HostStat st;
    if (fs.Stat(JoinHostPath(host_dir, host_name), &st) < 0 || !st.regular) {
      return;
    }
    search.names.push_back(std::move(dos_name));
  };
  int rc = 0;
  if (file_pattern.find_first_of("*?") == std::string::npos) {
    // A name without wildcards finds the file it opens, also when it is
    // spelled as it was before it had a short name ("NEW FILE.TXT"); a
    // directory that cannot be listed holds no file to find.
    if (const std::optional<DosEntry> entry =
            FindDosPart(fs, host_dir, file_pattern, &rc)) {
      add(entry->hidden, entry->host_name, entry->dos_name);
    }
  } else if (const std::shared_ptr<const DosView> view =
                 DosViewOf(fs, host_dir, &rc)) {
    for (size_t i = 0; i < view->size(); ++i) {
      std::string dos_name = view->DosName(i);
      if (MatchesFilePattern(dos_name, file_pattern)) {
        add(view->Hidden(i), view->HostName(i), std::move(dos_name));
      }
    }
  }
  std::sort(search.names.begin(), search.names.end());
  return Yield();
}

std::string FindNextFile() {
  if (!Search().running) RaiseFailure(kIllegalFunctionCall);
  return Yield();
}

}  // namespace routepik
