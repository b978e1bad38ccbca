#include "assoc/registry_seeding.h"

#include <map>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

constexpr char kClasses[] = "Software\\Classes";
constexpr RegistryRoot kRoots[] = {RegistryRoot::kCurrentUser,
                                   RegistryRoot::kLocalMachine};
constexpr size_t kOptionsWidth = 30;
// A program is a DOS path: at most the 80 characters DOS gives one.
constexpr size_t kProgramWidth = 80;
// What the launch script's interpreter acts on in a line.
constexpr char kBatchSigns[] = "&|<>^";

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The words of a command line as Windows programs split theirs: blanks
// part words, and double quotes hold blanks; backslashes are plain.
std::vector<std::string> CommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : command) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// %NAME% expanded; %1, %L, %* and the like kept for the next step.
std::optional<std::string> Expanded(std::string_view command,
                                    const RegistrySeedInput& input,
                                    std::string* why) {
  std::string out;
  size_t at = 0;
  while (at < command.size()) {
    const size_t pct = command.find('%', at);
    if (pct == std::string_view::npos) {
      out += command.substr(at);
      break;
    }
    out += command.substr(at, pct - at);
    const size_t end = command.find('%', pct + 1);
    const std::string_view name = end == std::string_view::npos
                                      ? ""
                                      : command.substr(pct + 1, end - pct - 1);
    const bool is_variable =
        !name.empty() && name.find_first_of(" \"") == std::string_view::npos &&
        !(name[0] >= '0' && name[0] <= '9') && name != "L" && name != "l" &&
        name != "*";
    if (!is_variable) {
      out += '%';
      at = pct + 1;
      continue;
    }
    const std::optional<std::string> value =
        input.variable ? input.variable(std::string(name)) : std::nullopt;
    if (!value) {
      *why = "it names %" + std::string(name) + "%, which is not set";
      return std::nullopt;
    }
    out += *value;
    at = end + 1;
  }
  return out;
}

bool IsFileCode(const std::string& word) {
  return word == "%1" || word == "%L" || word == "%l";
}

std::string Joined(const std::vector<std::string>& words, size_t from,
                   size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (!text.empty()) text += ' ';
    const std::string& w = words[i];
    text += w.find(' ') != std::string::npos ? "\"" + w + "\"" : w;
  }
  return text;
}

// The command of a ProgID's open verb, HKCU's before HKLM's.
std::optional<std::string> OpenCommandOf(Registry& registry,
                                         const std::string& progid) {
  const std::string key =
      std::string(kClasses) + "\\" + progid + "\\shell\\open\\command";
  for (RegistryRoot root : kRoots) {
    std::optional<std::string> command = registry.Value(root, key, "");
    if (command && !command->empty()) return command;
  }
  return std::nullopt;
}

struct Command {
  std::string text;
  std::string progid;  // or the program OpenWithList names
  std::string source;
};

std::vector<Command> CommandsOf(Registry& registry, const std::string& ext) {
  std::vector<Command> commands;
  auto add = [&](std::optional<std::string> text, const std::string& progid,
                 const char* source) {
    if (!text) return;
    for (const Command& c : commands) {
      if (c.text == *text) return;
    }
    commands.push_back({*text, progid, source});
  };
  const std::string key = std::string(kClasses) + "\\." + ext;
  for (RegistryRoot root : kRoots) {
    const std::optional<std::string> progid = registry.Value(root, key, "");
    if (progid && !progid->empty()) {
      add(OpenCommandOf(registry, *progid), *progid, "registry");
    }
    for (const std::string& name :
         registry.ValueNames(root, key + "\\OpenWithProgids")) {
      if (!name.empty()) {
        add(OpenCommandOf(registry, name), name, "OpenWithProgids");
      }
    }
    for (const std::string& program :
         registry.SubKeys(root, key + "\\OpenWithList")) {
      std::optional<std::string> command =
          OpenCommandOf(registry, "Applications\\" + program);
      add(command ? command : "\"" + program + "\" \"%1\"", program,
          "OpenWithList");
    }
  }
  return commands;
}

}  // namespace

std::optional<AssocEntry> EntryOfRegistryCommand(std::string_view command,
                                                 const RegistrySeedInput& input,
                                                 std::string* why) {
  const size_t sign = command.find_first_of(kBatchSigns);
  if (sign != std::string_view::npos) {
    *why = std::string("the launch script would act on its ") + command[sign];
    return std::nullopt;
  }
  const std::optional<std::string> expanded = Expanded(command, input, why);
  if (!expanded) return std::nullopt;
  std::vector<std::string> words = CommandWords(*expanded);
  std::erase(words, std::string("%*"));
  if (words.empty()) {
    *why = "no program";
    return std::nullopt;
  }
  std::optional<size_t> file;
  for (size_t i = 1; i < words.size(); ++i) {
    if (IsFileCode(words[i])) {
      if (file) {
        *why = "it names the file twice";
        return std::nullopt;
      }
      file = i;
    } else if (words[i].find('%') != std::string::npos) {
      *why = "it needs a shell to fill in " + words[i];
      return std::nullopt;
    }
  }
  // No %1: the file follows the options.
  const size_t at = file.value_or(words.size());
  const std::string before = Joined(words, 1, at);
  const std::string after =
      file ? Joined(words, at + 1, words.size()) : std::string();
  if (!before.empty() && !after.empty()) {
    *why = "it has options on both sides of the file";
    return std::nullopt;
  }
  std::string program = words[0];
  if (program.find('%') != std::string::npos) {
    *why = "its program is " + program + ", not one program";
    return std::nullopt;
  }
  if (program.find_first_of("\\/:") != std::string::npos) {
    const std::optional<std::string> shortened =
        input.short_path ? input.short_path(program) : std::nullopt;
    if (!shortened) {
      *why = "its program " + program + " is not there";
      return std::nullopt;
    }
    program = *shortened;
  }
  if (program.find(' ') != std::string::npos) {
    *why = "its program " + program + " has a blank, and no short name";
    return std::nullopt;
  }
  bool lossless = true;
  AssocEntry entry;
  entry.program = Utf8ToCp437(program, &lossless);
  entry.options = Utf8ToCp437(before.empty() ? after : before, &lossless);
  entry.code = !before.empty()  ? OptionsBefore
               : !after.empty() ? OptionsAfter
                                : NoPlacement;
  if (!file && entry.options.empty()) entry.code = OptionsBefore;
  if (!lossless) {
    *why = "it holds a character that code page 437 has no form for";
    return std::nullopt;
  }
  if (entry.program.size() > kProgramWidth ||
      entry.options.size() > kOptionsWidth) {
    *why = "it is longer than an entry's fields hold";
    return std::nullopt;
  }
  const std::string problem = EntryProblem(entry);
  if (!problem.empty()) {
    *why = problem;
    return std::nullopt;
  }
  return entry;
}

std::vector<std::string> WindowsKindsOfExtension(std::string_view ext) {
  std::vector<std::string> kinds;
  if (std::optional<std::string> kind = KindOfExtension(ext, 1)) {
    kinds.push_back(*kind);
  }
  if (ext.size() > 3) {
    if (std::optional<std::string> kind =
            KindOfExtension(ext.substr(0, 3), 1)) {
      if (kinds.empty() || kinds[0] != *kind) kinds.push_back(*kind);
    }
  }
  return kinds;
}

SeedResult SeedKindsFromRegistry(const RegistrySeedInput& input) {
  SeedResult result;
  if (input.registry == nullptr) return result;
  Registry& registry = *input.registry;
  std::set<std::string> extensions;
  for (RegistryRoot root : kRoots) {
    for (const std::string& key : registry.SubKeys(root, kClasses)) {
      if (key.size() < 2 || key[0] != '.') continue;
      const std::string ext = LowerAscii(key.substr(1));
      if (!input.only || input.only->count(ext) > 0) extensions.insert(ext);
    }
  }
  std::map<std::string, SeededKind> kinds;
  for (const std::string& ext : extensions) {
    const std::vector<std::string> kinds_of = WindowsKindsOfExtension(ext);
    if (kinds_of.empty()) {
      result.skipped.push_back(
          {ext, "it gives no association file name DOS takes"});
      continue;
    }
    const std::vector<Command> commands = CommandsOf(registry, ext);
    if (commands.empty()) continue;
    for (const std::string& kind_name : kinds_of) {
      SeededKind& kind = kinds[kind_name];
      kind.kind = kind_name;
      kind.extensions.push_back(ext);
      for (const Command& c : commands) {
        bool have_type = false;
        for (KindType& t : kind.types) {
          if (t.mime_type == c.progid) {
            have_type = true;
            if (t.extensions.empty() || t.extensions.back() != ext) {
              t.extensions.push_back(ext);
            }
          }
        }
        if (!have_type) kind.types.push_back({c.progid, {ext}});
        std::string why;
        const std::optional<AssocEntry> entry =
            EntryOfRegistryCommand(c.text, input, &why);
        if (!entry) {
          kind.left_out.push_back({c.text, c.source, why});
          continue;
        }
        bool known = false;
        for (const AssocEntry& e : kind.entries) known = known || e == *entry;
        if (known || kind.entries.size() >= static_cast<size_t>(kMaxEntries)) {
          continue;
        }
        kind.entries.push_back(*entry);
        kind.sources.push_back(c.source);
      }
    }
  }
  for (auto& [name, kind] : kinds) result.kinds.push_back(std::move(kind));
  return result;
}

RegistrySeedInput MachineRegistrySeedInput() {
  RegistrySeedInput input;
  input.registry = &CurrentRegistry();
  input.variable = [](const std::string& name) { return GetEnvironment(name); };
  input.short_path = [](const std::string& path) -> std::optional<std::string> {
    FileSystem& fs = CurrentFileSystem();
    HostStat st;
    if (fs.Stat(path, &st) != 0 || !st.exists || !st.regular) {
      return std::nullopt;
    }
    // Part by part: each that has a short name stands as it.
    std::string shortened;
    std::string dir;
    size_t at = 0;
    while (at <= path.size()) {
      size_t end = path.find_first_of("\\/", at);
      if (end == std::string::npos) end = path.size();
      const std::string part = path.substr(at, end - at);
      std::string short_name;
      if (!dir.empty() && !part.empty() &&
          fs.ShortName(dir, part, &short_name) == 0 && !short_name.empty()) {
        shortened += short_name;
      } else {
        shortened += part;
      }
      dir = path.substr(0, end) + (dir.empty() ? "\\" : "");
      if (end == path.size()) break;
      shortened += '\\';
      at = end + 1;
    }
    return shortened;
  };
  return input;
}

}  // namespace routepik
