#include "assoc/seeding.h"

#include <gtest/gtest.h>

#include <map>

#include "assoc/mailcap.h"
#include "assoc/mime_types.h"
#include "openwith/association_file.h"

namespace routepik {
namespace {

TEST(SeedingTest, CommandsBecomeEntriesAsATeachingWritesThem) {
  const auto kMail = CommandSource::kMailcap;
  const auto kDesk = CommandSource::kDesktop;
  struct Case {
    const char* command;
    CommandSource source;
    const char* program;  // nullptr: left out
    int code;
    const char* options;
  } cases[] = {
      {"less %s", kMail, "less", NoPlacement, ""},
      {"less '%s'", kMail, "less", NoPlacement, ""},
      {"less \"%s\"", kMail, "less", NoPlacement, ""},
      {"less -N %s", kMail, "less", OptionsBefore, "-N"},
      {"mpv %s --loop  --mute", kMail, "mpv", OptionsAfter, "--loop --mute"},
      {"firefox %u", kDesk, "firefox", NoPlacement, ""},
      {"gimp %i %c %U", kDesk, "gimp", NoPlacement, ""},
      {"vim -R %F", kDesk, "vim", OptionsBefore, "-R"},
      {"/usr/bin/w3m -T text/html %s", kMail, "/usr/bin/w3m", OptionsBefore,
       "-T text/html"},
      {"a -x %s -y", kMail, nullptr, 0, ""},
      {"less %s | cat", kMail, nullptr, 0, ""},
      {"less < %s", kMail, nullptr, 0, ""},
      {"sh -c 'less %s'", kMail, nullptr, 0, ""},
      {"less --file=%s", kMail, nullptr, 0, ""},
      {"nroff -mandoc", kMail, nullptr, 0, ""},
      {"view %t %s", kMail, nullptr, 0, ""},
      {"less %s %s", kMail, nullptr, 0, ""},
      {"%s", kMail, nullptr, 0, ""},
      {"FOO=1 less %s", kMail, nullptr, 0, ""},
      {"less %f", kMail, nullptr, 0, ""},
      {"xterm", kDesk, nullptr, 0, ""},
      {"x %f %%", kDesk, nullptr, 0, ""},
      {"less $HOME/%s", kMail, nullptr, 0, ""},
      {"a-program-name-longer-than-30-chars %s", kMail, nullptr, 0, ""},
      {"less --an-option-longer-than-thirty-c %s", kMail, nullptr, 0, ""},
      {"", kMail, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<AssocEntry> entry =
        EntryOfCommand(c.command, c.source, &why);
    if (c.program == nullptr) {
      EXPECT_FALSE(entry) << c.command;
      EXPECT_NE(why, "") << c.command;
      continue;
    }
    ASSERT_TRUE(entry) << c.command << ": " << why;
    EXPECT_EQ(*entry, (AssocEntry{c.program, c.code, c.options})) << c.command;
  }
}

TEST(SeedingTest, KindsComeFromExtensionsAndTheirTypesPrograms) {
  SeedInput input;
  input.extension_types = {
      {"txt", {{"text/plain"}}},   {"jpeg", {{"image/jpeg"}}},
      {"mpeg", {{"video/mpeg"}}},  {"html", {{"text/html"}}},
      {"xhtml", {{"text/html"}}},  {"c", {{"text/x-c"}}},
      {"md", {{"text/markdown"}}}, {"dat", {{"application/x-none"}}},
      {"a+b", {{"text/plain"}}},
  };
  input.mailcap = {
      {"text/*", "more %s", true, false, false},
      {"text/plain", "gedit %s", false, false, false},
      {"text/plain", "less %s", true, false, false},
      {"text/plain", "view %s", true, false, true},
      {"text/plain", "cat %s", false, true, false},
      {"image/jpeg", "feh %s", false, false, false},
      {"video/mpeg", "mpv %s", false, false, false},
      {"text/html", "w3m %s", true, false, false},
      {"text/plain", "absent %s", true, false, false},
  };
  input.desktop = [](const std::string& type) -> std::vector<DesktopProgram> {
    if (type != "text/plain") return {};
    return {{"mousepad %U", false, true},
            {"less %f", true, false},
            {"vim %F", true, false}};
  };
  input.installed = [](const std::string& program) {
    return program != "absent";
  };
  input.shortest_kind = 1;
  const SeedResult result = SeedKinds(input);
  std::map<std::string, const SeededKind*> kinds;
  for (const SeededKind& k : result.kinds) kinds[k.kind] = &k;
  // .jpeg and .mpeg share PEG.DAT, .jpeg first (the earlier of equal
  // weights); .html and .xhtml agree on TML.
  ASSERT_EQ(kinds.count("PEG"), 1u);
  EXPECT_EQ(kinds["PEG"]->extensions,
            (std::vector<std::string>{"jpeg", "mpeg"}));
  EXPECT_EQ(kinds["PEG"]->entries,
            (std::vector<AssocEntry>{{"feh", NoPlacement, ""},
                                     {"mpv", NoPlacement, ""}}));
  EXPECT_EQ(SharingOfKind(*kinds["PEG"]),
            "image/jpeg (.jpeg), video/mpeg (.mpeg)");
  ASSERT_EQ(kinds.count("TML"), 1u);
  EXPECT_EQ(SharingOfKind(*kinds["TML"]), "");
  EXPECT_EQ(kinds["TML"]->extensions,
            (std::vector<std::string>{"html", "xhtml"}));
  ASSERT_EQ(kinds.count("C"), 1u);
  ASSERT_EQ(kinds.count("MD"), 1u);
  // A kind without programs gives no file.
  EXPECT_EQ(kinds.count("DAT"), 0u);
  ASSERT_EQ(kinds.count("TXT"), 1u);
  const SeededKind& txt = *kinds["TXT"];
  const std::vector<AssocEntry> want = {
      {"mousepad", NoPlacement, ""}, {"more", NoPlacement, ""},
      {"less", NoPlacement, ""},     {"vim", NoPlacement, ""},
      {"gedit", NoPlacement, ""},
  };
  EXPECT_EQ(txt.entries, want);
  EXPECT_EQ(txt.sources,
            (std::vector<std::string>{"desktop", "mailcap", "mailcap",
                                      "desktop", "mailcap"}));
  std::vector<std::string> left_out;
  for (const LeftOut& l : txt.left_out) left_out.push_back(l.command);
  EXPECT_EQ(left_out,
            (std::vector<std::string>{"view %s", "absent %s", "cat %s"}));
  for (const SkippedExtension& s : result.skipped) {
    EXPECT_EQ(s.extension, "a+b") << s.why;
  }

  input.only = std::set<std::string>{"md"};
  const SeedResult only = SeedKinds(input);
  ASSERT_EQ(only.kinds.size(), 1u);
  EXPECT_EQ(only.kinds[0].kind, "MD");

  input.only.reset();
  input.shortest_kind = 3;
  for (const SeededKind& k : SeedKinds(input).kinds) {
    EXPECT_GE(k.kind.size(), 3u) << k.kind;
  }
}

// A type takes its own programs, then its aliases', then its parents',
// nearest first; a kind its types' in turn, the commoner extension's type
// first. Each entry once, at its first place.
TEST(SeedingTest, ATypeTakesTheProgramsOfItsAliasesAndParentsAfterItsOwn) {
  SeedInput input;
  input.extension_types = {
      {"sh", {{"application/x-shellscript"}}},
      {"txt", {{"text/plain"}}},
      {"log", {{"text/x-log"}}},
      {"json", {{"application/json", 50, 7}}},
      {"geojson", {{"application/geo+json", 50, 3}}},
      {"html", {{"text/html", 40, 1}}},
      {"xhtml", {{"application/xhtml+xml", 50, 2}}},
      {"jpeg", {{"image/jpeg", 50, 9}}},
      {"mpeg", {{"video/mpeg", 50, 8}}},
      {"java", {{"text/x-java"}}},
  };
  input.shortest_kind = 1;
  ReadAliases("text/x-sh application/x-shellscript\n", &input.relations);
  ReadSubclasses(
      "application/x-shellscript text/plain\n"
      "application/json application/javascript\n"
      "application/javascript text/plain\n"
      "application/geo+json application/json\n"
      "text/x-java text/x-csrc\n"
      "text/x-csrc text/plain\n",
      &input.relations);
  input.mailcap = ReadMailcap(
      "text/plain; less %s; needsterminal\n"
      "text/*; more %s; needsterminal\n"
      "text/plain; gedit %s\n"
      "text/*; view %s; test=test -n \"$DISPLAY\"\n"
      "application/x-shellscript; shcheck %s\n"
      "text/x-sh; shview %s; needsterminal\n"
      "application/javascript; node %s\n"
      "text/html; lynx %s; needsterminal\n"
      "application/xhtml+xml; w3m %s; needsterminal\n"
      "image/jpeg; feh %s\n"
      "video/mpeg; mpv %s\n"
      "text/x-csrc; cview %s; needsterminal\n");
  std::map<std::string, int> asked;
  input.desktop = [&asked](const std::string& type) {
    ++asked[type];
    std::vector<DesktopProgram> programs;
    if (type == "application/x-shellscript") programs = {{"vim %F", true}};
    if (type == "text/plain") {
      programs = {{"mousepad %U", false, true}, {"vim %F", true}};
    }
    return programs;
  };
  const SeedResult result = SeedKinds(input);
  std::map<std::string, const SeededKind*> kinds;
  for (const SeededKind& k : result.kinds) kinds[k.kind] = &k;
  struct Case {
    const char* kind;
    std::vector<std::string> programs;
    const char* sharing;
  } cases[] = {
      // Its own (the terminal's first), its alias text/x-sh's (text/*
      // where it stands in the file), then text/plain's (its default
      // first); more and vim once.
      {"SH",
       {"vim", "shcheck", "more", "shview", "mousepad", "less", "gedit"},
       ""},
      {"TXT", {"mousepad", "less", "more", "vim", "gedit"}, ""},
      // text/* is no parent: text/x-log takes no text/plain program.
      {"LOG", {"more"}, ""},
      // Parents breadth first: text/x-csrc, then its parent text/plain.
      {"AVA", {"more", "cview", "mousepad", "less", "vim", "gedit"}, ""},
      // The heavier glob first, then the earlier place in the data; text/*
      // matches text/html before its lynx line.
      {"TML",
       {"w3m", "more", "lynx"},
       "application/xhtml+xml (.xhtml), text/html (.html)"},
      {"PEG", {"mpv", "feh"}, "video/mpeg (.mpeg), image/jpeg (.jpeg)"},
      {"SON",
       {"node", "mousepad", "less", "more", "vim", "gedit"},
       "application/geo+json (.geojson), application/json (.json)"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kinds.count(c.kind), 1u) << c.kind;
    std::vector<std::string> programs;
    for (const AssocEntry& e : kinds[c.kind]->entries) {
      programs.push_back(e.program);
    }
    EXPECT_EQ(programs, c.programs) << c.kind;
    EXPECT_EQ(SharingOfKind(*kinds[c.kind]), c.sharing) << c.kind;
  }
  EXPECT_EQ(TypesOfKind(*kinds["TML"]), "application/xhtml+xml, text/html");
  // The test= entry matches at three places of SH's walk: left out once.
  int view = 0;
  for (const LeftOut& l : kinds["SH"]->left_out) view += l.command == "view %s";
  EXPECT_EQ(view, 1);
  EXPECT_EQ(asked["text/plain"], 1);
  EXPECT_TRUE(result.skipped.empty());

  // A kind's entries stay what they are when only some extensions are
  // seeded.
  input.only = std::set<std::string>{"html"};
  const SeedResult only = SeedKinds(input);
  ASSERT_EQ(only.kinds.size(), 1u);
  EXPECT_EQ(only.kinds[0].extensions, std::vector<std::string>{"html"});
  EXPECT_EQ(only.kinds[0].entries, kinds["TML"]->entries);
}

TEST(SeedingTest, AKindTakesTwentyEntriesAtMost) {
  SeedInput input;
  input.extension_types = {{"txt", {{"text/plain"}}}};
  for (int i = 0; i < 25; ++i) {
    input.mailcap.push_back(
        {"text/plain", "p" + std::to_string(i) + " %s", true, false, false});
  }
  const SeedResult result = SeedKinds(input);
  ASSERT_EQ(result.kinds.size(), 1u);
  EXPECT_EQ(result.kinds[0].entries.size(), 20u);
  EXPECT_EQ(result.kinds[0].left_out.size(), 5u);

  // Its parent's programs after its own, twenty in all.
  input.extension_types = {{"sh", {{"application/x-shellscript"}}}};
  input.shortest_kind = 1;
  ReadSubclasses("application/x-shellscript text/plain\n", &input.relations);
  for (int i = 0; i < 15; ++i) {
    input.mailcap.push_back({"application/x-shellscript",
                             "s" + std::to_string(i) + " %s", true, false,
                             false});
  }
  const SeedResult sh = SeedKinds(input);
  ASSERT_EQ(sh.kinds.size(), 1u);
  ASSERT_EQ(sh.kinds[0].entries.size(), 20u);
  EXPECT_EQ(sh.kinds[0].entries[0].program, "s0");
  EXPECT_EQ(sh.kinds[0].entries[14].program, "s14");
  EXPECT_EQ(sh.kinds[0].entries[15].program, "p0");
  EXPECT_EQ(sh.kinds[0].left_out.size(), 20u);
}

}  // namespace
}  // namespace routepik
