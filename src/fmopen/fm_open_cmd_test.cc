// fm-open where cmd.exe runs the hook (Windows): the status file is named
// for cmd.exe and what it passes on, read after it, and removed; fm-open's
// words and exit codes are those of the project's interpreter, cmd.exe's
// code for a command it cannot find standing for a program not found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fmopen/fm_open.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/process.h"
#include "testing/program_test.h"
#include "testing/recording_process_starter.h"

namespace routepik {
namespace {

class FmOpenCmdTest : public ProgramTest {
 protected:
  void SetUpDrive() override {
    ProgramTest::SetUpDrive();
    WriteHostFile("XTG/TXT.BAT",
                  "@ECHO OFF\r\nC:\\OPENER\\routepik.exe %1 C:\\XTG "
                  "C:\\OPENER\r\ncall C:\\XTG\\next.bat\r\n");
    WriteHostFile("DOCS/README.TXT", "x");
  }
};

TEST_F(FmOpenCmdTest, SaysWhyNothingOpenedAndEndsWithTheCodeOfThatEnd) {
  ASSERT_TRUE(HostRunsBatchFiles());
  struct Case {
    const char* what;
    std::string status;  // the line routepik writes; "" for none
    int cmd_exit_code;
    std::string txt_dat;  // OPENER/TXT.DAT
    int exit_code;
    std::string says;  // fm-open's words
  };
  const std::string kChosen = "chosen\tB\tC:\\OPENER\\TXT.DAT\t";
  const std::string kPrefix = "fm-open: ";
  const std::string kFehNotFound =
      kPrefix +
      "the program \"C:\\BIN\\FEH\" was not found: it is entry B of "
      "C:\\OPENER\\TXT.DAT; routepik-assoc edit TXT changes it\n";
  const Case kCases[] = {
      {"the program chosen started", kChosen + "C:\\BIN\\CC\n", 5, "", 5, ""},
      {"the program chosen failed", kChosen + "C:\\BIN\\CC\n", 1, "", 1, ""},
      {"the program chosen is not there", kChosen + "C:\\BIN\\FEH\n", 9009, "",
       kExitProgramNotStarted, kFehNotFound},
      // wine's CALL hands cmd.exe's 9009 back as 1.
      {"the program chosen is not there, told through a CALL",
       kChosen + "C:\\BIN\\FEH\n", 1, "", kExitProgramNotStarted, kFehNotFound},
      {"the error exit on a line without a placement",
       "error\tread\tC:\\OPENER\\TXT.DAT\tIllegal function call\n", 0,
       "less\x12\r\nnano -v\r\n", kExitErrorExit,
       kPrefix + "C:\\OPENER\\TXT.DAT line 2: no placement character; "
                 "routepik-assoc edit TXT mends it\n"},
      {"a kind taught", "taught\tC:\\OPENER\\TXT.DAT\n", 1, "", kExitTaught,
       kPrefix + "routepik knows TXT files now (C:\\OPENER\\TXT.DAT): open the "
                 "file again to use what it learnt\n"},
      {"the target not found", "not-found\n", 1, "", kExitRoutepikNotFound,
       kPrefix + "routepik found no file C:\\DOCS\\README.TXT\n"},
      {"the size notice left", "terminal\tsmall\n", 1, "", kExitTerminal,
       kPrefix +
           "the terminal was too small for routepik (it needs 80 x 24), and "
           "its notice was left: nothing was opened\n"},
      // The hook's CALL of a NEXT.BAT that routepik never wrote fails.
      {"routepik not started", "", 1, "", kExitRoutepikNotStarted,
       kPrefix + "routepik could not be started: TXT.BAT starts it as "
                 "C:\\OPENER\\routepik.exe\n"},
      {"a hook that ended well without it", "", 0, "", 0, ""},
  };
  // cmd.exe finds C:\BIN\CC through PATHEXT's .EXE.
  WriteHostFile("BIN/CC.EXE", "stand-in");
  host().SetEnv("PATHEXT", ".COM;.EXE;.BAT");
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  host().SetEnv("COMSPEC", "C:\\WINDOWS\\SYSTEM32\\CMD.EXE");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("OPENER/TXT.DAT", c.txt_dat);
    std::optional<std::string> status_path;
    RecordingProcessStarter starter;
    starter.result.exit_code = c.cmd_exit_code;
    starter.on_run = [&](const ProcessRequest&) {
      status_path = GetEnvironment("ROUTEPIK_STATUS");
      if (status_path && !c.status.empty()) {
        std::ofstream(*status_path, std::ios::binary) << c.status;
      }
    };
    host().UseProcessStarter(&starter);
    // fm-open runs the hook from the file-manager directory; the file is
    // named from drive C's root (a Windows path with a drive letter would
    // be a DOS path already).
    ASSERT_EQ(CurrentFileSystem().ChangeDirectory(drive_root()), 0);
    testing::internal::CaptureStderr();
    const int code = FileManagerOpen({"DOCS/README.TXT", "C:\\XTG"});
    const std::string said = testing::internal::GetCapturedStderr();
    host().UseProcessStarter(nullptr);
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0].program, "C:\\WINDOWS\\SYSTEM32\\CMD.EXE");
    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(said, c.says);
    ASSERT_TRUE(status_path.has_value());
    EXPECT_FALSE(std::filesystem::exists(*status_path));
    EXPECT_EQ(GetEnvironment("ROUTEPIK_STATUS"), std::nullopt);
  }
}

}  // namespace
}  // namespace routepik
