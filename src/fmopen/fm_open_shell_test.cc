// What fm-open routes where cmd.exe runs the batch files (Windows) and
// where the project's interpreter does (POSIX): a DOS path holding a
// character cmd.exe acts on is refused only where cmd.exe would read it.
#include <gtest/gtest.h>

#include <string>

#include "fmopen/fm_open.h"
#include "host/process.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

class FmOpenShellTest : public ProgramTest {
 protected:
  void SetUpDrive() override {
    ProgramTest::SetUpDrive();
    WriteHostFile("XTG/TXT.BAT",
                  "@ECHO OFF\r\nC:\\OPENER\\routepik.exe %1 C:\\XTG "
                  "C:\\OPENER\r\ncall C:\\XTG\\next.bat\r\n");
  }
};

TEST_F(FmOpenShellTest, PathsThatCmdWouldActOnAreRoutedOnlyWhereItDoesNot) {
  // The characters a file name may hold on every host; | < > cannot be in
  // a Windows name at all.
  const char* kNames[] = {"A&B.TXT", "A^B.TXT", "(A).TXT", "A!.TXT"};
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    WriteHostFile(std::string("DOCS/") + name, "x");
    DriveChangedBehindTheHost();
    // Relative to drive C's root, the current directory: on Windows a
    // path with a drive letter would be a DOS path already.
    const OpenPlan plan =
        PlanFileManagerOpen(std::string("DOCS/") + name, "C:\\XTG");
    if (HostRunsBatchFiles()) {
      EXPECT_NE(plan.refusal.find("holds a character cmd.exe acts on "
                                  "(& | < > ^ ( ) % !)"),
                std::string::npos)
          << plan.refusal;
      EXPECT_TRUE(plan.dos_path.empty());
    } else {
      EXPECT_EQ(plan.refusal, "");
      EXPECT_EQ(plan.dos_path, std::string("C:\\DOCS\\") + name);
    }
  }
  WriteHostFile("DOCS/PLAIN.TXT", "x");
  DriveChangedBehindTheHost();
  const OpenPlan plain = PlanFileManagerOpen("DOCS/PLAIN.TXT", "C:\\XTG");
  EXPECT_EQ(plain.refusal, "");
  EXPECT_EQ(plain.dos_path, "C:\\DOCS\\PLAIN.TXT");
}

}  // namespace
}  // namespace routepik
