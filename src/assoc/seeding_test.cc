#include "assoc/seeding.h"

#include <gtest/gtest.h>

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

TEST(SeedingTest, KindsComeFromExtensionsThatAgreeOnTheirType) {
  SeedInput input;
  input.extension_types = {
      {"txt", {"text/plain"}},   {"jpeg", {"image/jpeg"}},
      {"mpeg", {"video/mpeg"}},  {"html", {"text/html"}},
      {"xhtml", {"text/html"}},  {"c", {"text/x-c"}},
      {"md", {"text/markdown"}}, {"dat", {"application/x-none"}},
      {"a+b", {"text/plain"}},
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
  // .jpeg and .mpeg would share PEG.DAT; .html and .xhtml agree on TML.
  EXPECT_EQ(kinds.count("PEG"), 0u);
  ASSERT_EQ(kinds.count("TML"), 1u);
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
  bool peg_said = false;
  for (const SkippedExtension& s : result.skipped) {
    if (s.extension == "jpeg" && s.why.find("mpeg") != std::string::npos) {
      peg_said = true;
    }
  }
  EXPECT_TRUE(peg_said);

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

TEST(SeedingTest, AKindTakesTwentyEntriesAtMost) {
  SeedInput input;
  input.extension_types = {{"txt", {"text/plain"}}};
  for (int i = 0; i < 25; ++i) {
    input.mailcap.push_back(
        {"text/plain", "p" + std::to_string(i) + " %s", true, false, false});
  }
  const SeedResult result = SeedKinds(input);
  ASSERT_EQ(result.kinds.size(), 1u);
  EXPECT_EQ(result.kinds[0].entries.size(), 20u);
  EXPECT_EQ(result.kinds[0].left_out.size(), 5u);
}

}  // namespace
}  // namespace routepik
