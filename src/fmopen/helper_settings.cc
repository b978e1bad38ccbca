#include "fmopen/helper_settings.h"

#include <algorithm>
#include <map>

#include "base/text_lines.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"

namespace routepik {
namespace {

constexpr size_t kSettingsLimit = 64 * 1024;
constexpr char kDrivesName[] = "ROUTEPIK_DRIVES";

bool IsSettingName(std::string_view name) {
  return std::any_of(std::begin(kHelperSettingNames),
                     std::end(kHelperSettingNames),
                     [&](const char* known) { return name == known; });
}

// The drives of a map's text, by letter, as the drive map reads them.
void AddDrives(std::string_view text, std::map<char, std::string>* drives) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    const size_t first = entry.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    entry.remove_prefix(first);
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') continue;
    char letter = entry[0];
    if (letter >= 'a' && letter <= 'z')
      letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') continue;
    (*drives)[letter] = std::string(entry.substr(2));
  }
}

}  // namespace

std::string HelperSettingsPath() {
  std::string base = GetEnvironment("XDG_CONFIG_HOME").value_or("");
  // Windows keeps a user's settings under APPDATA.
  if (base.empty() || !IsAbsoluteHostPath(base)) {
    base = GetEnvironment("APPDATA").value_or("");
  }
  if (base.empty() || !IsAbsoluteHostPath(base)) {
    const std::string home = GetEnvironment("HOME").value_or("");
    if (home.empty()) return "";
    base = JoinHostPath(home, ".config");
  }
  return JoinHostPath(JoinHostPath(base, "routepik"), "config");
}

std::vector<std::pair<std::string, std::string>> ParseHelperSettings(
    std::string_view text) {
  std::vector<std::pair<std::string, std::string>> settings;
  ForEachLine(text, [&](std::string_view line) {
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string_view::npos) {
      return;
    }
    const std::string name(line.substr(0, equals));
    if (!IsSettingName(name)) return;
    const std::string value(line.substr(equals + 1));
    auto same = std::find_if(settings.begin(), settings.end(),
                             [&](const auto& s) { return s.first == name; });
    if (same != settings.end()) {
      same->second = value;
    } else {
      settings.emplace_back(name, value);
    }
  });
  return settings;
}

std::string HelperSettingsText(
    const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string text;
  for (const auto& [name, value] : settings) text += name + "=" + value + "\n";
  return text;
}

std::string WithSetting(std::string_view text, const std::string& name,
                        const std::optional<std::string>& value) {
  struct Line {
    std::string_view text, end;
  };
  std::vector<Line> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(start, end - start);
    size_t body = line.size();
    if (body > 0 && line[body - 1] == '\n') --body;
    if (body > 0 && line[body - 1] == '\r') --body;
    lines.push_back({line.substr(0, body), line.substr(body)});
    start = end;
  }
  const std::string prefix = name + "=";
  std::optional<size_t> last;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.starts_with(prefix)) last = i;
  }
  std::string eol = "\n";
  for (const Line& line : lines) {
    if (!line.end.empty()) {
      eol = std::string(line.end);
      break;
    }
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.starts_with(prefix) && (!value || i == *last)) {
      if (!value) continue;
      out += prefix + *value;
    } else {
      out += lines[i].text;
    }
    out += lines[i].end;
  }
  if (value && !last) {
    if (!out.empty() && !out.ends_with("\n")) out += eol;
    out += prefix + *value + eol;
  }
  return out;
}

std::string MergedDriveMap(std::string_view file_map,
                           std::string_view environment_map) {
  std::map<char, std::string> drives;
  AddDrives(file_map, &drives);
  AddDrives(environment_map, &drives);
  std::string text;
  for (const auto& [letter, root] : drives) {
    if (!text.empty()) text += ';';
    text += std::string(1, letter) + "=" + root;
  }
  return text;
}

std::optional<std::string> ReadSmallHostFile(const std::string& path,
                                             size_t limit) {
  FileSystem& fs = CurrentFileSystem();
  HostStat st;
  if (fs.Stat(path, &st) < 0 || !st.exists || !st.regular) return std::nullopt;
  ScopedFd fd(fs, fs.Open(path, OpenMode::kRead));
  if (!fd.valid()) return std::nullopt;
  std::string text;
  char buffer[8192];
  for (;;) {
    const int64_t got = fs.Read(fd.get(), buffer, sizeof buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > limit) return std::nullopt;
  }
  return text;
}

void ApplyHelperSettings() {
  const std::string path = HelperSettingsPath();
  if (path.empty()) return;
  const std::optional<std::string> text =
      ReadSmallHostFile(path, kSettingsLimit);
  if (!text) return;
  for (const auto& [name, value] : ParseHelperSettings(*text)) {
    const std::optional<std::string> set = GetEnvironment(name);
    if (name == kDrivesName) {
      SetEnvironment(name, MergedDriveMap(value, set.value_or("")));
    } else if (!set || set->empty()) {
      SetEnvironment(name, value);
    }
  }
}

}  // namespace routepik
