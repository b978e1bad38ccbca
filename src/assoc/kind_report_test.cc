#include "assoc/kind_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assoc/assoc_command_test.h"

namespace routepik {
namespace {

TEST_F(AssocCommandTest, ListAndShowSayWhatTheChooserShows) {
  WriteHost("UTIL/TXT.DAT",
            "echo\x10--after x\r\ncd\x11VARIABLE\r\n"
            "ec\x1b[2Jho\x12\r\n");
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\nmcedit\r\n");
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
  EXPECT_EQ(Run({"show", "readme.txt"}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "TXT  C:\\UTIL\\TXT.DAT\n"
            "  A) echo      after   --after x\n"
            "       opens as: echo FILE --after x\n"
            "  B) cd        before  VARIABLE (asked at each open)\n"
            "       opens as: cd [options typed at the open] FILE\n"
            "  C) ec\xe2\x86\x90[2Jho  none\n"
            "       opens as: ec\xe2\x86\x90[2Jho FILE\n"
            "  TXT.DAT:3: warning: the program \"ec\xe2\x86\x90[2Jho\" is "
            "found neither on the drives nor on PATH: opening with entry C "
            "ends at \"Bad command or file name\"\n");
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
  EXPECT_NE(err_.str().find("MOD.DAT:2: error"), std::string::npos);
}

// show names the file a program gets: the host path of a file that is
// there, else FILE.
TEST_F(AssocCommandTest, ShowNamesTheFileByItsHostPath) {
  WriteHost("UTIL/TXT.DAT", "echo\x10-x\r\nvi\x11-R\r\n");
  MakeDir("DOCS");
  WriteHost("DOCS/notes.txt", "x");
  const std::string host = HostPath("DOCS/notes.txt");
  for (const std::string& word : {std::string("DOCS/notes.txt"), host,
                                  std::string("C:\\DOCS\\NOTES.TXT")}) {
    EXPECT_EQ(Run({"show", word}), 0) << err_.str();
    EXPECT_NE(out_.str().find("opens as: echo " + host + " -x\n"),
              std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("opens as: vi -R " + host + "\n"),
              std::string::npos)
        << out_.str();
  }
  EXPECT_EQ(Run({"show", "DOCS/gone.txt"}), 0);
  EXPECT_NE(out_.str().find("opens as: echo FILE -x\n"), std::string::npos)
      << out_.str();
}

// With a file-manager directory to look in, show says what fm-open does
// with a kind that no batch file, or one without routepik, hands over. A
// kind without a batch file of its own goes through the install
// directory's hook script, and is taught at its next open.
TEST_F(AssocCommandTest, ShowSaysWhatFmOpenDoesWithAKindNotWired) {
  const std::string kHook =
      "@ECHO OFF\r\nC:\\UTIL\\routepik.exe %1 C:\\XTG C:\\UTIL\r\n"
      "call C:\\XTG\\next.bat\r\n";
  WriteHost("UTIL/TXT.DAT", "less\x12\r\n");
  WriteHost("UTIL/EXT.BAT", kHook);
  WriteHost("XTG/TXT.BAT", kHook);
  WriteHost("XTG/MOD.BAT", "@ECHO OFF\r\nmpv %1\r\n");
  host().SetEnv("ROUTEPIK_FMDIR", "C:\\XTG");
  host().SetEnv("ROUTEPIK_FALLBACK", "");
  struct Case {
    const char* word;
    int status;
    const char* says;  // in out, or err when refused; "" for no note
  } cases[] = {
      {"TXT", 0, ""},
      {"notes.xyz", 1, "routepik teaches this kind at the next open"},
      {"song.mod", 1,
       "MOD.BAT in C:\\XTG does not start routepik: fm-open runs it for .mod "
       "files, and routepik is not asked"},
      {"tool.exe", 1,
       "fm-open never hands .exe files to routepik; it says so and opens "
       "nothing"},
      {"README", 1,
       "fm-open does not hand files without an extension to routepik; it "
       "says so and opens nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Run({"show", c.word}), c.status);
    const std::string said = out_.str() + err_.str();
    if (*c.says == '\0') {
      EXPECT_EQ(said.find("fm-open"), std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
  }
  // Without the hook script, a kind with a file but no batch file: its
  // entries, then the note.
  std::filesystem::remove(HostPath("UTIL/EXT.BAT"));
  WriteHost("UTIL/CSV.DAT", "less\x12\r\n");
  EXPECT_EQ(Run({"show", "CSV"}), 0);
  EXPECT_NE(out_.str().find("  fm-open does not hand .csv files to routepik: "
                            "C:\\XTG has no CSV.BAT, and C:\\UTIL no EXT.BAT "
                            "to run in its place; it says so and opens "
                            "nothing"),
            std::string::npos)
      << out_.str();
  host().SetEnv("ROUTEPIK_FALLBACK", "xdg-open");
  EXPECT_EQ(Run({"show", "CSV"}), 0);
  EXPECT_NE(out_.str().find("it hands them to ROUTEPIK_FALLBACK (xdg-open)"),
            std::string::npos)
      << out_.str();
  host().SetEnv("ROUTEPIK_FALLBACK", std::nullopt);
  EXPECT_EQ(Run({"show", "CSV"}), 0);
  EXPECT_NE(out_.str().find("it hands them to the opener it picks at the open"),
            std::string::npos)
      << out_.str();
}

TEST_F(AssocCommandTest, CheckExitsByTheWorstItFinds) {
  struct Case {
    std::string file;
    int status;
    const char* says;
  } cases[] = {
      {"echo\x12\r\n", 0, "TXT.DAT: no problems (1 entry)\n"},
      {"echo\x12\r\nC:\\NOWHERE\\X\x12\r\n", 0, "TXT.DAT:2: warning: "},
      {"echo\x12\r\nmcedit\r\n", 1, "TXT.DAT:2: error: no placement character"},
      {"", 1, "TXT.DAT: error: the file is empty"},
  };
  for (const Case& c : cases) {
    WriteHost("UTIL/TXT.DAT", c.file);
    EXPECT_EQ(Run({"check", "TXT"}), c.status) << c.says;
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
  }
  // Every kind when none is named; a kind without a file is taught.
  WriteHost("UTIL/MOD.DAT", "echo\x12\r\n");
  EXPECT_EQ(Run({"check"}), 1);
  EXPECT_NE(out_.str().find("MOD.DAT: no problems"), std::string::npos);
  EXPECT_EQ(Run({"check", "MOD", "song.xyz"}), 0);
  EXPECT_NE(out_.str().find("XYZ.DAT: no such file"), std::string::npos);
}

}  // namespace
}  // namespace routepik
