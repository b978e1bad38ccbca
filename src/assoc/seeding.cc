#include "assoc/seeding.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "assoc/kind.h"
#include "base/cp437.h"
#include "base/dos_chars.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

// The width of the teaching dialog's program and options fields.
constexpr size_t kFieldWidth = 30;
constexpr char kShellCharacters[] = "|&;<>()$`\\\"'*?!{}[]#~\n\r\t";

std::vector<std::string> WordsOf(std::string_view command) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    const size_t start = i;
    while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
    if (i > start) words.emplace_back(command.substr(start, i - start));
  }
  return words;
}

bool IsFileCode(std::string_view word, CommandSource source) {
  if (source == CommandSource::kMailcap) return word == "%s";
  return word == "%f" || word == "%F" || word == "%u" || word == "%U";
}

bool IsFileWord(std::string_view word, CommandSource source) {
  if (IsFileCode(word, source)) return true;
  if (word.size() >= 4 && (word.front() == '\'' || word.front() == '"') &&
      word.back() == word.front()) {
    return IsFileCode(word.substr(1, word.size() - 2), source);
  }
  return false;
}

std::string Joined(const std::vector<std::string>& words, size_t from,
                   size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (!text.empty()) text += ' ';
    text += words[i];
  }
  return text;
}

std::string SourceName(CommandSource source) {
  return source == CommandSource::kMailcap ? "mailcap" : "desktop";
}

struct Candidate {
  std::string command;
  CommandSource source;
  int rank;             // 0 the default, 1 in a terminal, 2 the others
  std::string refusal;  // a reason known before the command is read
};

// The commands of one type in their order: the default, then those that
// run in a terminal, then the others, mailcap's before the desktop's; the
// mailcap lines in *seen already are passed over, and those taken added.
std::vector<Candidate> CandidatesOfType(
    const std::string& type, const std::vector<DesktopProgram>& desktop,
    const std::vector<MailcapEntry>& mailcap,
    std::set<const MailcapEntry*>* seen) {
  std::vector<Candidate> candidates;
  for (const DesktopProgram& p : desktop) {
    if (p.is_default) {
      candidates.push_back({p.command, CommandSource::kDesktop, 0, ""});
    }
  }
  for (const MailcapEntry& m : mailcap) {
    if (!MailcapTypeMatches(m.type, type) || !seen->insert(&m).second) {
      continue;
    }
    std::string refusal;
    if (m.has_test) refusal = "its test= is a shell command";
    if (m.copious_output) refusal = "it is a copiousoutput filter";
    candidates.push_back({m.command, CommandSource::kMailcap,
                          m.needs_terminal ? 1 : 2, refusal});
  }
  for (const DesktopProgram& p : desktop) {
    if (p.is_default) continue;
    candidates.push_back(
        {p.command, CommandSource::kDesktop, p.terminal ? 1 : 2, ""});
  }
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
  return candidates;
}

}  // namespace

std::optional<AssocEntry> EntryOfCommand(std::string_view command,
                                         CommandSource source,
                                         std::string* why) {
  std::vector<std::string> words = WordsOf(command);
  if (source == CommandSource::kDesktop) {
    std::erase_if(words, [](const std::string& w) {
      return w == "%i" || w == "%c" || w == "%k";
    });
  }
  if (words.empty()) {
    *why = "no program";
    return std::nullopt;
  }
  std::optional<size_t> file;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (IsFileWord(word, source)) {
      if (file) {
        *why = "it names the file twice";
        return std::nullopt;
      }
      if (i == 0) {
        *why = "the file is no program";
        return std::nullopt;
      }
      file = i;
      continue;
    }
    const std::string code = source == CommandSource::kMailcap ? "%s" : "%f";
    if (word.find('%') != std::string::npos) {
      *why = source == CommandSource::kMailcap &&
                     word.find("%s") != std::string::npos
                 ? "%s inside a word needs a shell"
                 : "it needs a shell to fill in " + word;
      return std::nullopt;
    }
    if (word.find_first_of(kShellCharacters) != std::string::npos) {
      *why = "it needs a shell (" + word + ")";
      return std::nullopt;
    }
    if (i == 0 && word.find('=') != std::string::npos) {
      *why = "it needs a shell (the assignment " + word + ")";
      return std::nullopt;
    }
  }
  if (!file) {
    *why = source == CommandSource::kMailcap
               ? "it reads the file from standard input (no %s)"
               : "it takes no file";
    return std::nullopt;
  }
  const std::string before = Joined(words, 1, *file);
  const std::string after = Joined(words, *file + 1, words.size());
  if (!before.empty() && !after.empty()) {
    *why = "it has options on both sides of the file";
    return std::nullopt;
  }
  bool lossless = true;
  AssocEntry entry;
  entry.program = Utf8ToCp437(words[0], &lossless);
  entry.options = Utf8ToCp437(before.empty() ? after : before, &lossless);
  entry.code = !before.empty()  ? OptionsBefore
               : !after.empty() ? OptionsAfter
                                : NoPlacement;
  if (!lossless) {
    *why = "it holds a character that code page 437 has no form for";
    return std::nullopt;
  }
  if (entry.program.size() > kFieldWidth ||
      entry.options.size() > kFieldWidth) {
    *why = "it is longer than the 30 characters of a teaching's field";
    return std::nullopt;
  }
  const std::string problem = EntryProblem(entry);
  if (!problem.empty()) {
    *why = problem;
    return std::nullopt;
  }
  return entry;
}

std::optional<std::string> KindOfExtension(std::string_view ext,
                                           size_t shortest_kind) {
  if (!IsPlainExtension(ext)) return std::nullopt;
  if (ext.size() < shortest_kind) return std::nullopt;
  bool lossless = true;
  std::string folded = FoldDosName(Utf8ToCp437(ext, &lossless));
  if (!lossless) return std::nullopt;
  if (folded.size() > 3) folded = folded.substr(folded.size() - 3);
  // The kind must name a file DOS takes, and the extension a batch file.
  if (!IsDosNamePart(folded + ".DAT") ||
      !IsDosNamePart("X." + FoldDosName(Utf8ToCp437(ext)))) {
    return std::nullopt;
  }
  return folded;
}

SeedResult SeedKinds(const SeedInput& input) {
  SeedResult result;
  // Extensions by the kind they give, each with its likeliest type.
  std::map<std::string, std::vector<std::pair<std::string, ExtensionType>>>
      by_kind;
  for (const auto& [ext, types] : input.extension_types) {
    if (types.empty()) continue;
    const std::optional<std::string> kind =
        KindOfExtension(ext, input.shortest_kind);
    if (!kind) {
      if (!input.only || input.only->count(ext) > 0) {
        result.skipped.push_back(
            {ext, ext.size() < input.shortest_kind
                      ? "routepik names no association file after so short "
                        "an extension"
                      : "it gives no association file name DOS takes"});
      }
      continue;
    }
    by_kind[*kind].emplace_back(ext, types.front());
  }
  // Kinds share their types' parents (text/plain): each type is asked of
  // the desktop once.
  std::map<std::string, std::vector<DesktopProgram>> desktop_of;
  auto desktop =
      [&](const std::string& type) -> const std::vector<DesktopProgram>& {
    auto found = desktop_of.find(type);
    if (found == desktop_of.end()) {
      found = desktop_of
                  .emplace(type, input.desktop ? input.desktop(type)
                                               : std::vector<DesktopProgram>{})
                  .first;
    }
    return found->second;
  };
  for (const auto& [kind, exts] : by_kind) {
    SeededKind seeded_kind;
    seeded_kind.kind = kind;
    // The types by their commonest extension, the commoner first.
    std::vector<std::pair<ExtensionType, KindType>> types;
    for (const auto& [ext, ext_type] : exts) {
      const std::string& type = ext_type.type;
      auto same = std::find_if(types.begin(), types.end(), [&](const auto& t) {
        return t.second.mime_type == type;
      });
      if (same == types.end()) {
        types.push_back({ext_type, {ext_type.type, {}}});
        same = types.end() - 1;
      } else if (IsCommoner(ext_type, same->first)) {
        same->first = ext_type;
      }
      same->second.extensions.push_back(ext);
      if (!input.only || input.only->count(ext) > 0) {
        seeded_kind.extensions.push_back(ext);
      }
    }
    if (seeded_kind.extensions.empty()) continue;
    std::stable_sort(types.begin(), types.end(),
                     [](const auto& a, const auto& b) {
                       return IsCommoner(a.first, b.first);
                     });
    for (auto& t : types) seeded_kind.types.push_back(std::move(t.second));

    std::vector<Candidate> candidates;
    // A mailcap line or a desktop program is weighed once, at its first
    // place: text/* matches a type and its parent text/plain alike.
    std::set<const MailcapEntry*> mailcap_seen;
    std::set<std::string> desktop_seen;
    for (const KindType& kind_type : seeded_kind.types) {
      for (const std::string& type :
           TypeAndAncestors(input.relations, kind_type.mime_type)) {
        std::vector<Candidate> own =
            CandidatesOfType(type, desktop(type), input.mailcap, &mailcap_seen);
        for (Candidate& c : own) {
          if (c.source == CommandSource::kDesktop &&
              !desktop_seen.insert(c.command).second) {
            continue;
          }
          candidates.push_back(std::move(c));
        }
      }
    }
    for (const Candidate& candidate : candidates) {
      std::string why = candidate.refusal;
      std::optional<AssocEntry> entry;
      if (why.empty())
        entry = EntryOfCommand(candidate.command, candidate.source, &why);
      if (entry && input.installed &&
          !input.installed(Cp437ToUtf8(entry->program))) {
        why = Cp437ToUtf8(entry->program) + " is not installed";
        entry.reset();
      }
      if (entry &&
          std::find(seeded_kind.entries.begin(), seeded_kind.entries.end(),
                    *entry) != seeded_kind.entries.end()) {
        continue;
      }
      if (entry &&
          seeded_kind.entries.size() >= static_cast<size_t>(kMaxEntries)) {
        why = "the chooser shows 20 entries at most";
        entry.reset();
      }
      if (!entry) {
        seeded_kind.left_out.push_back(
            {candidate.command, SourceName(candidate.source), why});
        continue;
      }
      seeded_kind.entries.push_back(*entry);
      seeded_kind.sources.push_back(SourceName(candidate.source));
    }
    if (!seeded_kind.entries.empty() || !seeded_kind.left_out.empty()) {
      result.kinds.push_back(std::move(seeded_kind));
    }
  }
  return result;
}

std::string TypesOfKind(const SeededKind& kind) {
  std::string text;
  for (const KindType& t : kind.types) {
    text += (text.empty() ? "" : ", ") + t.mime_type;
  }
  return text;
}

std::string SharingOfKind(const SeededKind& kind) {
  if (kind.types.size() < 2) return "";
  std::string text;
  for (const KindType& t : kind.types) {
    text += (text.empty() ? "" : ", ") + t.mime_type + " (";
    for (size_t i = 0; i < t.extensions.size(); ++i) {
      text += (i == 0 ? "." : " .") + t.extensions[i];
    }
    text += ")";
  }
  return text;
}

}  // namespace routepik
