#include "assoc/entry_change.h"

#include <gtest/gtest.h>

#include "assoc/assoc_command_test.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, AddWritesTheExactFormatAndKeepsUntouchedBytes) {
  struct Case {
    std::vector<std::string> words;
    std::string before, after;
  } cases[] = {
      {{"add", "TXT", "less"}, "<none>", "less\x12\r\n"},
      {{"add", "readme.txt", "C:\\BIN\\VIEW.EXE", "--after", "--options",
        "/V"},
       "<none>", "C:\\BIN\\VIEW.EXE\x10/V\r\n"},
      {{"add", "txt", "vi", "--before", "--options=-R -x"}, "<none>",
       "vi\x11-R -x\r\n"},
      {{"add", "TXT", "mpv", "--after"}, "<none>", "mpv\x10\r\n"},
      {{"add", "TXT", "new", "--at", "b"},
       "a\x12\r\nb\x10 x \r\n",
       "a\x12\r\nnew\x12\r\nb\x10 x \r\n"},
      // A hand-written entry (18 with options) keeps its bytes; lines
      // ended by LF alone get CR LF.
      {{"add", "TXT", "z"}, "a\x12opt\nb\x11\n", "a\x12opt\r\nb\x11\r\nz\x12\r\n"},
      {{"add", "TXT", "caf\xc3\xa9"}, "<none>", "caf\x82\x12\r\n"},
  };
  for (const Case& c : cases) {
    if (c.before == "<none>") {
      RemoveHost("UTIL/TXT.DAT");
    } else {
      WriteHost("UTIL/TXT.DAT", c.before);
    }
    EXPECT_EQ(Run(c.words), 0) << c.words[2] << err_.str();
    EXPECT_EQ(Dat("TXT"), c.after) << c.words[2];
  }
  // Every change took the lock a teaching routepik takes.
  EXPECT_TRUE(Exists("UTIL/.TXT.DAT.lock"));
}

TEST_F(AssocCommandTest, RemoveTakesOneEntryAndTheLastOneTakesTheFile) {
  WriteHost("UTIL/TXT.DAT", "a\x12\r\nb\x10-x\r\nc\x11\r\n");
  EXPECT_EQ(Run({"remove", "TXT", "b"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), "a\x12\r\nc\x11\r\n");
  EXPECT_EQ(Run({"remove", "TXT", "A"}), 0);
  EXPECT_EQ(Run({"remove", "TXT", "A"}), 0);
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
  // A read-only file is the user's own: never changed, never removed.
  WriteHost("UTIL/MOD.DAT", "mpv\x12\r\n");
  SetFilePermissions(HostPath("UTIL/MOD.DAT"), 0444);
  EXPECT_EQ(Run({"remove", "MOD", "A"}), 1);
  EXPECT_NE(err_.str().find("Path/File access error"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Dat("MOD"), "mpv\x12\r\n");
}

}  // namespace
}  // namespace routepik
