#include "assoc/fm_recipe.h"

#include <algorithm>

#include "assoc/host_text_file.h"
#include "assoc/init_manifest.h"
#include "host/environment.h"
#include "host/host_path.h"

namespace routepik {

const char kRecipeBegin[] =
    "routepik-assoc init: begin (routepik-assoc init --undo takes it out)";
const char kRecipeEnd[] = "routepik-assoc init: end";

namespace {

// What the marker lines may begin with: the comment characters of the
// files above.
constexpr const char* kCommentStarts[] = {"#", "\""};

struct Line {
  std::string_view text;  // without its end
  std::string_view end;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> LinesOf(std::string_view text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(start), ""});
      break;
    }
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(
        {text.substr(start, stop - start), text.substr(stop, end + 1 - stop)});
    start = end + 1;
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string Marker(const char* comment, const char* text) {
  return std::string(comment) + " " + text;
}

// Whether a line is the marker line (kRecipeBegin or kRecipeEnd) behind
// one of the comment starts the recipes use.
bool IsMarker(std::string_view line, const char* which) {
  for (const char* comment : kCommentStarts) {
    if (line == Marker(comment, which)) return true;
  }
  return false;
}

// Where the block stands: the lines of its markers, when the text holds
// one block and no other marker line.
std::optional<std::pair<size_t, size_t>> BlockLines(
    const std::vector<Line>& lines) {
  std::vector<size_t> begins, ends;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsMarker(lines[i].text, kRecipeBegin)) begins.push_back(i);
    if (IsMarker(lines[i].text, kRecipeEnd)) ends.push_back(i);
  }
  if (begins.size() != 1 || ends.size() != 1 || ends[0] < begins[0]) {
    return std::nullopt;
  }
  return std::make_pair(begins[0], ends[0]);
}

std::string LineEndOf(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!line.end.empty()) return std::string(line.end);
  }
  return "\n";
}

// mc.ext.ini as mc reads it (GLib's key files): sections by their names in
// the file's order, each with its keys, the last of a name counting.
struct McSection {
  std::string name;
  size_t first = 0, last = 0;  // its lines, from the [name] line on
  std::vector<std::pair<std::string, std::string>> keys;
  std::optional<size_t> version_line;  // of a Version key

  std::optional<std::string> Value(std::string_view key) const {
    std::optional<std::string> value;
    for (const auto& [k, v] : keys) {
      if (k == key) value = v;
    }
    return value;
  }
};

std::vector<McSection> McSections(const std::vector<Line>& lines) {
  std::vector<McSection> sections;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i].text);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      sections.push_back(
          {std::string(line.substr(1, line.size() - 2)), i, i, {}, {}});
      continue;
    }
    const size_t equals = line.find('=');
    if (sections.empty() || equals == std::string_view::npos) continue;
    McSection& section = sections.back();
    section.keys.emplace_back(std::string(Trimmed(line.substr(0, equals))),
                              std::string(Trimmed(line.substr(equals + 1))));
    section.last = i;
    if (section.keys.back().first == "Version") section.version_line = i;
  }
  return sections;
}

// Whether mc's Enter browses the files of a section as a directory: the
// Open= of its Include's section when it has an Include= (mc takes the
// Include's actions before its own), else its own, begins with %cd.
// The line after the header's Version line, where mc's block goes.
std::optional<size_t> McHeaderEnd(const std::vector<McSection>& sections) {
  for (const McSection& s : sections) {
    if (s.name == "mc.ext.ini" && s.version_line) return *s.version_line + 1;
  }
  return std::nullopt;
}

bool McBrowses(const McSection& section,
               const std::vector<McSection>& sections) {
  const McSection* actions = &section;
  if (const std::optional<std::string> include = section.Value("Include")) {
    actions = nullptr;
    for (const McSection& s : sections) {
      if (s.name == "Include/" + *include) actions = &s;
    }
    if (actions == nullptr) return false;
  }
  const std::optional<std::string> open = actions->Value("Open");
  return open && open->starts_with("%cd");
}

std::vector<std::string> McBlock(const std::vector<Line>& lines) {
  const std::vector<McSection> sections = McSections(lines);
  std::vector<std::string> block;
  if (!McHeaderEnd(sections)) {
    block.push_back("[mc.ext.ini]");
    block.push_back("Version=4.0");
  }
  block.push_back(
      "# mc takes the first section that matches: first a copy of each "
      "section below that browses its files (Open=%cd), then routepik's");
  for (const McSection& s : sections) {
    if (s.name == "mc.ext.ini" || s.name == "Default" ||
        s.name.starts_with("Include/") || !McBrowses(s, sections)) {
      continue;
    }
    block.push_back("");
    for (size_t i = s.first; i <= s.last; ++i) {
      block.emplace_back(lines[i].text);
    }
  }
  block.push_back("");
  block.push_back("[routepik]");
  block.push_back("Regex=.");
  block.push_back("Open=fm-open --run-programs -- %f");
  return block;
}

// A vifm command's first word: blanks and colons before it skipped.
std::string_view VifmCommand(std::string_view line) {
  while (!line.empty() &&
         (line.front() == ' ' || line.front() == '\t' || line.front() == ':')) {
    line.remove_prefix(1);
  }
  size_t end = 0;
  while (end < line.size() && line[end] >= 'a' && line[end] <= 'z') ++end;
  return line.substr(0, end);
}

// Whether a word is the command, or one of its shortenings vifm takes
// (`filet` for `filetype`: at least `shortest` letters).
bool IsVifmCommand(std::string_view word, std::string_view command,
                   size_t shortest) {
  return word.size() >= shortest && command.starts_with(word);
}

bool IsVifmComment(std::string_view line) {
  line = Trimmed(line);
  return !line.empty() && line.front() == '"';
}

// Before the first filetype (or filextype) rule, and before the outermost
// `if` it stands in, above the comment lines right over it (they speak of
// the rule); the end of the text without one.
size_t VifmRulePlace(const std::vector<Line>& lines) {
  int depth = 0;
  size_t outer_if = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view word = VifmCommand(lines[i].text);
    if (word == "if") {
      if (depth++ == 0) outer_if = i;
    } else if (IsVifmCommand(word, "endif", 2)) {
      depth = std::max(0, depth - 1);
    } else if (IsVifmCommand(word, "filetype", 5) ||
               IsVifmCommand(word, "filextype", 5)) {
      size_t place = depth > 0 ? outer_if : i;
      while (place > 0 && IsVifmComment(lines[place - 1].text)) --place;
      return place;
    }
  }
  return lines.size();
}

std::vector<std::string> BlockOf(const FileManagerRecipe& recipe,
                                 const std::vector<Line>& base) {
  const std::string name = recipe.name;
  std::vector<std::string> block = {Marker(recipe.comment, kRecipeBegin)};
  std::vector<std::string> rules;
  if (name == "mc") {
    rules = McBlock(base);
  } else if (name == "ranger") {
    rules = {"else = ROUTEPIK_FALLBACK='rifle -p 1' fm-open -- \"$@\""};
  } else if (name == "lf") {
    // $fx holds the files selected, one a line.
    rules = {"map <enter> open",
             "cmd open ${{",
             "    set -f",
             "    IFS='",
             "'",
             "    ROUTEPIK_FALLBACK=\"$OPENER\" fm-open -- $fx",
             "}}"};
  } else if (name == "vifm") {
    rules = {"filetype * fm-open -- %f"};
  }
  block.insert(block.end(), rules.begin(), rules.end());
  block.push_back(Marker(recipe.comment, kRecipeEnd));
  return block;
}

}  // namespace

const std::vector<FileManagerRecipe>& Recipes() {
  static const std::vector<FileManagerRecipe> recipes = {
      {"mc",
       "mc/mc.ext.ini",
       "#",
       "restart mc: it reads mc.ext.ini when it starts",
       {"/etc/mc/mc.ext.ini", "/usr/share/mc/mc.ext.ini",
        "/usr/local/etc/mc/mc.ext.ini"},
       {}},
      {"ranger",
       "ranger/rifle.conf",
       "#",
       "restart ranger: it reads rifle.conf when it starts",
       {"/usr/lib/python3/dist-packages/ranger/config/rifle.conf",
        "/usr/share/ranger/config/rifle.conf",
        "/usr/local/lib/python3/dist-packages/ranger/config/rifle.conf"},
       {}},
      {"lf",
       "lf/lfrc",
       "#",
       "restart lf (or type :source followed by the path of lfrc): it reads "
       "lfrc when it starts",
       {},
       {}},
      {"vifm",
       "vifm/vifmrc",
       "\"",
       "restart vifm (or type :source followed by the path of vifmrc): it "
       "reads vifmrc when it starts",
       {"/usr/share/vifm/vifmrc", "/usr/local/share/vifm/vifmrc"},
       {}},
      {"nnn",
       "",
       "#",
       "",
       {},
       {"export NNN_OPENER=fm-open", "alias nnn='nnn -c'"}},
  };
  return recipes;
}

const FileManagerRecipe* RecipeNamed(std::string_view name) {
  for (const FileManagerRecipe& recipe : Recipes()) {
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

std::string RecipeNames() {
  std::string names;
  const std::vector<FileManagerRecipe>& recipes = Recipes();
  for (size_t i = 0; i < recipes.size(); ++i) {
    if (i > 0) names += i + 1 == recipes.size() ? " or " : ", ";
    names += recipes[i].name;
  }
  return names;
}

std::string RecipeFilePath(const FileManagerRecipe& recipe) {
  if (*recipe.config_file == '\0') return "";
  if (std::string_view(recipe.name) == "vifm") {
    const std::string vifm = GetEnvironment("VIFM").value_or("");
    if (!vifm.empty()) return JoinHostPath(vifm, "vifmrc");
    const std::string home = GetEnvironment("HOME").value_or("");
    if (!home.empty() && HostDirectoryExists(JoinHostPath(home, ".vifm"))) {
      return JoinHostPath(JoinHostPath(home, ".vifm"), "vifmrc");
    }
  }
  const std::string config_home = ConfigurationHome();
  return config_home.empty() ? ""
                             : JoinHostPath(config_home, recipe.config_file);
}

RecipeMarkers MarkersIn(std::string_view text) {
  const std::vector<Line> lines = LinesOf(text);
  if (BlockLines(lines)) return RecipeMarkers::kOneBlock;
  for (const Line& line : lines) {
    if (IsMarker(line.text, kRecipeBegin) || IsMarker(line.text, kRecipeEnd)) {
      return RecipeMarkers::kBroken;
    }
  }
  return RecipeMarkers::kNone;
}

std::string WithRecipeBlock(const FileManagerRecipe& recipe,
                            std::string_view text) {
  if (MarkersIn(text) == RecipeMarkers::kBroken) return std::string(text);
  const std::vector<Line> lines = LinesOf(text);
  const std::string eol = LineEndOf(lines);
  const auto at = BlockLines(lines);
  std::vector<Line> base;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!at || i < at->first || i > at->second) base.push_back(lines[i]);
  }
  std::string block_text;
  for (const std::string& line : BlockOf(recipe, base)) {
    block_text += line + eol;
  }
  std::string out;
  auto append = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      out += std::string(lines[i].text) + std::string(lines[i].end);
    }
  };
  if (at) {
    append(0, at->first);
    out += block_text;
    append(at->second + 1, lines.size());
    return out;
  }
  const std::string name = recipe.name;
  size_t insert_at = 0;
  if (name == "mc") {
    insert_at = McHeaderEnd(McSections(lines)).value_or(0);
  } else if (name == "lf") {
    insert_at = lines.size();
  } else if (name == "vifm") {
    insert_at = VifmRulePlace(lines);
  }
  append(0, insert_at);
  // A last line without its end gets one before the block goes after it.
  if (insert_at > 0 && lines[insert_at - 1].end.empty()) out += eol;
  out += block_text;
  append(insert_at, lines.size());
  return out;
}

std::optional<std::string> WithoutRecipeBlock(std::string_view text) {
  const std::vector<Line> lines = LinesOf(text);
  const auto at = BlockLines(lines);
  if (!at) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i >= at->first && i <= at->second) continue;
    out += std::string(lines[i].text) + std::string(lines[i].end);
  }
  return out;
}

}  // namespace routepik
