#include "assoc/entry_change.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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
      {{"add", "readme.txt", "C:\\BIN\\VIEW.EXE", "--after", "--options", "/V"},
       "<none>",
       "C:\\BIN\\VIEW.EXE\x10/V\r\n"},
      {{"add", "txt", "vi", "--before", "--options=-R -x"},
       "<none>",
       "vi\x11-R -x\r\n"},
      {{"add", "TXT", "mpv", "--after"}, "<none>", "mpv\x10\r\n"},
      {{"add", "TXT", "new", "--at", "b"},
       "a\x12\r\nb\x10 x \r\n",
       "a\x12\r\nnew\x12\r\nb\x10 x \r\n"},
      // A hand-written entry (18 with options) keeps its bytes; lines
      // ended by LF alone get CR LF.
      {{"add", "TXT", "z"},
       "a\x12opt\nb\x11\n",
       "a\x12opt\r\nb\x11\r\nz\x12\r\n"},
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

// An exact duplicate is refused; a program that is not found is added
// with a warning.
TEST_F(AssocCommandTest, AddRefusesADuplicateAndWarnsOfAMissingProgram) {
  WriteHost("UTIL/TXT.DAT", "less\x12\r\nvi\x11-R\r\n");
  MakeDir("BIN");
  WriteHost("BIN/VIEW", "stand-in");
  std::filesystem::permissions(HostPath("BIN/VIEW"),
                               std::filesystem::perms::owner_all);
  struct Case {
    std::vector<std::string> words;
    int status;
    const char* err;  // "" for silence
  } cases[] = {
      {{"add", "TXT", "vi", "--before", "--options", "-R"},
       1,
       "TXT.DAT has this entry already, as B)"},
      {{"add", "TXT", "vi", "--after", "--options", "-R"}, 0, ""},
      {{"add", "TXT", "C:\\BIN\\VIEW"}, 0, ""},
      {{"add", "TXT", "C:\\BIN\\FEH"},
       0,
       "routepik-assoc: warning: no program C:\\BIN\\FEH is found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[2]);
    const std::string before = Dat("TXT");
    EXPECT_EQ(Run(c.words), c.status);
    if (*c.err == '\0') {
      EXPECT_EQ(err_.str(), "");
    } else {
      EXPECT_NE(err_.str().find(c.err), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Dat("TXT") == before, c.status != 0);
  }
  EXPECT_EQ(Dat("TXT"),
            "less\x12\r\nvi\x11-R\r\nvi\x10-R\r\nC:\\BIN\\VIEW\x12\r\n"
            "C:\\BIN\\FEH\x12\r\n");
}

// routepik writes the program and options into the launch script as they
// stand: what the launch script acts on is added only when asked for, and
// the refusal says what it would do.
TEST_F(AssocCommandTest, AddTakesBatchSyntaxOnlyWhenAskedFor) {
  struct Case {
    std::vector<std::string> words;
    const char* said;  // what the refusal says the sign does
    std::string line;  // the entry's line once it is taken
  } const cases[] = {
      {{"rec", "--before", "--options", "-d>"},
       ">FILE (output replaces FILE)",
       "rec\x11-d>"},
      {{"rec", "--before", "--options", "-d>>"},
       ">>FILE (output is added to FILE)",
       "rec\x11-d>>"},
      {{"rec", "--before", "--options", "-d<"},
       "<FILE (input from FILE)",
       "rec\x11-d<"},
      {{"rec", "--after", "--options", "| more"},
       "| (a pipe (cmd.exe only))",
       "rec\x10| more"},
      {{"rec", "--after", "--options", "& rm x"},
       "& (a second command (cmd.exe only))",
       "rec\x10& rm x"},
      {{"rec", "--after", "--options", "^x"},
       "^ (cmd.exe's escape)",
       "rec\x10^x"},
      {{"rec", "--before", "--options", "--in=%HOME%"},
       "%HOME% (the variable HOME at the time of the open)",
       "rec\x11--in=%HOME%"},
      // The program is checked as the options are.
      {{"REC >"}, "its program holds batch syntax", "REC >\x12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RemoveHost("UTIL/TXT.DAT");
    std::vector<std::string> words = {"add", "TXT"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Run(words), 1);
    EXPECT_NE(err_.str().find("cannot add this entry: "), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("--batch-syntax"), std::string::npos)
        << err_.str();
    EXPECT_EQ(Dat("TXT"), "<none>");
    words.push_back("--batch-syntax");
    EXPECT_EQ(Run(words), 0) << err_.str();
    EXPECT_EQ(Dat("TXT"), c.line + "\r\n");
  }
  // Plain options need no leave; the others take none.
  RemoveHost("UTIL/TXT.DAT");
  EXPECT_EQ(Run({"add", "TXT", "less", "--before", "--options", "-N (x) ;"}), 0)
      << err_.str();
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{
           {"list", "--batch-syntax"},
           {"check", "--batch-syntax"},
           {"remove", "TXT", "A", "--batch-syntax"}}) {
    EXPECT_EQ(Run(words), 2) << words[0];
  }
}

TEST_F(AssocCommandTest, RemoveTakesOneEntryAndTheLastOneTakesTheFile) {
  WriteHost("UTIL/TXT.DAT", "a\x12\r\nb\x10-x\r\nc\x11\r\n");
  EXPECT_EQ(Run({"remove", "TXT", "b"}), 0) << err_.str();
  EXPECT_EQ(Dat("TXT"), "a\x12\r\nc\x11\r\n");
  // Letters are positions, not names: once a is gone, c moves up to A, so the same command again
  // takes c, the last entry, and the file with it.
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

TEST_F(AssocCommandTest, RemoveAllTakesTheFileWithEveryEntry) {
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"three entries", "a\x12\r\nb\x10-x\r\nc\x11\r\n"},
      {"one that routepik refuses", "a\x12\r\nmcedit\r\n"},
      {"an empty one", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("UTIL/TXT.DAT", c.file);
    EXPECT_EQ(Run({"remove", "txt", "--all"}), 0) << err_.str();
    EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
  }
  // Relies on the loop above having removed the file: with nothing left to remove, --all is
  // refused.
  EXPECT_EQ(Run({"remove", "TXT", "--all"}), 1);
  EXPECT_NE(err_.str().find("no association file"), std::string::npos);
  // The read-only file stays.
  WriteHost("UTIL/MOD.DAT", "mpv\x12\r\n");
  SetFilePermissions(HostPath("UTIL/MOD.DAT"), 0444);
  EXPECT_EQ(Run({"remove", "MOD", "--all"}), 1);
  EXPECT_EQ(Dat("MOD"), "mpv\x12\r\n");
  // A letter or --all, not both, nor neither; --all is remove's alone.
  SetFilePermissions(HostPath("UTIL/MOD.DAT"), 0644);
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"remove", "MOD", "A", "--all"},
                                             {"remove", "MOD"},
                                             {"add", "MOD", "x", "--all"},
                                             {"list", "--all"}}) {
    // Exit code 2 sets a wrong command line apart from a refused change, which gives 1. The file
    // is writable again here, so its permissions cannot be what keeps it unchanged.
    EXPECT_EQ(Run(words), 2) << words.back();
  }
  EXPECT_EQ(Dat("MOD"), "mpv\x12\r\n");
}

// A lock that another program keeps: after half a second the wait is said,
// with the lock file; after five seconds the change is given up, plainly,
// and nothing is written.
TEST_F(AssocCommandTest, AChangeGivesUpALockKeptByAnotherProgram) {
  WriteHost("UTIL/TXT.DAT", "less\x12\r\n");
  FileLockHolder other(HostPath("UTIL/.TXT.DAT.lock"));
  ASSERT_TRUE(other.held());
  WriteHost("form.txt", "TXT\tvi\tnone\n");
  editor_ = [](const std::string&) { return std::string("vi\tnone\n"); };
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"add", "TXT", "vi"},
                                             {"remove", "TXT", "A"},
                                             {"remove", "TXT", "--all"},
                                             {"edit", "TXT"},
                                             {"import", "form.txt"}}) {
    SCOPED_TRACE(words[0]);
    const int64_t start = clock().MonotonicMicros();
    EXPECT_EQ(Run(words), 1);
    EXPECT_GE(clock().MonotonicMicros() - start, 5'000'000);
    const std::string said = err_.str();
    EXPECT_NE(said.find("waiting for C:\\UTIL\\TXT.DAT: another program "
                        "holds its lock (" +
                        HostPath("UTIL/.TXT.DAT.lock") + ")"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("C:\\UTIL\\TXT.DAT: another program still holds "
                        "its lock after 5 seconds: nothing is changed"),
              std::string::npos)
        << said;
    EXPECT_EQ(Dat("TXT"), "less\x12\r\n");
  }
  other.Release();
  EXPECT_EQ(Run({"add", "TXT", "vi"}), 0);
  // Whether vi is installed is the host's: only the lock is at stake here.
  EXPECT_EQ(err_.str().find("lock"), std::string::npos) << err_.str();
  EXPECT_EQ(Dat("TXT"), "less\x12\r\nvi\x12\r\n");
}

}  // namespace
}  // namespace routepik
