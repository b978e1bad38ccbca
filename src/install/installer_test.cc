#include "install/installer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_command.h"
#include "console/screen.h"
#include "console/timer_event.h"
#include "testing/faulty_file_system.h"
#include "testing/host_files.h"
#include "testing/program_test.h"
#include "testing/temporary_names.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

// The file-manager field starts with C:\XTGOLD: wipe it, then type.
std::string Retyped(const std::string& text) {
  // Nine backspaces match the nine characters of C:\XTGOLD, so this count has to change along with
  // the installer's start text. The final "\r" is the Enter that ends the field.
  return std::string(9, '\b') + text + "\r";
}

// True when n cells from (row, col) all carry the attribute of fg on bg.
bool InColors(const CellBuffer& s, int row, int col, int n, int fg, int bg) {
  for (int c = col; c < col + n; ++c) {
    if (s.At(row, c).attr != AttributeOf(fg, bg)) return false;
  }
  return true;
}

// Binary mode keeps CR LF as it is stored. A file that cannot be opened reads as an empty string,
// so comparing it with real content fails.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr char kExampleHookScript[] =
    "@ECHO OFF\r\n"
    "C:\\OPENER\\routepik.exe %1 C:\\XTGOLD C:\\OPENER\r\n"
    "call C:\\XTGOLD\\next.bat\r\n";

// The keys of a plain installation into C:\OPENER.
constexpr char kPlainInstallation[] = "x\rC:\\OPENER\ry";

// The cell character that fills the unused part of an input field. A field is 32 cells wide, so
// nine typed characters leave Fill(23) and an empty field shows Fill(32).
std::string Fill(int n) { return std::string(static_cast<size_t>(n), '\xfa'); }

// Gives each test a drive with a file manager directory the installer accepts, and two ways to run
// it: RunConfig for a complete program run, RunUntilKeysRunOut for a stop halfway.
class InstallerTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the drive root and the screen used below come from it.
    ProgramTest::SetUp();
    drive_ = drive_root();
    fs::create_directory(drive_ / "XTGOLD");
    std::ofstream(drive_ / "XTGOLD" / "xtg.exe") << "stand-in";
    bells_at_start_ = screen().bell_count();
  }

  // Runs "routepik /CONFIG" on the keys; returns the exit code.
  int RunConfig(std::string_view keys) {
    display().PushKeys(keys);
    return RunRoutepik({"/CONFIG"});
  }

  // Runs the installer until its keys run out, leaving the screen it waits
  // on.
  void RunUntilKeysRunOut(std::string_view keys) {
    display().PushKeys(keys);
    try {
      RunInstaller();
      // Getting here means the keys were enough to finish, so the screen under test was passed by.
      ADD_FAILURE() << "the installer ended";
    } catch (const Failure& failure) {
      // This code is what asking for a key with none left raises. Another code would mean that the
      // installer stopped for a different reason.
      EXPECT_EQ(failure.code(), kInputPastEndOfFile);
    }
  }

  // For tests that ran the whole program with RunConfig; those that stop halfway look at screen().
  const CellBuffer& final_screen() { return display().final_screen(); }
  // Bells rung since the test started.
  int Bells() { return screen().bell_count() - bells_at_start_; }

  fs::path drive_;
  FileSystem& real_fs_ = RealFileSystem();
  int bells_at_start_ = 0;
};

TEST_F(InstallerTest, WelcomeScreenWaitsForAnyKey) {
  // With no keys at all the installer stops at the wait on its first page.
  RunUntilKeysRunOut("");
  ExpectSpan(4, 23, "Welcome to RoutePICK v1.0 intallation!", 11, 1);
  ExpectSpan(18, 26, "THANK YOU FOR USING RoutePICK!", 30, 1);
  // The text takes 26 cells and the 54 blanks make up the full row of 80, so leftovers from the
  // title screen would show.
  ExpectRow(25, "Press any key to continue." + std::string(54, ' '), 11, 1);
  EXPECT_EQ(MillisUntilTimerDue(), -1) << "no clock in this mode";
}

TEST_F(InstallerTest, SettingsBoxAsksTheFileManagerDirectory) {
  // The "x" only leaves the welcome page, so the keys run out in the first field.
  RunUntilKeysRunOut("x");
  // Line-drawing codes of the four corners. The installer draws the box from column 9, row 10 to
  // column 70, row 13.
  EXPECT_EQ(screen().At(10, 9).ch, 218);
  EXPECT_EQ(screen().At(10, 70).ch, 191);
  EXPECT_EQ(screen().At(13, 9).ch, 192);
  EXPECT_EQ(screen().At(13, 70).ch, 217);
  ExpectSpan(11, 10, "XtreeGold(tm) drive & path: C:\\XTGOLD" + Fill(23), 1,
             11);
  ExpectSpan(12, 10, "    RoutePICK drive & path:" + std::string(33, ' '), 1,
             11);
  ExpectSpan(25, 1,
             "Please, enter the drive & path of your XtreeGold(tm) "
             "directory.",
             11, 1);
  // The request is 63 characters long, so columns 64 to 80 have to be blank.
  EXPECT_EQ(Row(25).substr(63), std::string(17, ' '));
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(MillisUntilTimerDue(), -1);
}

TEST_F(InstallerTest, AcceptedFileManagerDirectoryLeadsToTheInstallField) {
  RunUntilKeysRunOut("x\r");
  ExpectSpan(11, 38, "C:\\XTGOLD" + Fill(23), 1, 11);
  ExpectSpan(12, 38, Fill(32), 1, 11);
  ExpectRow(25,
            "Please, enter the drive & path where you want to install "
            "RoutePICK." +
                std::string(13, ' '),
            11, 1);
  // One bell for each field that was opened.
  EXPECT_EQ(Bells(), 2);
}

TEST_F(InstallerTest, ConfirmationStandsBelowTheBoxAndNothingIsCreated) {
  RunUntilKeysRunOut("x\rC:\\OPENER\r");
  // The second Enter ends the install field, so the installer stops at the Y/N question with both
  // answers still on view.
  ExpectSpan(12, 38, "C:\\OPENER" + Fill(23), 1, 11);
  ExpectSpan(19, 30, "Are these settings OK?", 30, 1);
  EXPECT_FALSE(fs::exists(drive_ / "OPENER"));
  EXPECT_EQ(MillisUntilTimerDue(), -1);
}

TEST_F(InstallerTest, RefusedFileManagerDirectoryRingsAndStartsOver) {
  fs::create_directory(drive_ / "EMPTY");
  fs::create_directory(drive_ / "DIRONLY");
  fs::create_directory(drive_ / "DIRONLY" / "xtg.exe");
  // Typing goes on after the offered text, so "X" asks for C:\XTGOLDX, which does not exist.
  struct Case {
    const char* what;
    std::string keys;
  } cases[] = {
      {"missing directory", "X\r"},
      {"no xtg.exe", Retyped("C:\\EMPTY")},
      {"xtg.exe is a directory", Retyped("C:\\DIRONLY")},
      {"Tab: no xtg.exe in the root of the current drive", "\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one screen and its bell counter, so each one counts from where the last one
    // stopped.
    const int bells = Bells();
    RunUntilKeysRunOut("x" + c.keys);
    ExpectSpan(11, 38, "C:\\XTGOLD" + Fill(23), 1, 11);
    // One bell when the field first opens and one when it opens again after the refusal.
    EXPECT_EQ(Bells(), bells + 2);
    EXPECT_EQ(Row(25).substr(0, 63),
              "Please, enter the drive & path of your XtreeGold(tm) "
              "directory.");
    // Columns 38 to 69 hold the install field once it opens; blanks there show that the installer
    // has not gone on to it.
    EXPECT_EQ(Row(12).substr(37, 32), std::string(32, ' '));
  }
}

// Where cmd.exe runs MD, CD, the hook script and the launch script, a
// directory with a blank (or a sign cmd.exe acts on) would split their
// lines: each field refuses it as a directory it cannot use, before
// anything is made. The project's interpreter takes them as DOS does.
TEST_F(InstallerTest, DirectoriesCmdExeCannotCarryAreRefusedThere) {
  const bool cmd = HostInterpreterRunsBatchFiles();
  for (const char* name : {"MY FM", "A&B", "100%"}) {
    fs::create_directory(drive_ / name);
    std::ofstream(drive_ / name / "xtg.exe") << "stand-in";
  }
  struct Case {
    const char* what;
    std::string keys;
    bool install_field;  // the keys end in the install field when taken
  } cases[] = {
      {"a file-manager directory with a blank", Retyped("C:\\MY FM"), true},
      {"a file-manager directory with &", Retyped("C:\\A&B"), true},
      {"a file-manager directory with %", Retyped("C:\\100%"), true},
      {"an install directory with a blank", "x\rC:\\Program Files\\RP\r",
       false},
      {"an install directory with (", "x\rC:\\RP (2)\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int bells = Bells();
    RunUntilKeysRunOut(c.install_field ? "x" + c.keys : c.keys);
    if (c.install_field) {
      // Refused, the field comes back with its starting text; taken, the
      // install field waits.
      EXPECT_EQ(Row(25).starts_with("Please, enter the drive & path of your"),
                cmd);
      EXPECT_EQ(Bells(), bells + 2);
    } else {
      // Refused, the field comes back empty; taken, the question waits.
      EXPECT_EQ(Row(19).substr(29, 22) == "Are these settings OK?", !cmd);
      EXPECT_EQ(Bells(), bells + (cmd ? 3 : 2));
    }
  }
  EXPECT_FALSE(fs::exists(drive_ / "Program Files"));
  EXPECT_FALSE(fs::exists(drive_ / "Program"));
}

TEST_F(InstallerTest, TabInTheFileManagerFieldFindsXtgInTheRoot) {
  std::ofstream(drive_ / "xtg.exe") << "stand-in";
  // Tab gives an empty directory here, which the xtg.exe in the root makes acceptable. The empty
  // text then goes into the script as it is: two blanks follow %1, and the last line calls
  // \next.bat.
  ASSERT_EQ(RunConfig("x\tC:\\OPENER\ry"), 0);
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "EXT.BAT"),
            "@ECHO OFF\r\nC:\\OPENER\\routepik.exe %1  C:\\OPENER\r\n"
            "call \\next.bat\r\n");
}

TEST_F(InstallerTest, EmptyInstallDirectoryIsRefused) {
  for (const char* keys : {"x\r\r", "x\r\t", "x\r\r\t\r"}) {
    SCOPED_TRACE(keys);
    const int bells = Bells();
    RunUntilKeysRunOut(keys);
    ExpectSpan(12, 38, Fill(32), 1, 11);
    // Each key leads to exactly one bell: "x" opens the first field, the first Enter opens the
    // install field, and every empty answer after that opens it again. For "x\r\r\t\r" that makes
    // five.
    EXPECT_EQ(Bells(), bells + static_cast<int>(strlen(keys)));
    // The question is 22 characters from column 30, so blanks there show that it was never asked.
    EXPECT_EQ(Row(19).substr(29, 22), std::string(22, ' '));
  }
}

TEST_F(InstallerTest, NoStartsTheSettingsOverAndCreatesNothing) {
  // C:\XTGOLD2 is refused first; "q" and Enter are no answer.
  const std::string before_no = "x2\r\rC:\\FIRST\rq\r";
  // After "n" there are no more keys, so the installer waits in the first field of a newly drawn
  // form. Both earlier answers and the question must be gone from it.
  RunUntilKeysRunOut(before_no + "n");
  ExpectSpan(11, 10, "XtreeGold(tm) drive & path: C:\\XTGOLD" + Fill(23), 1,
             11);
  ExpectSpan(12, 10, "    RoutePICK drive & path:" + std::string(33, ' '), 1,
             11);
  EXPECT_EQ(Row(19).substr(29, 22), std::string(22, ' '));
  EXPECT_EQ(Row(25).substr(0, 63),
            "Please, enter the drive & path of your XtreeGold(tm) directory.");
  EXPECT_FALSE(fs::exists(drive_ / "FIRST"));

  // The same start, now carried through to an installation. The lower-case "n" and upper-case "Y"
  // also show that either case is taken as an answer.
  ASSERT_EQ(RunConfig(before_no + "n\rC:\\OPENER\rY"), 0);
  EXPECT_FALSE(fs::exists(drive_ / "FIRST"));
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "EXT.BAT"), kExampleHookScript);
}

TEST_F(InstallerTest, HookScriptHoldsTheDirectoriesAsTyped) {
  fs::create_directory(drive_ / "xt");
  // The installer looks for "xtg.exe", so finding this file shows that the lookup ignores case.
  std::ofstream(drive_ / "xt" / "XTG.EXE") << "stand-in";
  // Made beforehand because the installer creates only the last directory of a path: C:\Tools\Rp
  // needs its parent to exist.
  fs::create_directory(drive_ / "TOOLS");
  struct Case {
    std::string file_manager_keys;
    std::string install_directory;
    // Where the files land on the host. New directories get upper-case names there, while the
    // script keeps the case that was typed: c:\opener is found as OPENER.
    std::string host_directory;
    std::string hook_script;
  } cases[] = {
      {"\r", "C:\\OPENER", "OPENER", kExampleHookScript},
      {Retyped("c:\\xt"), "c:\\opener", "OPENER",
       "@ECHO OFF\r\nc:\\opener\\routepik.exe %1 c:\\xt c:\\opener\r\n"
       "call c:\\xt\\next.bat\r\n"},
      {Retyped("c:\\xt"), "C:\\Tools\\Rp", "TOOLS/RP",
       "@ECHO OFF\r\nC:\\Tools\\Rp\\routepik.exe %1 c:\\xt C:\\Tools\\Rp\r\n"
       "call c:\\xt\\next.bat\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.install_directory);
    ASSERT_EQ(
        RunConfig("x" + c.file_manager_keys + c.install_directory + "\ry"), 0);
    EXPECT_EQ(ReadFile(drive_ / c.host_directory / "EXT.BAT"), c.hook_script);
    EXPECT_TRUE(fs::exists(drive_ / c.host_directory / "ROUTEPIK.EXE"));
  }
}

TEST_F(InstallerTest, InstallationEndsInTheInstallDirectoryWithClosingText) {
  ASSERT_EQ(RunConfig(kPlainInstallation), 0);
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "EXT.BAT"), kExampleHookScript);
  // The installer's last command is CD, and its effect outlasts the run.
  EXPECT_EQ(fs::current_path(), drive_ / "OPENER");

  const char* const closing[] = {
      "A batch file called EXT.BAT has been created in the new RoutePICK "
      "directory.",
      "Make a backup of your batch files in the XtreeGold directory. Then, "
      "you will",
      "have to copy EXT.BAT to all your custom batch files in the XtreeGold ",
      "directory. (not on EXE.BAT, COM.BAT and BAT.BAT: this may bug "
      "XtreeGold.)",
      "Go back to Xtree and try to use the function Open. RoutePICK will be "
      "loaded and",
      "then will ask you some questions: you will be able to enter more than "
      "one",
      "program if you want. Type VARIABLE in upper case for the options if "
      "you want to",
      "enter each time a new parameter for the chosen program. Press 2 times "
      "ENTER to",
      "end the program(s) list. For more information about the function "
      "'Open', try to",
      "get some help from XtreeGold manual and/or XtreeGold help. If you "
      "have some",
      "troubles to install RoutePICK, read the file READ.ME or contact me.",
  };
  const CellBuffer& end = final_screen();
  // The eleven closing lines fill rows 1 to 11. Rows 12 to 25 must be blank and in the same
  // colours, which shows that the form was cleared away.
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    std::string expected = row <= 11 ? closing[row - 1] : "";
    expected.resize(80, ' ');
    EXPECT_EQ(end.RowText(row), expected);
    EXPECT_TRUE(InColors(end, row, 1, 80, 7, 0));
  }
  // Each closing line ends with a line feed, so the cursor rests at the start of the row after the
  // eleventh.
  EXPECT_EQ(end.cursor_row(), 12);
  EXPECT_EQ(end.cursor_col(), 1);
}

TEST_F(InstallerTest, SecondRunReplacesTheFirstInstallation) {
  ASSERT_EQ(RunConfig(kPlainInstallation), 0);
  fs::current_path(drive_);
  std::ofstream(drive_ / "OPENER" / "EXT.BAT")
      << "@ECHO OFF\r\nold hook script, longer than the new one\r\n\r\n\r\n";
  std::ofstream(drive_ / "OPENER" / "ROUTEPIK.EXE") << "old program";
  std::ofstream(drive_ / "OPENER" / "TXT.DAT", std::ios::binary)
      << "less\x10\r\n";

  ASSERT_EQ(RunConfig(kPlainInstallation), 0);
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "EXT.BAT"), kExampleHookScript);
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "ROUTEPIK.EXE"),
            ReadFile(TestProgramFile()));
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "TXT.DAT"), "less\x10\r\n");
}

TEST_F(InstallerTest, CopiesTheRunningProgramWhereverItIsStarted) {
  fs::create_directory(drive_ / "ELSEWHERE");
  std::ofstream(drive_ / "ELSEWHERE" / "ROUTEPIK.EXE") << "not this one";
  fs::current_path(drive_ / "ELSEWHERE");
  ASSERT_EQ(RunConfig(kPlainInstallation), 0);

  const fs::path installed = drive_ / "OPENER" / "ROUTEPIK.EXE";
  EXPECT_EQ(ReadFile(installed), ReadFile(TestProgramFile()));
  const std::optional<FilePermissions> source =
      FilePermissionsOf(TestProgramFile());
  const std::optional<FilePermissions> copy =
      FilePermissionsOf(installed.string());
  ASSERT_TRUE(source.has_value());
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(*copy & 0777, *source & 0777);
  EXPECT_NE(*copy & 0100, 0u);  // its owner may run it
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(drive_ / "OPENER")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"EXT.BAT", "ROUTEPIK.EXE"}));
}

TEST_F(InstallerTest, CopyNeverWritesThroughANamePlantedBesideIt) {
  // A link where the copy is first put together, pointing elsewhere: the
  // file it names must stay as it was.
  fs::create_directory(drive_ / "OPENER");
  std::ofstream(drive_ / "victim") << "not to be written";
  fs::create_symlink(drive_ / "victim",
                     NextTemporaryPath((drive_ / "OPENER").string()));
  ASSERT_EQ(RunConfig(kPlainInstallation), 0);
  // Compared as truths: a program file on the terminal helps nobody.
  EXPECT_TRUE(ReadFile(drive_ / "victim") == "not to be written")
      << "the file behind the planted link was written";
  EXPECT_FALSE(fs::is_symlink(drive_ / "OPENER" / "ROUTEPIK.EXE"));
  EXPECT_TRUE(ReadFile(drive_ / "OPENER" / "ROUTEPIK.EXE") ==
              ReadFile(TestProgramFile()));
  EXPECT_EQ(ReadFile(drive_ / "OPENER" / "EXT.BAT"), kExampleHookScript);
}

// Finds the failure report's line, "<message> in line No line number in
// module ROUTEPIK at address XXXX:XXXX", from column 1 (a line longer than
// a row goes on in the next).
bool ShowsFailureReport(const CellBuffer& s, const std::string& message) {
  // All rows are joined into one string, so a report that runs over the end of a row is still
  // matched in one piece.
  std::string rows;
  for (int row = 1; row <= 25; ++row) rows += s.RowText(row);
  // The message goes into the expression as it is, so one with characters special to a regular
  // expression would need escaping first.
  const std::regex report(message +
                          " in line No line number in module ROUTEPIK at "
                          "address [0-9A-F]{4}:[0-9A-F]{4} ");
  std::smatch found;
  // Rows are 80 cells long, so a position divisible by 80 is column 1: position 160, for example,
  // starts row 3.
  return std::regex_search(rows, found, report) && found.position(0) % 80 == 0;
}

TEST_F(InstallerTest, FailuresEndInTheFailureReport) {
  // The first two cases fail while the file manager directory is being looked up, the third only
  // after the confirmation.
  struct Case {
    const char* what;
    std::string keys;
    std::string message;
  } cases[] = {
      {"unmapped drive", "x" + Retyped("Q:\\XTGOLD"), "Device unavailable"},
      {"forbidden character", "x" + Retyped("C:\\A+B"), "Bad file name"},
      {"missing parent directory", "x\rC:\\NO\\OPENER\ry", "Path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunConfig(c.keys), 255);
    EXPECT_TRUE(ShowsFailureReport(final_screen(), c.message));
    // The first closing line names EXT.BAT, so finding it in row 1 would mean that the closing
    // text had followed a failure.
    EXPECT_EQ(final_screen().RowText(1).find("EXT.BAT"), std::string::npos)
        << "no closing text";
    EXPECT_FALSE(fs::exists(drive_ / "NO"));
    EXPECT_FALSE(fs::exists(drive_ / "OPENER"));
  }
}

// A full disk, the file size limit (SIGXFSZ is ignored, so the write fails
// with EFBIG) and a read-only program file (for every user, root
// included) end with the failure report before the hook script, the old
// program file whole and nothing half written beside it.
TEST_F(InstallerTest, FailedCopyEndsBeforeTheHookScript) {
  struct Case {
    const char* what;
    HostError err;  // of the writes, from the 4096th byte on; kNone: none
    bool read_only;
    const char* message;
  };
  const Case kCases[] = {
      {"a full disk", HostError::kDiskFull, false, "Disk full"},
      {"the file size limit", HostError::kFileTooLarge, false, "Disk full"},
      {"a read-only program file", HostError::kNone, true,
       "Path/File access error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(drive_ / "OPENER");
    fs::create_directory(drive_ / "OPENER");
    std::ofstream(drive_ / "OPENER" / "ROUTEPIK.EXE") << "earlier program";
    if (c.read_only) {
      fs::permissions(drive_ / "OPENER" / "ROUTEPIK.EXE",
                      fs::perms::owner_read | fs::perms::owner_exec);
    }
    FaultyFileSystem full_disk(real_fs_);
    if (c.err != HostError::kNone)
      full_disk.Fail(FaultyFileSystem::Op::kWrite, c.err, 4096);
    host().UseFileSystem(&full_disk);
    EXPECT_EQ(RunConfig(kPlainInstallation), 255);
    host().UseFileSystem(nullptr);

    EXPECT_TRUE(ShowsFailureReport(final_screen(), c.message));
    EXPECT_FALSE(fs::exists(drive_ / "OPENER" / "EXT.BAT"));
    EXPECT_EQ(ReadFile(drive_ / "OPENER" / "ROUTEPIK.EXE"), "earlier program");
    int entries = 0;
    for ([[maybe_unused]] const auto& e :
         fs::directory_iterator(drive_ / "OPENER")) {
      ++entries;
    }
    EXPECT_EQ(entries, 1) << "no half-written copy is left behind";
    fs::permissions(drive_ / "OPENER" / "ROUTEPIK.EXE", fs::perms::owner_all,
                    fs::perm_options::add);
  }
}

}  // namespace
}  // namespace routepik
