#include "assoc/mime_types.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "base/text_lines.h"

namespace routepik {
namespace {

constexpr size_t kMaxExtension = 64;

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsMimeType(std::string_view type) {
  const size_t slash = type.find('/');
  return slash != std::string_view::npos && slash > 0 &&
         slash + 1 < type.size() &&
         type.find_first_of(" \t/", slash + 1) == std::string_view::npos &&
         type.find_first_of(" \t") == std::string_view::npos;
}

// The next place in the data: after every type already read.
size_t NextOrder(const ExtensionTypes& types) {
  size_t next = 0;
  for (const auto& [ext, list] : types) next += list.size();
  return next;
}

void AddType(const std::string& ext, std::string_view type, long weight,
             size_t* order, ExtensionTypes* into) {
  std::vector<ExtensionType>& types = (*into)[ext];
  if (std::none_of(types.begin(), types.end(),
                   [type](const ExtensionType& t) { return t.type == type; })) {
    types.push_back({std::string(type), weight, (*order)++});
  }
}

// The blank-separated words of a line, up to a "#".
std::vector<std::string_view> WordsOf(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The two types of an aliases or subclasses line, when it is one.
bool TwoTypes(std::string_view line, std::string_view* first,
              std::string_view* second) {
  const std::vector<std::string_view> words = WordsOf(line);
  if (words.size() != 2 || !IsMimeType(words[0]) || !IsMimeType(words[1])) {
    return false;
  }
  *first = words[0];
  *second = words[1];
  return true;
}

void AddOnce(std::vector<std::string>* list, std::string_view type) {
  const std::string lower = LowerAscii(type);
  if (std::none_of(list->begin(), list->end(), [&](const std::string& t) {
        return LowerAscii(t) == lower;
      })) {
    list->emplace_back(type);
  }
}

}  // namespace

bool IsPlainExtension(std::string_view ext) {
  if (ext.empty() || ext.size() > kMaxExtension) return false;
  for (char c : ext) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 127 || c == '.' || c == '/' || c == '\\' || c == '*' ||
        c == '?' || c == '[' || c == ']' || c == ':') {
      return false;
    }
  }
  return true;
}

void ReadGlobs2(std::string_view text, ExtensionTypes* into) {
  struct Glob {
    long weight;
    // Among globs of one weight, as the MIME database ranks its matches of
    // a name in lower case: 0 a case-sensitive glob in lower case ("*.c:cs",
    // C), 1 a glob of any case ("*.C", C++), 2 a case-sensitive glob of
    // another case ("*.C:cs").
    int rank;
    size_t order;
    std::string ext;
    std::string type;
  };
  std::vector<Glob> globs;
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    const size_t first = line.find(':');
    if (first == std::string_view::npos) return;
    const size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) return;
    const std::string weight_text(line.substr(0, first));
    char* end = nullptr;
    const long weight = std::strtol(weight_text.c_str(), &end, 10);
    if (weight_text.empty() || end == nullptr || *end != '\0') return;
    const std::string_view type = line.substr(first + 1, second - first - 1);
    std::string_view glob = line.substr(second + 1);
    // Flags (":cs") follow the glob.
    const size_t flags = glob.find(':');
    const bool case_sensitive =
        flags != std::string_view::npos &&
        glob.substr(flags + 1).find("cs") != std::string_view::npos;
    glob = glob.substr(0, flags);
    if (!IsMimeType(type) || glob.size() < 3 || glob.substr(0, 2) != "*.") {
      return;
    }
    const std::string_view ext = glob.substr(2);
    if (!IsPlainExtension(ext)) return;
    const std::string lower = LowerAscii(ext);
    const int rank = !case_sensitive ? 1 : lower == ext ? 0 : 2;
    globs.push_back({weight, rank, globs.size(), lower, std::string(type)});
  });
  std::stable_sort(globs.begin(), globs.end(),
                   [](const Glob& a, const Glob& b) {
                     if (a.weight != b.weight) return a.weight > b.weight;
                     return a.rank < b.rank;
                   });
  size_t order = NextOrder(*into);
  for (const Glob& g : globs) AddType(g.ext, g.type, g.weight, &order, into);
}

void ReadMimeTypes(std::string_view text, ExtensionTypes* into) {
  size_t order = NextOrder(*into);
  ForEachLine(text, [&](std::string_view line) {
    const std::vector<std::string_view> words = WordsOf(line);
    if (words.size() < 2 || !IsMimeType(words[0])) return;
    for (size_t w = 1; w < words.size(); ++w) {
      if (IsPlainExtension(words[w])) {
        AddType(LowerAscii(words[w]), words[0], 0, &order, into);
      }
    }
  });
}

bool IsCommoner(const ExtensionType& a, const ExtensionType& b) {
  if (a.weight != b.weight) return a.weight > b.weight;
  return a.order < b.order;
}

void ReadAliases(std::string_view text, TypeRelations* into) {
  ForEachLine(text, [&](std::string_view line) {
    std::string_view alias, type;
    if (!TwoTypes(line, &alias, &type)) return;
    const std::string lower_alias = LowerAscii(alias);
    const std::string lower_type = LowerAscii(type);
    if (lower_alias == lower_type ||
        into->type_of_alias.count(lower_alias) > 0) {
      return;
    }
    into->type_of_alias.emplace(lower_alias, type);
    AddOnce(&into->aliases[lower_type], alias);
  });
}

void ReadSubclasses(std::string_view text, TypeRelations* into) {
  ForEachLine(text, [&](std::string_view line) {
    std::string_view type, parent;
    if (!TwoTypes(line, &type, &parent)) return;
    if (LowerAscii(type) == LowerAscii(parent)) return;
    AddOnce(&into->parents[LowerAscii(type)], parent);
  });
}

std::vector<std::string> TypeAndAncestors(const TypeRelations& relations,
                                          std::string_view type) {
  std::vector<std::string> found;
  std::set<std::string> seen;  // lower case
  auto add = [&](std::string_view t) {
    if (seen.insert(LowerAscii(t)).second) found.emplace_back(t);
  };
  auto listed = [](const std::map<std::string, std::vector<std::string>>& map,
                   const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::vector<std::string>{} : it->second;
  };
  // Each type of the walk, then its other names; found[next] is the next
  // whose parents are looked up, so they come breadth first.
  auto add_with_aliases = [&](std::string_view t) {
    const size_t before = found.size();
    add(t);
    if (found.size() == before) return;
    std::string lower = LowerAscii(t);
    if (auto named = relations.type_of_alias.find(lower);
        named != relations.type_of_alias.end()) {
      add(named->second);
      lower = LowerAscii(named->second);
    }
    for (const std::string& alias : listed(relations.aliases, lower)) {
      add(alias);
    }
  };
  add_with_aliases(type);
  for (size_t next = 0; next < found.size(); ++next) {
    for (const std::string& parent :
         listed(relations.parents, LowerAscii(found[next]))) {
      add_with_aliases(parent);
    }
  }
  return found;
}

}  // namespace routepik
