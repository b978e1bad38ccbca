#include "assoc/fm_recipe.h"

#include <algorithm>

namespace routepik {

const char kRecipeBegin[] =
    "# routepik-assoc init: begin (routepik-assoc init --undo takes it out)";
const char kRecipeEnd[] = "# routepik-assoc init: end";

namespace {

constexpr char kMcRegexPrefix[] = "Regex=\\.(";
constexpr char kMcRegexSuffix[] = ")$";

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

// Where the block stands: the lines of its markers, when the text holds
// one block and no other marker line.
std::optional<std::pair<size_t, size_t>> BlockLines(
    const std::vector<Line>& lines) {
  std::vector<size_t> begins, ends;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text == kRecipeBegin) begins.push_back(i);
    if (lines[i].text == kRecipeEnd) ends.push_back(i);
  }
  if (begins.size() != 1 || ends.size() != 1 || ends[0] < begins[0]) {
    return std::nullopt;
  }
  return std::make_pair(begins[0], ends[0]);
}

std::string RegexEscaped(std::string_view ext) {
  std::string out;
  for (char c : ext) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
      out += '\\';
    }
    out += c;
  }
  return out;
}

std::string LineEndOf(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!line.end.empty()) return std::string(line.end);
  }
  return "\n";
}

}  // namespace

const std::vector<FileManagerRecipe>& Recipes() {
  static const std::vector<FileManagerRecipe> recipes = {
      {"mc",
       "mc/mc.ext.ini",
       true,
       "restart mc: it reads mc.ext.ini when it starts",
       {"/etc/mc/mc.ext.ini", "/usr/share/mc/mc.ext.ini",
        "/usr/local/etc/mc/mc.ext.ini"}},
      {"ranger",
       "ranger/rifle.conf",
       false,
       "restart ranger: it reads rifle.conf when it starts",
       {"/usr/lib/python3/dist-packages/ranger/config/rifle.conf",
        "/usr/share/ranger/config/rifle.conf",
        "/usr/local/lib/python3/dist-packages/ranger/config/rifle.conf"}},
      {"lf",
       "lf/lfrc",
       false,
       "restart lf (or type :source followed by the path of lfrc): it reads "
       "lfrc when it starts",
       {}},
  };
  return recipes;
}

const FileManagerRecipe* RecipeNamed(std::string_view name) {
  for (const FileManagerRecipe& recipe : Recipes()) {
    if (name == recipe.name) return &recipe;
  }
  return nullptr;
}

std::vector<std::string> RecipeBlock(const FileManagerRecipe& recipe,
                                     const std::vector<std::string>& exts) {
  std::vector<std::string> block = {kRecipeBegin};
  const std::string name = recipe.name;
  if (name == "mc") {
    std::string list;
    for (const std::string& ext : exts) {
      list += (list.empty() ? "" : "|") + RegexEscaped(ext);
    }
    block.push_back("[routepik]");
    // An empty list matches no name: no file's name is empty.
    block.push_back(list.empty() ? std::string("Regex=^$")
                                 : kMcRegexPrefix + list + kMcRegexSuffix);
    block.push_back("RegexIgnoreCase=true");
    block.push_back("Open=fm-open %f");
  } else if (name == "ranger") {
    block.push_back("else = ROUTEPIK_FALLBACK='rifle -p 1' fm-open -- \"$1\"");
  } else {
    block.push_back(
        "cmd open $ROUTEPIK_FALLBACK=\"$OPENER\" fm-open -- \"$f\"");
  }
  block.push_back(kRecipeEnd);
  return block;
}

RecipeMarkers MarkersIn(std::string_view text) {
  const std::vector<Line> lines = LinesOf(text);
  if (BlockLines(lines)) return RecipeMarkers::kOneBlock;
  for (const Line& line : lines) {
    if (line.text == kRecipeBegin || line.text == kRecipeEnd) {
      return RecipeMarkers::kBroken;
    }
  }
  return RecipeMarkers::kNone;
}

std::string WithRecipeBlock(const FileManagerRecipe& recipe,
                            std::string_view text,
                            const std::vector<std::string>& block) {
  if (MarkersIn(text) == RecipeMarkers::kBroken) return std::string(text);
  const std::vector<Line> lines = LinesOf(text);
  const std::string eol = LineEndOf(lines);
  std::string block_text;
  for (const std::string& line : block) block_text += line + eol;
  std::string out;
  auto append = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      out += std::string(lines[i].text) + std::string(lines[i].end);
    }
  };
  if (auto at = BlockLines(lines)) {
    append(0, at->first);
    out += block_text;
    append(at->second + 1, lines.size());
    return out;
  }
  const std::string name = recipe.name;
  size_t insert_at = 0;
  if (name == "mc") {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].text.starts_with("Version=")) {
        insert_at = i + 1;
        break;
      }
    }
  } else if (name == "lf") {
    insert_at = lines.size();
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

std::optional<std::vector<std::string>> RecipeExtensions(
    std::string_view text) {
  const std::vector<Line> lines = LinesOf(text);
  const auto at = BlockLines(lines);
  if (!at) return std::nullopt;
  std::vector<std::string> exts;
  for (size_t i = at->first; i < at->second; ++i) {
    std::string_view line = lines[i].text;
    if (!line.starts_with(kMcRegexPrefix) || !line.ends_with(kMcRegexSuffix)) {
      continue;
    }
    line.remove_prefix(std::string_view(kMcRegexPrefix).size());
    line.remove_suffix(std::string_view(kMcRegexSuffix).size());
    std::string ext;
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '\\' && k + 1 < line.size()) {
        ext += line[++k];
      } else if (line[k] == '|') {
        exts.push_back(ext);
        ext.clear();
      } else {
        ext += line[k];
      }
    }
    if (!ext.empty()) exts.push_back(ext);
  }
  return exts;
}

}  // namespace routepik
