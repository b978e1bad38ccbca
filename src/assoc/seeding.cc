#include "assoc/seeding.h"

#include <algorithm>
#include <map>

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
  // Extensions by the kind they would give, each with its likeliest type.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>>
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
  for (const auto& [kind, exts] : by_kind) {
    std::string type;
    std::vector<std::string> seeded;
    const bool one_type = std::all_of(exts.begin(), exts.end(), [&](auto& e) {
      return e.second == exts.front().second;
    });
    for (const auto& [ext, ext_type] : exts) {
      const bool own = ext.size() <= 3;
      if (one_type || own) {
        seeded.push_back(ext);
        type = ext_type;
      }
    }
    for (const auto& [ext, ext_type] : exts) {
      if (one_type || ext.size() <= 3) continue;
      if (!input.only || input.only->count(ext) > 0) {
        std::string others;
        for (const auto& [other, other_type] : exts) {
          if (other_type != ext_type) {
            others += (others.empty() ? "" : ", ") + std::string(".") + other +
                      " (" + other_type + ")";
          }
        }
        result.skipped.push_back(
            {ext, kind + ".DAT would be shared with " + others});
      }
    }
    if (input.only) {
      std::erase_if(seeded, [&](const std::string& ext) {
        return input.only->count(ext) == 0;
      });
    }
    if (seeded.empty()) continue;

    std::vector<Candidate> candidates;
    std::vector<DesktopProgram> desktop;
    if (input.desktop) desktop = input.desktop(type);
    for (const DesktopProgram& p : desktop) {
      if (p.is_default) {
        candidates.push_back({p.command, CommandSource::kDesktop, 0, ""});
      }
    }
    for (const MailcapEntry& m : input.mailcap) {
      if (!MailcapTypeMatches(m.type, type)) continue;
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
    SeededKind seeded_kind;
    seeded_kind.kind = kind;
    seeded_kind.mime_type = type;
    seeded_kind.extensions = seeded;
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

}  // namespace routepik
