#include "assoc/kind_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/failure.h"
#include "console/text_file.h"
#include "openwith/association_file.h"
#include "openwith/openwith_test.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

using KindFileTest = OpenWithTest;

std::string Lines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\r\n";
  return out;
}

// What each file makes routepik do, problem by problem (severity, line, a
// piece of the text), and whether routepik's own reader refuses it.
TEST_F(KindFileTest, FindsEveryProblemWithItsLineAndAgreesWithTheReader) {
  using P = Problem;
  // says need only occur somewhere in the problem's text, so the wording around it can change
  // without breaking a case.
  struct Expected {
    P::Severity severity;
    int line;
    const char* says;
  };
  const std::string long_line = "echo\x12" + std::string(40000, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Expected> problems;
    int read, shown;
  } cases[] = {
      {"a clean file", "echo\x12\r\ncd\x10-l\r\n", {}, 2, 2},
      {"lines ended by LF alone", "echo\x12\ncd\x10-l\n", {}, 2, 2},
      {"mcedit appended by hand",
       "echo\x12\r\nmcedit\r\n",
       {{P::kError, 2, "no placement character"}}, 2, 0},
      {"an empty line among the lines read",
       "echo\x12\r\n\r\ncd\x12\r\n",
       {{P::kError, 2, "an empty line"}}, 3, 0},
      {"a blank last line", "echo\x12\r\n\r\n",
       {{P::kError, 2, "an empty line"}}, 2, 0},
      {"an empty file", "", {{P::kError, 0, "empty"}}, 0, 0},
      {"data that ends at once", "\x1a" "echo\x12\r\n",
       {{P::kError, 0, "empty"}}, 0, 0},
      {"an empty program from entry B on",
       "echo\x12\r\n\x12\r\ncd\x12\r\n",
       {{P::kWarning, 2, "entry B has no program"}}, 3, 1},
      {"21 lines", Lines(21, "echo\x12"),
       {{P::kWarning, 21, "never shows"}}, 21, 20},
      {"25 lines, a broken 22nd",
       Lines(21, "echo\x12") + "broken\r\n" + Lines(3, "echo\x12"),
       {{P::kWarning, 21, "never shows"},
        {P::kWarning, 22, "the 3 after it are never read"}},
       21, 20},
      {"a byte-order mark", "\xEF\xBB\xBF" "echo\x12\r\n",
       {{P::kWarning, 1, "byte-order mark"},
        {P::kWarning, 1, "found neither"}},
       1, 1},
      {"a line of 40,005 characters", long_line + "\r\ncd\x12\r\n",
       {{P::kWarning, 1, "40,005 characters"},
        {P::kError, 1, "no placement character"}},
       3, 0},
      {"a program that is nowhere",
       "echo\x12\r\nC:\\NOWHERE\\X.EXE\x10\r\n",
       {{P::kWarning, 2, "\"C:\\NOWHERE\\X.EXE\" is found neither"}}, 2, 2},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so no case depends on what another left there.
    WriteHost("UTIL/TXT.DAT", c.bytes);
    const KindFile f = LoadKindFile("C:\\UTIL", "TXT", "");
    ASSERT_TRUE(f.exists) << c.what;
    EXPECT_EQ(f.read, c.read) << c.what;
    EXPECT_EQ(f.shown, c.shown) << c.what;
    // Asserted, not just expected, because the loop below indexes both lists with the same number.
    // Problems are compared by position, so the table also fixes their order within a line.
    ASSERT_EQ(f.problems.size(), c.problems.size()) << c.what;
    for (size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(f.problems[i].severity, c.problems[i].severity) << c.what;
      EXPECT_EQ(f.problems[i].line, c.problems[i].line) << c.what;
      EXPECT_NE(f.problems[i].text.find(c.problems[i].says), std::string::npos)
          << c.what << ": " << f.problems[i].text;
    }
    // The same file goes through routepik's own reader, and a raised Failure is its refusal. Cases
    // with warnings alone must pass it, the broken 22nd line among them.
    bool reader_fails = false;
    try {
      EntryList programs, options, placements;
      ReadAssociationFile("C:\\UTIL\\TXT.DAT", &programs, &options,
                          &placements);
    } catch (const Failure&) {
      reader_fails = true;
      // The reader may raise with its file still open, so open files are dropped before the next
      // case reads.
      DiscardAllFiles();
    }
    EXPECT_EQ(f.Fails(), reader_fails) << c.what;
  }
}

TEST_F(KindFileTest, AFileRoutepikDoesNotSeeIsNoFile) {
  EXPECT_FALSE(LoadKindFile("C:\\UTIL", "TXT", "").exists);
  MakeDir("UTIL/TXT.DAT");  // a directory never matches
  EXPECT_FALSE(LoadKindFile("C:\\UTIL", "TXT", "").exists);
}

TEST_F(KindFileTest, ListsTheKindsOfTheInstallDirectory) {
  for (const char* name : {"TXT.DAT", "mod.dat", "AB.DAT", "C.DAT", "EXT.BAT",
                           ".HID.DAT", "LONG.DAT", "A.B.DAT"}) {
    WriteHost(std::string("UTIL/") + name, "echo\x12\r\n");
  }
  EXPECT_EQ(KindsIn("C:\\UTIL"),
            (std::vector<std::string>{"AB", "C", "MOD", "TXT"}));
  EXPECT_EQ(KindsIn("C:\\NOWHERE"), std::vector<std::string>{});
}

TEST_F(KindFileTest, ReplacesTheFileWholeOrRemovesIt) {
  WriteHost("UTIL/TXT.DAT", "old\x12\n");
  // The old line ended in LF alone; the new ones must all end in CR LF, with nothing of the old
  // text left.
  ReplaceKindFile("C:\\UTIL\\TXT.DAT", {"echo\x12", "cd\x10-l"});
  EXPECT_EQ(ReadHost("UTIL/TXT.DAT"), "echo\x12\r\ncd\x10-l\r\n");
  ReplaceKindFile("C:\\UTIL\\TXT.DAT", {});
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
  // Read-only holds for every user, root too.
  WriteHost("UTIL/MOD.DAT", "mpv\x12\r\n");
  // No write bit is left for anyone. The loop then tries a replacement and a removal, since an
  // unlink on the host depends on the directory's permissions and would succeed without the check.
  SetFilePermissions(HostPath("UTIL/MOD.DAT"), 0444);
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"vlc\x12"}, std::vector<std::string>{}}) {
    try {
      ReplaceKindFile("C:\\UTIL\\MOD.DAT", lines);
      ADD_FAILURE() << "a read-only file was replaced";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), kPathFileAccessError);
    }
    EXPECT_EQ(ReadHost("UTIL/MOD.DAT"), "mpv\x12\r\n");
  }
  // A link to a file outside every drive is never written through.
  const std::string outside = root_ + "-outside.dat";
  { std::ofstream(outside, std::ios::binary) << "far\x12\r\n"; }
  std::error_code error;
  // The link's own name lies in the install directory, and only its target is off the drives, so a
  // check of the name alone would let this write pass.
  std::filesystem::create_symlink(outside, HostPath("UTIL/FAR.DAT"), error);
  ASSERT_FALSE(error) << error.message();
  try {
    ReplaceKindFile("C:\\UTIL\\FAR.DAT", {"near\x12"});
    ADD_FAILURE() << "a file outside the drive map was written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kPathFileAccessError);
  }
  // The failure code alone would not show that the target was spared, so its bytes are read back
  // by host path.
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "far\x12\r\n");
  // This file lies beside the test root, not in it, so the test removes it itself.
  std::filesystem::remove(outside, error);
  // A link to a file on a drive is written through.
  std::filesystem::create_symlink(HostPath("XTG/NEAR.DAT"),
                                  HostPath("UTIL/NEA.DAT"), error);
  ASSERT_FALSE(error) << error.message();
  // The link is made before its target and dangles until this write creates the file.
  WriteHost("XTG/NEAR.DAT", "old\x12\r\n");
  ReplaceKindFile("C:\\UTIL\\NEA.DAT", {"new\x12"});
  // Reading the target under its own name shows that the link was followed; had the link been
  // replaced by a plain file, the old line would still be here.
  EXPECT_EQ(ReadHost("XTG/NEAR.DAT"), "new\x12\r\n");
}

}  // namespace
}  // namespace routepik
