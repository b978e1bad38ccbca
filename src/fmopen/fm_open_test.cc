#include "fmopen/fm_open.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "host/directory_times.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "shell/clicked_file.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/program_test.h"
#include "testing/recording_process_starter.h"
#include "testing/settled_file_system.h"

namespace routepik {
namespace {

class FmOpenTest : public ProgramTest {
 protected:
  // The names in the file-manager directory but the hooks.
  std::vector<std::string> Scripts() const {
    std::vector<std::string> names;
    for (const std::string& name : HostNames("XTG")) {
      if (name != "TXT.BAT" && name != "C.BAT" && name != "md.bat") {
        names.push_back(name);
      }
    }
    return names;
  }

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
      {"C:\\with space\\my notes.txt", "C:\\W~YRO5AF\\M~2HDBAO.TXT", "TXT.BAT"},
      // Case twins and a host name with backslashes: each its own file.
      {"DOCS/NOTES.TXT", "C:\\DOCS\\NOTES.TXT", "TXT.BAT"},
      {"DOCS/notes.txt", "C:\\DOCS\\N~I3A48C.TXT", "TXT.BAT"},
      {"DOCS/readme\\..\\..\\private\\diary.txt", "C:\\DOCS\\R~DXFF8P.TXT",
       "TXT.BAT"},
      // Extensions of one and two letters, whether their batch file starts
      // routepik or not.
      {"DOCS/prog.c", "C:\\DOCS\\PROG.C", "C.BAT"},
      {"DOCS/README.MD", "C:\\DOCS\\README.MD", "MD.BAT"},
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

// fm-open records the file it routes for the interpreter that runs the
// hook: the program gets it while it is the file given, and nothing starts
// once another file has taken its place; no program sees the record.
TEST_F(FmOpenTest, TheProgramStartsOnlyOnTheFileGiven) {
  RecordingProcessStarter starter;
  host().UseProcessStarter(&starter);
  starter.result.exit_code = 5;
  std::vector<std::optional<std::string>> seen;
  starter.on_run = [&](const ProcessRequest&) {
    seen.push_back(GetEnvironment(kClickedFileVariable));
  };
  WriteHostFile("BIN/CC", "stand-in");
  std::filesystem::permissions(HostPath("BIN/CC"),
                               std::filesystem::perms::owner_all);
  const std::string kProgram = "C:\\BIN\\CC %1 >C:\\OUT.TXT\r\n";
  WriteHostFile("XTG/TXT.BAT", "@ECHO OFF\r\n" + kProgram);
  EXPECT_EQ(FileManagerOpen({HostPath("DOCS/readme.txt"), "C:\\XTG"}), 5);
  ASSERT_EQ(starter.requests.size(), 1u);
  EXPECT_EQ(starter.requests[0].arguments,
            std::vector<std::string>{HostPath("DOCS/readme.txt")});

  // The hook itself puts another file in its place before the program.
  WriteHostFile("XTG/TXT.BAT", "@ECHO OFF\r\nCOPY C:\\DOCS\\X.TXT %1 >NUL\r\n" +
                                   kProgram + "ECHO not after it\r\n");
  EXPECT_EQ(FileManagerOpen({HostPath("DOCS/readme.txt"), "C:\\XTG"}), 1);
  EXPECT_EQ(starter.requests.size(), 1u);
  EXPECT_EQ(ReadHostFile("OUT.TXT"),
            "File C:\\DOCS\\README.TXT changed while the menu was shown; "
            "open it again\r\n");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0]);
  EXPECT_FALSE(GetEnvironment(kClickedFileVariable));
}

// The clicked file's directory is listed once over the whole road: fm-open
// hands routepik the file's DOS name as it found it, with the directory's
// state, and starts the program on it by the same while the directory is
// as it was; no host program sees that name.
TEST_F(FmOpenTest, TheClickedFilesDirectoryIsListedOncePerOpen) {
  Settled<CountingFileSystem> disk(RealFileSystem());
  host().UseFileSystem(&disk);
  WriteHostFile("OPENER/routepik.exe", "stand-in");
  WriteHostFile("BIN/CC", "stand-in");
  for (const char* name : {"OPENER/routepik.exe", "BIN/CC"}) {
    std::filesystem::permissions(HostPath(name),
                                 std::filesystem::perms::owner_all);
  }
  RecordingProcessStarter starter;
  std::vector<std::optional<std::string>> seen;
  starter.on_run = [&](const ProcessRequest& request) {
    seen.push_back(GetEnvironment(kListedNameVariable));
    if (HostBaseNameOf(request.program) == "routepik.exe") {
      WriteHostFile("XTG/NEXT.BAT",
                    "@ECHO OFF\r\nC:\\BIN\\CC C:\\DOCS\\README.TXT\r\n");
    }
  };
  host().UseProcessStarter(&starter);
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  EXPECT_EQ(FileManagerOpen({HostPath("DOCS/readme.txt"), "C:\\XTG"}), 0);
  ASSERT_EQ(starter.requests.size(), 2u);
  EXPECT_EQ(starter.requests[1].arguments,
            std::vector<std::string>{HostPath("DOCS/readme.txt")});
  EXPECT_EQ(disk.listings_of(HostPath("DOCS")), 1);
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_TRUE(seen[0].has_value());
  const std::optional<ListedName> listed = DecodeListedName(*seen[0]);
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(listed->host_name, "readme.txt");
  EXPECT_EQ(listed->dos_name, "README.TXT");
  HostStat docs;
  ASSERT_EQ(disk.Stat(HostPath("DOCS"), &docs), 0);
  EXPECT_TRUE(SameDirectoryState(listed->directory, docs));
  EXPECT_EQ(seen[1], std::nullopt);
  host().UseProcessStarter(nullptr);
  host().UseFileSystem(nullptr);
}

// An earlier open's launch script goes before a hook that starts routepik
// runs, so that nothing stale runs when routepik does not get as far as
// removing it itself (it is moved away, or cannot start) or the directory
// keeps it (a read-only mount). A read-only script is the user's own and
// stays; one that cannot be removed stops everything, with the reason. A
// hook of the user's own that does not start routepik finds it as before.
TEST_F(FmOpenTest, AnEarlierLaunchScriptGoesBeforeAHookThatStartsRoutepik) {
  const std::string kStale =
      "@ECHO OFF\r\nC:\\BIN\\CC C:\\DOCS\\README.TXT\r\n";
  struct Case {
    const char* what;
    std::vector<const char*> scripts = {};  // NEXT.BAT and its case twins
    bool read_only = false;
    bool routepik_there = true;
    HostError unlink_fails = HostError::kNone;
    const char* batch = "TXT.BAT";
    // What starts, by host base name; the scripts left; the exit code.
    std::vector<std::string> started = {};
    std::vector<const char*> left = {};
    // The recorded program's; none when no program starts and fm-open
    // does not stop the hook (what the interpreter makes of that is its
    // own).
    std::optional<int> exit_code = 5;
    // What fm-open says after "cannot remove" and the script's host path.
    const char* said = "";
    // Or all that it says.
    const char* says = nullptr;
  };
  const Case kCases[] = {
      {.what = "no script", .scripts = {}, .started = {"routepik.exe"}},
      {.what = "a stale script",
       .scripts = {"NEXT.BAT"},
       .started = {"routepik.exe"}},
      {.what = "a stale script and its case twins",
       .scripts = {"NEXT.BAT", "next.bat", "Next.Bat"},
       .started = {"routepik.exe"}},
      {.what = "a read-only script, pinned",
       .scripts = {"NEXT.BAT"},
       .read_only = true,
       .started = {"routepik.exe", "CC"},
       .left = {"NEXT.BAT"}},
      // "Bad command or file name", then the CALL finds no script.
      {.what = "routepik moved away",
       .scripts = {"next.bat"},
       .routepik_there = false,
       .started = {},
       .exit_code = kExitRoutepikNotStarted,
       .says = "fm-open: routepik could not be started: TXT.BAT starts it as "
               "C:\\OPENER\\routepik.exe\n"},
      {.what = "the directory on a read-only mount",
       .scripts = {"NEXT.BAT"},
       .unlink_fails = HostError::kReadOnlyVolume,
       .started = {},
       .left = {"NEXT.BAT"},
       .exit_code = 1,
       .said = " (Permission denied), the launch script of an earlier "
               "open: not running TXT.BAT\n"},
      {.what = "no permission to write the directory",
       .scripts = {"NEXT.BAT"},
       .unlink_fails = HostError::kAccessDenied,
       .started = {},
       .left = {"NEXT.BAT"},
       .exit_code = 1,
       .said = " (Path/File access error), the launch script of an "
               "earlier open: not running TXT.BAT\n"},
      {.what = "a hook of the user's own",
       .scripts = {"NEXT.BAT"},
       .unlink_fails = HostError::kReadOnlyVolume,
       .batch = "C.BAT",
       .started = {"CC"},
       .left = {"NEXT.BAT"}},
  };
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(HostPath("XTG"));
    std::filesystem::remove_all(HostPath("OPENER"));
    WriteHostFile("XTG/TXT.BAT",
                  "@ECHO OFF\r\nC:\\OPENER\\routepik.exe %1 C:\\XTG "
                  "C:\\OPENER\r\ncall C:\\XTG\\next.bat\r\n");
    WriteHostFile("XTG/C.BAT", "@ECHO OFF\r\ncall C:\\XTG\\next.bat\r\n");
    WriteHostFile("BIN/CC", "stand-in");
    std::filesystem::permissions(HostPath("BIN/CC"),
                                 std::filesystem::perms::owner_all);
    if (c.routepik_there) {
      WriteHostFile("OPENER/routepik.exe", "stand-in");
      std::filesystem::permissions(HostPath("OPENER/routepik.exe"),
                                   std::filesystem::perms::owner_all);
    }
    for (const char* script : c.scripts) {
      const std::string name = std::string("XTG/") + script;
      WriteHostFile(name, kStale);
      if (c.read_only) {
        std::filesystem::permissions(HostPath(name),
                                     std::filesystem::perms::owner_read);
      }
    }
    FaultyFileSystem disk(RealFileSystem());
    if (c.unlink_fails != HostError::kNone) {
      disk.Fail(FaultyFileSystem::Op::kUnlink, c.unlink_fails);
    }
    host().UseFileSystem(&disk);
    RecordingProcessStarter starter;
    starter.result.exit_code = 5;
    std::vector<std::string> started;
    std::vector<std::string> at_routepik;  // the scripts routepik finds
    starter.on_run = [&](const ProcessRequest& request) {
      started.push_back(HostBaseNameOf(request.program));
      if (started.back() == "routepik.exe") at_routepik = Scripts();
    };
    host().UseProcessStarter(&starter);
    const std::string file =
        std::string("DOCS/") + (c.batch[0] == 'C' ? "prog.c" : "readme.txt");
    testing::internal::CaptureStderr();
    const int code = FileManagerOpen({"--", HostPath(file), "C:\\XTG"});
    const std::string said = testing::internal::GetCapturedStderr();
    host().UseProcessStarter(nullptr);
    host().UseFileSystem(nullptr);

    if (c.exit_code) {
      EXPECT_EQ(code, *c.exit_code);
    }
    EXPECT_EQ(started, c.started);
    const std::vector<std::string> left(c.left.begin(), c.left.end());
    EXPECT_EQ(Scripts(), left);
    // routepik starts with no script but the pinned one.
    EXPECT_EQ(at_routepik, c.read_only ? left : std::vector<std::string>{});
    if (c.says != nullptr) {
      EXPECT_EQ(said, c.says);
    } else {
      EXPECT_EQ(said, *c.said == '\0' ? ""
                                      : "fm-open: cannot remove " +
                                            HostPath("XTG/NEXT.BAT") + c.said);
    }
    for (const char* script : c.scripts) {
      std::error_code ignored;
      std::filesystem::permissions(HostPath(std::string("XTG/") + script),
                                   std::filesystem::perms::owner_all, ignored);
    }
  }
}

// After a hook that starts routepik, what routepik said of its end and
// what the launch script started: fm-open's words, its exit code, and the
// status file gone. The stand-in for routepik writes the line and the
// launch script as routepik would.
TEST_F(FmOpenTest, SaysWhyNothingOpenedAndEndsWithTheCodeOfThatEnd) {
  struct Case {
    const char* what;
    std::string status;   // the line routepik writes; "" for none
    std::string launch;   // the fourth line of NEXT.BAT; "" for none
    std::string txt_dat;  // OPENER/TXT.DAT
    int exit_code;
    std::string says;  // fm-open's words
  };
  const std::string kChosen = "chosen\tB\tC:\\OPENER\\TXT.DAT\t";
  const std::string kPrefix = "fm-open: ";
  const Case kCases[] = {
      {"the program chosen started", kChosen + "C:\\BIN\\CC\n",
       "C:\\BIN\\CC C:\\DOCS\\README.TXT ", "", 5, ""},
      {"the program chosen is not there", kChosen + "C:\\BIN\\FEH\n",
       "C:\\BIN\\FEH C:\\DOCS\\README.TXT ", "", kExitProgramNotStarted,
       kPrefix + "the program \"C:\\BIN\\FEH\" was not found: it is entry B of "
                 "C:\\OPENER\\TXT.DAT; routepik-assoc edit TXT changes it\n"},
      {"the launch script is gone", kChosen + "C:\\BIN\\CC\n", "", "",
       kExitProgramNotStarted,
       kPrefix +
           "the launch script did not start \"C:\\BIN\\CC\", entry B of "
           "C:\\OPENER\\TXT.DAT (C:\\XTG\\next.bat could not be started)\n"},
      {"the error exit on a line without a placement",
       "error\tread\tC:\\OPENER\\TXT.DAT\tIllegal function call\n", "",
       "less\x12\r\nnano -v\r\n", kExitErrorExit,
       kPrefix + "C:\\OPENER\\TXT.DAT line 2: no placement character; "
                 "routepik-assoc edit TXT mends it\n"},
      {"the error exit on an empty file",
       "error\tread\tC:\\OPENER\\TXT.DAT\tInput past end of file\n", "", "",
       kExitErrorExit,
       kPrefix +
           "C:\\OPENER\\TXT.DAT is empty; routepik-assoc edit TXT mends it\n"},
      {"the error exit reading a file that reads now",
       "error\tread\tC:\\OPENER\\TXT.DAT\tPath/File access error\n", "",
       "less\x12\r\n", kExitErrorExit,
       kPrefix + "cannot read C:\\OPENER\\TXT.DAT: Path/File access error\n"},
      // A file written is not read again: what stands there now is not
      // what failed.
      {"the error exit writing the association file",
       "error\twrite\tC:\\OPENER\\TXT.DAT\tDisk full\n", "",
       "less\x12\r\nnano -v\r\n", kExitErrorExit,
       kPrefix + "cannot write C:\\OPENER\\TXT.DAT: Disk full\n"},
      {"the error exit writing the launch script",
       "error\twrite\tC:\\XTG\\NEXT.BAT\tDisk full\n", "", "less\x12\r\n",
       kExitErrorExit, kPrefix + "cannot write C:\\XTG\\NEXT.BAT: Disk full\n"},
      {"the error exit looking for the target",
       "error\tfind\tC:\\DOCS\\A.B.C\tBad file name\n", "", "less\x12\r\n",
       kExitErrorExit,
       kPrefix + "cannot look for C:\\DOCS\\A.B.C: Bad file name\n"},
      {"the association file locked by another",
       "locked\tC:\\OPENER\\TXT.DAT\n", "", "less\x12\r\nnano -v\r\n",
       kExitErrorExit,
       kPrefix + "another routepik or routepik-assoc is changing "
                 "C:\\OPENER\\TXT.DAT; try again\n"},
      {"the error exit before the split", "error\t\t\tIllegal function call\n",
       "", "", kExitErrorExit,
       kPrefix + "routepik ended at \"Error in the command line\": Illegal "
                 "function call\n"},
      {"a kind taught", "taught\tC:\\OPENER\\TXT.DAT\n", "", "", kExitTaught,
       kPrefix + "routepik knows TXT files now (C:\\OPENER\\TXT.DAT): open the "
                 "file again to use what it learnt\n"},
      {"a teaching declined", "declined\tC:\\OPENER\\TXT.DAT\n", "", "",
       kExitDeclined,
       kPrefix +
           "nothing was learnt: routepik still does not know TXT files\n"},
      {"the target not found", "not-found\n", "", "", kExitRoutepikNotFound,
       kPrefix + "routepik found no file C:\\DOCS\\README.TXT\n"},
      {"the size notice left", "terminal\tsmall\n", "", "", kExitTerminal,
       kPrefix +
           "the terminal was too small for routepik (it needs 80 x 24), and "
           "its notice was left: nothing was opened\n"},
      {"no terminal to use", "terminal\tunusable\n", "", "", kExitTerminal,
       kPrefix + "routepik could not use this terminal: nothing was opened\n"},
      {"killed before it could say", "", "", "", 5, ""},
  };
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  WriteHostFile("XTG/TXT.BAT",
                "@ECHO OFF\r\nC:\\OPENER\\routepik.exe %1 C:\\XTG "
                "C:\\OPENER\r\ncall C:\\XTG\\next.bat\r\n");
  WriteHostFile("OPENER/routepik.exe", "stand-in");
  WriteHostFile("BIN/CC", "stand-in");
  for (const char* name : {"OPENER/routepik.exe", "BIN/CC"}) {
    std::filesystem::permissions(HostPath(name),
                                 std::filesystem::perms::owner_all);
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("OPENER/TXT.DAT", c.txt_dat);
    std::string status_path;
    RecordingProcessStarter starter;
    starter.result.exit_code = 5;
    starter.on_run = [&](const ProcessRequest& request) {
      if (HostBaseNameOf(request.program) != "routepik.exe") return;
      status_path = GetEnvironment("ROUTEPIK_STATUS").value_or("");
      if (!c.status.empty()) {
        std::ofstream(status_path, std::ios::binary) << c.status;
      }
      if (!c.launch.empty()) {
        WriteHostFile("XTG/NEXT.BAT",
                      "@ECHO OFF\r\nREM\r\nREM\r\n" + c.launch + "\r\nREM\r\n");
      }
    };
    host().UseProcessStarter(&starter);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = FileManagerOpen({HostPath("DOCS/readme.txt"), "C:\\XTG"});
    testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    host().UseProcessStarter(nullptr);
    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(said, c.says);
    EXPECT_NE(status_path, "");
    EXPECT_FALSE(std::filesystem::exists(status_path));
    EXPECT_EQ(GetEnvironment("ROUTEPIK_STATUS"), std::nullopt);
  }
}

TEST(FmOpenWordsTest, BatchFilesThatStartRoutepik) {
  struct Case {
    std::vector<std::string> lines;
    bool starts;
    const char* word;  // as the line writes it
  };
  const Case kCases[] = {
      {{"@ECHO OFF", "C:\\OPENER\\routepik.exe %1 C:\\XTG C:\\OPENER",
        "call C:\\XTG\\next.bat"},
       true,
       "C:\\OPENER\\routepik.exe"},
      {{"@routepik %1 C:\\XTG C:\\OPENER"}, true, "routepik"},
      {{"CALL D:ROUTEPIK.EXE %1 C:\\XTG C:\\OPENER"}, true, "D:ROUTEPIK.EXE"},
      {{"@ECHO OFF", "C:\\BIN\\CC %1"}, false, ""},
      {{"REM routepik.exe is not used here"}, false, ""},
      {{"C:\\ROUTEPIK\\VIEW.EXE %1"}, false, ""},
      {{}, false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines.empty() ? "" : c.lines.back());
    EXPECT_EQ(StartsRoutepik(c.lines), c.starts);
    EXPECT_EQ(RoutepikWordOf(c.lines), c.word);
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
