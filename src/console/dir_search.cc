#include "console/dir_search.h"

#include <algorithm>
#include <memory>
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
bool Listed(const DosView& view, size_t i, size_t dir_length) {
  return !view.Hidden(i) &&
         dir_length + view.DosName(i).size() <= kMaxPathLength;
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
  int rc = 0;
  const std::shared_ptr<const DosView> view = DosViewOf(fs, host_dir, &rc);
  // A directory that cannot be listed holds no file to find.
  if (view == nullptr) return Yield();
  const std::string prefix = JoinHostPath(host_dir, "");
  const auto add = [&](size_t i) {
    if (!Listed(*view, i, dir_text.size())) return;
    HostStat st;
    if (fs.Stat(prefix + view->HostName(i), &st) < 0 || !st.regular) return;
    search.names.emplace_back(view->DosName(i));
  };
  if (file_pattern.find_first_of("*?") == std::string::npos) {
    // A name without wildcards finds the file it opens, also when it is
    // spelled as it was before it had a short name ("NEW FILE.TXT").
    const size_t i = view->Find(file_pattern);
    if (i != DosView::npos) add(i);
  } else {
    for (size_t i = 0; i < view->size(); ++i) {
      if (MatchesFilePattern(view->DosName(i), file_pattern)) add(i);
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
