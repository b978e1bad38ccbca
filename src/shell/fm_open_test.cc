#include "shell/fm_open.h"

#include "testing/program_test.h"

namespace routepik {
namespace {

using FmOpenTest = ProgramTest;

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

TEST_F(FmOpenTest, FileIsHandedOverAsItsFullDosPath) {
  WriteHostFile("DOCS/readme.txt", "x");
  struct Case {
    std::string file;
    const char* dos_path;
  };
  const Case kCases[] = {
      {HostPath("DOCS/readme.txt"), "C:\\DOCS\\README.TXT"},
      {"DOCS/readme.txt", "C:\\DOCS\\README.TXT"},
      {"c:\\docs\\readme.txt", "C:\\DOCS\\README.TXT"},
      {"C:/DOCS/../DOCS/README.TXT", "C:\\DOCS\\README.TXT"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    std::string why;
    EXPECT_EQ(FileManagerDosPath(c.file, &why).value_or("refused: " + why),
              c.dos_path);
  }
}

TEST_F(FmOpenTest, FilesWithoutADosPathAreRefusedWithTheReason) {
  struct Case {
    std::string file;
    const char* why;
  };
  const Case kCases[] = {
      {"/elsewhere/a.txt", " is on no drive of ROUTEPIK_DRIVES"},
      {"D:\\A.TXT", " is on no drive of ROUTEPIK_DRIVES"},
      {"DOCS/a|b.txt", "DOS cannot spell"},
      {"C:\\*.TXT", "DOS cannot spell"},
      {"C:\\", "DOS cannot spell"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    std::string why;
    EXPECT_FALSE(FileManagerDosPath(c.file, &why).has_value());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace routepik
