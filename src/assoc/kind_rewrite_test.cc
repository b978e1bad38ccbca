#include "assoc/kind_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assoc/assoc_command_test.h"
#include "testing/fake_desktop_programs.h"

namespace routepik {
namespace {

constexpr char kFour[] = "a\x12\r\nb\x12\r\nc\x12\r\nd\x12\r\n";
// C has no program: the chooser shows A and B only.
constexpr char kHidden[] = "a\x12\r\nb\x12\r\n\x12\r\nd\x12\r\n";

// move: the entry to its new letter, those between shifted by one, the
// file otherwise as it was; refused where the format or an entry without
// a program would lose what the chooser shows.
TEST_F(AssocCommandTest, MoveGivesAnEntryAnotherLetter) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> words;
    int status;
    std::string after;  // the file afterwards
  } cases[] = {
      {"to the front",
       kFour,
       {"C", "--to", "A"},
       0,
       "c\x12\r\na\x12\r\nb\x12\r\nd\x12\r\n"},
      {"to the end",
       kFour,
       {"a", "--to", "d"},
       0,
       "b\x12\r\nc\x12\r\nd\x12\r\na\x12\r\n"},
      {"one down",
       kFour,
       {"B", "--to=C"},
       0,
       "a\x12\r\nc\x12\r\nb\x12\r\nd\x12\r\n"},
      {"where it is", kFour, {"B", "--to", "B"}, 0, kFour},
      {"from past the last entry", kFour, {"E", "--to", "A"}, 1, kFour},
      {"to past the last entry", kFour, {"A", "--to", "E"}, 1, kFour},
      {"options and their bytes kept",
       "a\x10-x y\r\nb\x11\tz\n",
       {"B", "--to", "A"},
       0,
       "b\x11\tz\r\na\x10-x y\r\n"},
      {"an entry moved behind an empty program",
       kHidden,
       {"A", "--to", "D"},
       1,
       kHidden},
      {"a shown entry pushed behind one",
       kHidden,
       {"B", "--to", "D"},
       1,
       kHidden},
      {"a hidden entry brought to the front",
       kHidden,
       {"D", "--to", "A"},
       0,
       "d\x12\r\na\x12\r\nb\x12\r\n\x12\r\n"},
      {"the empty program moved to the end",
       kHidden,
       {"C", "--to", "D"},
       0,
       "a\x12\r\nb\x12\r\nd\x12\r\n\x12\r\n"},
      {"a file routepik refuses",
       "a\x12\r\nmcedit\r\n",
       {"A", "--to", "B"},
       1,
       "a\x12\r\nmcedit\r\n"},
      {"no file", "", {"A", "--to", "B"}, 1, ""},
      {"no --to", kFour, {"A"}, 2, kFour},
      {"no letter to go to", kFour, {"A", "--to", "U"}, 2, kFour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file.empty()) {
      RemoveHost("UTIL/TXT.DAT");
    } else {
      WriteHost("UTIL/TXT.DAT", c.file);
    }
    std::vector<std::string> words = {"move", "TXT"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Run(words), c.status) << err_.str();
    EXPECT_EQ(Dat("TXT"), c.after.empty() ? "<none>" : c.after);
    EXPECT_EQ(err_.str().empty(), c.status == 0) << err_.str();
  }
  // What it did, in the chooser's letters.
  WriteHost("UTIL/TXT.DAT", kFour);
  ASSERT_EQ(Run({"move", "readme.txt", "D", "--to", "B"}), 0);
  EXPECT_EQ(out_.str(),
            "Moved D) d to B) in C:\\UTIL\\TXT.DAT: A) a, B) d, C) b, D) c\n");
  EXPECT_EQ(Run({"add", "TXT", "e", "--to", "A"}), 2);
}

// reset in process: the machine's MIME data, mailcap and desktop entries
// given by the test, as init's tests give them.
class ResetTest : public AssocCommandTest {
 protected:
  void SetUp() override {
    AssocCommandTest::SetUp();
    for (const char* dir : {"data", "xdg", "xdg/mime", "bin"}) MakeDir(dir);
    host().SetEnv("XDG_DATA_HOME", HostPath("data"));
    host().SetEnv("MAILCAPS", HostPath("mailcap"));
    host().SetEnv("PATH", HostPath("bin"));
    WriteHost("xdg/mime/globs2",
              "50:text/x-rp-plain:*.rpt\n"
              "50:text/x-rp-none:*.rpn\n");
    WriteHost("mailcap",
              "text/x-rp-plain; rpview %s; needsterminal\n"
              "text/x-rp-plain; rpview -N %s; needsterminal\n");
    for (const char* program : {"rpview", "rpdesk"}) {
      WriteHost(std::string("bin/") + program, "#!/bin/sh\n");
      std::filesystem::permissions(HostPath(std::string("bin/") + program),
                                   std::filesystem::perms::owner_all);
    }
    desktop_.programs["text/x-rp-plain"] = {{"rpdesk %U", false, true}};
  }

  FakeDesktopPrograms desktop_;
};

// The desktop's default first, then the programs that run in a terminal.
constexpr char kSeeded[] = "rpdesk\x12\r\nrpview\x12\r\nrpview\x11-N\r\n";
constexpr char kMine[] = "mine\x12\r\n";

TEST_F(ResetTest, PutsWhatSeedingGivesAfterAskingOrWithYes) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool interactive;
    std::optional<std::string> answer;
    int status;
    std::string after;
  } cases[] = {
      {"off a terminal without --yes", {"RPT"}, false, std::nullopt, 2, kMine},
      {"with --yes", {"RPT", "--yes"}, false, std::nullopt, 0, kSeeded},
      {"asked, and yes", {"notes.rpt"}, true, "y", 0, kSeeded},
      {"asked, and no", {"RPT"}, true, "n", 1, kMine},
      {"asked, and no answer", {"RPT"}, true, std::nullopt, 1, kMine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("UTIL/RPT.DAT", kMine);
    interactive_ = c.interactive;
    answers_.clear();
    if (c.answer) answers_.push_back(*c.answer);
    std::vector<std::string> words = {"reset"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Run(words), c.status) << err_.str();
    EXPECT_EQ(Dat("RPT"), c.after);
  }
  interactive_ = false;
  // What it shows first, and what it did.
  WriteHost("UTIL/RPT.DAT", kMine);
  ASSERT_EQ(Run({"reset", "RPT", "--yes"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "RPT now:     A) mine\n"
            "RPT reset to: A) rpdesk, B) rpview, C) rpview\n"
            "Reset C:\\UTIL\\RPT.DAT: A) rpdesk, B) rpview, C) rpview\n");
  // A kind without a file gets one.
  RemoveHost("UTIL/RPT.DAT");
  EXPECT_EQ(Run({"reset", "RPT", "--yes"}), 0) << err_.str();
  EXPECT_EQ(Dat("RPT"), kSeeded);
}

// Where seeding gives the kind nothing, reset says so and changes nothing.
TEST_F(ResetTest, ChangesNothingWhenSeedingGivesNothing) {
  struct Case {
    const char* what;
    const char* kind;
    bool database;
    const char* says;
  } cases[] = {
      {"no extension of the kind", "ZZZ", true, "names no extension"},
      {"no program for its type", "RPN", true, "seeding gives RPN no entries"},
      {"no desktop database", "RPT", false, "no XDG MIME database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = std::string("UTIL/") + c.kind + ".DAT";
    WriteHost(file, kMine);
    desktop_.has_database = c.database;
    EXPECT_EQ(Run({"reset", c.kind, "--yes"}), 1);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("is left as it is"), std::string::npos)
        << err_.str();
    EXPECT_EQ(ReadHost(file), kMine);
  }
}

// A kind file that init made and reset rewrote is the user's: init's undo
// keeps it.
TEST_F(ResetTest, ARewrittenKindIsNoLongerInitsOwn) {
  WriteHost("UTIL/RPT.DAT", kMine);
  MakeDir("data/routepik");
  const std::string made = "file\t0123\t" + HostPath("UTIL/RPT.DAT") + "\n";
  const std::string other = "file\t4567\t" + HostPath("UTIL/Q.DAT") + "\n";
  WriteHost("data/routepik/manifest", made + other);
  ASSERT_EQ(Run({"reset", "RPT", "--yes"}), 0) << err_.str();
  EXPECT_EQ(ReadHost("data/routepik/manifest"), other);
}

}  // namespace
}  // namespace routepik
