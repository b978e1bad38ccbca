#include "fmopen/fm_open.h"

#include <filesystem>

#include "testing/program_test.h"

namespace routepik {
namespace {

class FmOpenTest : public ProgramTest {
 protected:
  void SetUpDrive() override {
    ProgramTest::SetUpDrive();
    const char* kHook =
        "@ECHO OFF\r\nC:\\OPENER\\routepik.exe %1 C:\\XTG C:\\OPENER\r\n"
        "call C:\\XTG\\next.bat\r\n";
    WriteHostFile("XTG/TXT.BAT", kHook);
    WriteHostFile("XTG/md.bat", kHook);
    // A user's own batch file that does not go through routepik.
    WriteHostFile("XTG/C.BAT", "@ECHO OFF\r\nC:\\BIN\\CC %1\r\n");
    for (const char* name :
         {"DOCS/readme.txt", "with space/my notes.txt", "DOCS/NOTES.TXT",
          "DOCS/notes.txt", "DOCS/readme\\..\\..\\private\\diary.txt",
          "private/diary.txt", "DOCS/README.MD", "DOCS/prog.c",
          "DOCS/.hidden.txt", "DOCS/notes.xyz", "DOCS/README", "DOCS/x.txt",
          "elsewhere/x.txt"}) {
      WriteHostFile(name, name);
    }
    std::filesystem::create_directory_symlink(HostPath("elsewhere/inner"),
                                              HostPath("DOCS/sub"));
    MakeHostDirectory("elsewhere/inner");
  }
};

TEST_F(FmOpenTest, AbsoluteHostPathTakesOutDotsAndDoubleSlashes) {
  struct Case {
    const char* path;
    std::string absolute;  // "" for the current directory
  };
  const Case kCases[] = {
      {"/a/b/../c//d/./e", "/a/c/d/e"},
      {"/../..", "/"},
      {"DOCS/A.TXT", "/DOCS/A.TXT"},
      {"./DOCS/../A.TXT", "/A.TXT"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    const std::string want =
        c.path[0] == '/' ? c.absolute : drive_root() + c.absolute;
    EXPECT_EQ(AbsoluteHostPath(c.path), want);
  }
}

TEST_F(FmOpenTest, RoutedFilesAreHandedOverUnderTheirDosPath) {
  const std::string kLongestDir(113, 'd');
  const std::string kLongestDosPath =
      "C:\\" + std::string(113, 'D') + "\\LONGNAME.TXT";
  WriteHostFile(kLongestDir + "/longname.txt", "x");
  struct Case {
    std::string file;
    const char* dos_path;
    const char* batch;
  };
  const Case kCases[] = {
      {HostPath("DOCS/readme.txt"), "C:\\DOCS\\README.TXT", "TXT.BAT"},
      {"DOCS/readme.txt", "C:\\DOCS\\README.TXT", "TXT.BAT"},
      {"c:\\docs\\readme.txt", "C:\\DOCS\\README.TXT", "TXT.BAT"},
      {"C:/DOCS/../DOCS/README.TXT", "C:\\DOCS\\README.TXT", "TXT.BAT"},
      {"with space/my notes.txt", "C:\\W~YRO5AF\\M~2HDBAO.TXT", "TXT.BAT"},
      // A DOS path with a blank goes under its short names too.
      {"C:\\with space\\my notes.txt", "C:\\W~YRO5AF\\M~2HDBAO.TXT",
       "TXT.BAT"},
      // Case twins and a host name with backslashes: each its own file.
      {"DOCS/NOTES.TXT", "C:\\DOCS\\NOTES.TXT", "TXT.BAT"},
      {"DOCS/notes.txt", "C:\\DOCS\\N~I3A48C.TXT", "TXT.BAT"},
      {"DOCS/readme\\..\\..\\private\\diary.txt", "C:\\DOCS\\R~DXFF8P.TXT",
       "TXT.BAT"},
      // A one-letter extension whose batch file does not start routepik.
      {"DOCS/prog.c", "C:\\DOCS\\PROG.C", "C.BAT"},
      // The longest DOS path: "C:\", 113 + "\" + 12 = 129 characters.
      {kLongestDir + "/longname.txt", kLongestDosPath.c_str(), "TXT.BAT"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const OpenPlan plan = PlanFileManagerOpen(c.file, "C:\\XTG");
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.dos_path, c.dos_path);
    EXPECT_EQ(plan.batch_name, c.batch);
  }
}

TEST_F(FmOpenTest, TheFileManagerDirectoryIsDosWithADriveOrABackslash) {
  for (const std::string& fm_dir :
       {std::string("C:\\XTG"), std::string("\\xtg"), std::string("c:xtg"),
        HostPath("XTG"), std::string("XTG")}) {
    SCOPED_TRACE(fm_dir);
    const OpenPlan plan = PlanFileManagerOpen("DOCS/readme.txt", fm_dir);
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.batch_path, HostPath("XTG/TXT.BAT"));
  }
  EXPECT_EQ(PlanFileManagerOpen("DOCS/readme.txt", "C:\\NONE").refusal,
            "C:\\NONE is not a directory");
}

TEST_F(FmOpenTest, FilesThatCannotBeRoutedAreRefusedWithTheReason) {
  const std::string long_dir(120, 'd');
  WriteHostFile(long_dir + "/longname.txt", "x");
  WriteHostFile(std::string(114, 'd') + "/longname.txt", "x");
  struct Case {
    std::string file;
    std::string why;  // the end of the refusal
    bool may_fall_back;
  };
  const Case kCases[] = {
      {"DOCS/README.MD",
       "DOCS/README.MD: routepik names its association files after the last "
       "three characters of the path: .md files cannot be routed",
       true},
      {"DOCS/.hidden.txt",
       "DOCS/.hidden.txt cannot be routed: it is hidden (its name begins "
       "with a dot), and routepik does not see hidden files",
       true},
      {"/etc/passwd", "/etc/passwd is on no drive of ROUTEPIK_DRIVES", true},
      {"D:\\A.TXT", "D:\\A.TXT is on no drive of ROUTEPIK_DRIVES", false},
      {long_dir + "/longname.txt",
       " is longer than the 129 characters DOS allows", true},
      // One character more than the longest: "C:\", 114 + "\" + 12.
      {std::string(114, 'd') + "/longname.txt",
       " is longer than the 129 characters DOS allows", true},
      {"DOCS/notes.xyz",
       "DOCS/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in "
       "C:\\XTG)",
       true},
      {"DOCS/README",
       "DOCS/README: no program is set to open files without an extension",
       true},
      {"DOCS/missing.txt", "DOCS/missing.txt: no such file", false},
      {"DOCS", "DOCS is not a file", true},
      {"C:\\*.TXT", "C:\\*.TXT is no DOS name of a file", false},
      // Through a link, ".." leaves the directory the path shows: the DOS
      // path of what the user sees would open another file.
      {"DOCS/sub/../x.txt",
       "DOCS/sub/../x.txt would open " + HostPath("DOCS/x.txt") +
           "; not opening it",
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const OpenPlan plan = PlanFileManagerOpen(c.file, "C:\\XTG");
    ASSERT_GE(plan.refusal.size(), c.why.size()) << plan.refusal;
    EXPECT_EQ(plan.refusal.substr(plan.refusal.size() - c.why.size()), c.why);
    EXPECT_EQ(plan.may_fall_back, c.may_fall_back);
  }
}

TEST_F(FmOpenTest, NamesInRefusalsCannotSteerTheTerminal) {
  const std::string name = "x\x1b]2;PWNED\a\x1b[2J.txt";
  const OpenPlan plan = PlanFileManagerOpen("/tmp/" + name + "/no", "C:\\XTG");
  EXPECT_EQ(plan.refusal.find('\x1b'), std::string::npos) << plan.refusal;
  EXPECT_EQ(plan.refusal.find('\a'), std::string::npos) << plan.refusal;
  EXPECT_NE(plan.refusal.find("\xE2\x86\x90]2;PWNED"), std::string::npos)
      << plan.refusal;  // ESC as its glyph, U+2190
}

TEST(FmOpenWordsTest, BatchFilesThatStartRoutepik) {
  struct Case {
    std::vector<std::string> lines;
    bool starts;
  };
  const Case kCases[] = {
      {{"@ECHO OFF", "C:\\OPENER\\routepik.exe %1 C:\\XTG C:\\OPENER",
        "call C:\\XTG\\next.bat"},
       true},
      {{"@routepik %1 C:\\XTG C:\\OPENER"}, true},
      {{"CALL D:ROUTEPIK.EXE %1 C:\\XTG C:\\OPENER"}, true},
      {{"@ECHO OFF", "C:\\BIN\\CC %1"}, false},
      {{"REM routepik.exe is not used here"}, false},
      {{"C:\\ROUTEPIK\\VIEW.EXE %1"}, false},
      {{}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines.empty() ? "" : c.lines.back());
    EXPECT_EQ(StartsRoutepik(c.lines), c.starts);
  }
}

TEST(FmOpenWordsTest, FallbackIsSplitAtBlanksOnly) {
  EXPECT_EQ(FallbackWords("xdg-open"), std::vector<std::string>{"xdg-open"});
  EXPECT_EQ(FallbackWords("  mimeopen  -n "),
            (std::vector<std::string>{"mimeopen", "-n"}));
  EXPECT_EQ(FallbackWords("rifle -p 1"),
            (std::vector<std::string>{"rifle", "-p", "1"}));
  // No shell and no quoting: quotes and ";" are parts of words.
  EXPECT_EQ(FallbackWords("a 'b c';d"),
            (std::vector<std::string>{"a", "'b", "c';d"}));
  EXPECT_TRUE(FallbackWords("   ").empty());
}

}  // namespace
}  // namespace routepik
