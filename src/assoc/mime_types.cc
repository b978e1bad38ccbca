#include "assoc/mime_types.h"

#include <algorithm>
#include <cstdlib>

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

void AddType(const std::string& ext, std::string_view type,
             ExtensionTypes* into) {
  std::vector<std::string>& types = (*into)[ext];
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    types.emplace_back(type);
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
  for (const Glob& g : globs) AddType(g.ext, g.type, into);
}

void ReadMimeTypes(std::string_view text, ExtensionTypes* into) {
  ForEachLine(text, [&](std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > start) words.push_back(line.substr(start, i - start));
    }
    if (words.size() < 2 || !IsMimeType(words[0])) return;
    for (size_t w = 1; w < words.size(); ++w) {
      if (IsPlainExtension(words[w])) {
        AddType(LowerAscii(words[w]), words[0], into);
      }
    }
  });
}

}  // namespace routepik
