/*
 * Runs the list, show and check commands against small association files and compares the exit
 * status and the written text. WriteHost puts each file in place, Run carries out one command
 * line, and out_ and err_ then hold what that run wrote. The files are CP437 bytes in which 0x10,
 * 0x11 or 0x12 stands between the program and its options.
 */
#include "assoc/kind_report.h"

#include <gtest/gtest.h>

#include "assoc/assoc_command_test.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, ListAndShowSayWhatTheChooserShows) {
  // One entry for each placement byte: 0x10 must be listed as after, 0x11 as before and 0x12 as
  // none. The third program name also holds an ESC, which must not reach the output raw.
  WriteHost("UTIL/TXT.DAT",
            "echo\x10--after x\r\ncd\x11VARIABLE\r\n"
            "ec\x1b[2Jho\x12\r\n");
  // The second line has no placement byte, so the file counts as refused; its first line must
  // still be listed as entry A.
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\nmcedit\r\n");
  // An error in a file does not change the status of list; only check reports it that way.
  EXPECT_EQ(Run({"list"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "MOD  C:\\UTIL\\MOD.DAT  (routepik refuses this file)\n"
            "  A) echo  none\n"
            "  MOD.DAT:2: error: no placement character (16, 17 or 18) in "
            "this line: every open of a file of this kind ends at \"Error in "
            "the command line\"\n"
            "\n"
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) echo      after   --after x\n"
            "  B) cd        before  VARIABLE (asked at each open)\n"
            "  C) ec\xe2\x86\x90[2Jho  none\n"
            "  TXT.DAT:3: warning: the program \"ec\xe2\x86\x90[2Jho\" is "
            "found neither on the drives nor on PATH: opening with entry C "
            "ends at \"Bad command or file name\"\n");
  // KIND may be a file name: its last three characters, folded, select TXT.
  EXPECT_EQ(Run({"show", "readme.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) echo      after   --after x\n"
            "       opens as: echo C:\\DOCS\\EXAMPLE.TXT --after x\n"
            "  B) cd        before  VARIABLE (asked at each open)\n"
            "       opens as: cd [options typed at the open] "
            "C:\\DOCS\\EXAMPLE.TXT\n"
            "  C) ec\xe2\x86\x90[2Jho  none\n"
            "       opens as: ec\xe2\x86\x90[2Jho C:\\DOCS\\EXAMPLE.TXT \n"
            "  TXT.DAT:3: warning: the program \"ec\xe2\x86\x90[2Jho\" is "
            "found neither on the drives nor on PATH: opening with entry C "
            "ends at \"Bad command or file name\"\n");
  // With --tsv the ESC is written as ^[ instead of its glyph, the warning stays out of the rows,
  // and an entry without options keeps its last tab, so every row has five fields.
  EXPECT_EQ(Run({"show", "TXT", "--tsv"}), 0);
  EXPECT_EQ(out_.str(),
            "TXT\tA\techo\tafter\t--after x\n"
            "TXT\tB\tcd\tbefore\tVARIABLE\n"
            "TXT\tC\tec^[[2Jho\tnone\t\n");
  EXPECT_EQ(Run({"list", "--tsv"}), 0);
  EXPECT_EQ(out_.str(),
            "MOD\tA\techo\tnone\t\n"
            "TXT\tA\techo\tafter\t--after x\n"
            "TXT\tB\tcd\tbefore\tVARIABLE\n"
            "TXT\tC\tec^[[2Jho\tnone\t\n");
  // The problems went to err_, so that out_ holds nothing but rows.
  EXPECT_NE(err_.str().find("MOD.DAT:2: error"), std::string::npos);
}

TEST_F(AssocCommandTest, CheckExitsByTheWorstItFinds) {
  struct Case {
    std::string file;
    int status;
    const char* says;
  } cases[] = {
      {"echo\x12\r\n", 0, "TXT.DAT: no problems (1 entry)\n"},
      {"echo\x12\r\nC:\\NOWHERE\\X\x12\r\n", 0, "TXT.DAT:2: warning: "},
      {"echo\x12\r\nmcedit\r\n", 1,
       "TXT.DAT:2: error: no placement character"},
      {"", 1, "TXT.DAT: error: the file is empty"},
  };
  for (const Case& c : cases) {
    // Each case replaces the same file, so the last one leaves TXT.DAT empty for the checks below
    // the loop.
    WriteHost("UTIL/TXT.DAT", c.file);
    EXPECT_EQ(Run({"check", "TXT"}), c.status) << c.says;
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
  }
  // Every kind when none is named; a kind without a file is taught.
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\n");
  // MOD.DAT has no problems, but the empty TXT.DAT is still there and decides the status.
  EXPECT_EQ(Run({"check"}), 1);
  EXPECT_NE(out_.str().find("MOD.DAT: no problems"), std::string::npos);
  // Naming kinds leaves TXT out, and a kind that has no file does not count as an error.
  EXPECT_EQ(Run({"check", "MOD", "song.xyz"}), 0);
  EXPECT_NE(out_.str().find("XYZ.DAT: no such file"), std::string::npos);
}

}  // namespace
}  // namespace routepik
