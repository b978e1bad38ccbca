#include "assoc/machine_seed_input.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assoc/host_text_file.h"
#include "assoc/mailcap.h"
#include "assoc/mime_types.h"
#include "base/text_lines.h"
#include "host/desktop_programs.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"

namespace routepik {
namespace {

// Extensions of one and two letters are kinds of their own.
constexpr size_t kShortestKind = 1;

}  // namespace

bool IsInstalledProgram(const std::string& program) {
  const std::optional<std::string> found = FindProgramOnPath(program);
  if (!found) return false;
  HostStat st;
  return CurrentFileSystem().Stat(*found, &st) == 0 && st.regular &&
         st.executable;
}

SeedInput MachineSeedInput() {
  SeedInput input;
  std::vector<std::string> data_dirs;
  std::string data_home = GetEnvironment("XDG_DATA_HOME").value_or("");
  if (data_home.empty()) {
    const std::string home = GetEnvironment("HOME").value_or("");
    if (!home.empty()) data_home = JoinHostPath(home, ".local/share");
  }
  if (!data_home.empty()) data_dirs.push_back(data_home);
  std::string dirs = GetEnvironment("XDG_DATA_DIRS").value_or("");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  for (const std::string& dir : SplitNonEmpty(dirs, ':'))
    data_dirs.push_back(dir);
  for (const std::string& dir : data_dirs) {
    if (std::optional<std::string> text =
            ReadHostText(JoinHostPath(dir, "mime/globs2"))) {
      ReadGlobs2(*text, &input.extension_types);
    }
    if (std::optional<std::string> text =
            ReadHostText(JoinHostPath(dir, "mime/aliases"))) {
      ReadAliases(*text, &input.relations);
    }
    if (std::optional<std::string> text =
            ReadHostText(JoinHostPath(dir, "mime/subclasses"))) {
      ReadSubclasses(*text, &input.relations);
    }
  }
  if (std::optional<std::string> text = ReadHostText("/etc/mime.types")) {
    ReadMimeTypes(*text, &input.extension_types);
  }
  std::vector<std::string> mailcaps;
  if (std::optional<std::string> set = GetEnvironment("MAILCAPS")) {
    mailcaps = SplitNonEmpty(*set, ':');
  } else {
    const std::string home = GetEnvironment("HOME").value_or("");
    if (!home.empty()) mailcaps.push_back(JoinHostPath(home, ".mailcap"));
    mailcaps.push_back("/etc/mailcap");
  }
  for (const std::string& file : mailcaps) {
    if (std::optional<std::string> text = ReadHostText(file)) {
      for (MailcapEntry& e : ReadMailcap(*text)) {
        input.mailcap.push_back(std::move(e));
      }
    }
  }
  input.desktop = [](const std::string& type) {
    return CurrentDesktopPrograms().ForType(type);
  };
  // Kinds share their programs: each is looked for on PATH once.
  input.installed = [known = std::make_shared<std::map<std::string, bool>>()](
                        const std::string& program) {
    auto found = known->find(program);
    if (found == known->end()) {
      found = known->emplace(program, IsInstalledProgram(program)).first;
    }
    return found->second;
  };
  input.shortest_kind = kShortestKind;
  return input;
}

}  // namespace routepik
