#include "fmopen/fm_open.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "fmopen/fallback.h"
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

// The file manager picks the batch file by the long name's extension; the
// DOS name's, which a volume's short name may cut, stands in only where DOS
// cannot spell the long one.
TEST(BatchFileExtensionTest, IsTheLongNamesWhereDosCanSpellIt) {
  struct Case {
    const char* host_name;
    const char* dos_name;
    const char* extension;
  } cases[] = {
      {"photo 2024.jpeg", "PHOTO2~1.JPE", "JPEG"},
      {"archive.tar.gz", "ARCHIV~1.GZ", "GZ"},
      {"jquery.min.js", "JQUERY~1.JS", "JS"},
      {"notes.v2.txt", "NOTESV~1.TXT", "TXT"},
      {"v1.2.txt", "V12~1.TXT", "TXT"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "8AFA~1.TXT", "TXT"},
      {"README.Md", "README.MD", "MD"},
      {"prog.c", "PROG.C", "C"},
      {"README", "README", ""},
      {"trailing.", "TRAILI~1", ""},
      // An extension DOS cannot spell: the short name's.
      {"data.\xE6\x97\xA5", "DATA~1.___", "___"},
      {"data.a b", "DATA~1.AB", "AB"},
      {"data.\xE6\x97\xA5", "D~8ZQ1VC", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host_name);
    EXPECT_EQ(BatchFileExtension(c.host_name, c.dos_name), c.extension);
  }
}

// The usage speaks of the platform's settings and paths: on Windows
// %VARIABLE% and its own paths, and none of POSIX's openers.
class FmOpenUsageTest : public ProgramTest {};

TEST_F(FmOpenUsageTest, SpeaksOfThePlatformsSettings) {
  const bool windows = HostRunsBatchFiles();
  testing::internal::CaptureStdout();
  EXPECT_EQ(FileManagerOpen({"--help"}), 0);
  const std::string usage = testing::internal::GetCapturedStdout();
  struct Word {
    const char* text;
    bool on_windows;
    bool on_posix;
  } words[] = {
      {"Usage: fm-open [--fmdir DIR] [--run-programs] [--] FILE...", true,
       true},
      {"$ROUTEPIK_", false, true},
      {"%ROUTEPIK_FMDIR%", true, false},
      {"%ROUTEPIK_FALLBACK%", true, false},
      {"C:\\Users\\", true, false},
      {"xdg-open", false, true},
      {"ELF", false, true},
      {"cmd.exe runs", true, false},
  };
  for (const Word& w : words) {
    EXPECT_EQ(usage.find(w.text) != std::string::npos,
              windows ? w.on_windows : w.on_posix)
        << w.text << " in\n"
        << usage;
  }
}

// One rule for every argument, FILE and FMDIR alike: a name the host has
// is the host's; otherwise a drive letter, a colon and a slash or
// backslash begin a DOS path; anything else is a host path.
TEST_F(FmOpenTest, ArgumentsAreHostNamesUnlessNoneExistsAndADriveRootsThem) {
  // Host names that look like DOS paths.
  WriteHostFile("c:x.txt", "relative host name");
  WriteHostFile("C:\\DOCS\\README.TXT", "host name with backslashes");
  WriteHostFile("x.txt", "C:\\X.TXT");
  struct Case {
    const char* file;
    const char* fm_dir;
    std::string refusal;  // "" when routed
    const char* opened;   // the host file routed, below the drive
  };
  const Case kCases[] = {
      {"c:x.txt", "C:\\XTG", "", "c:x.txt"},
      {"C:\\DOCS\\README.TXT", "C:\\XTG", "", "C:\\DOCS\\README.TXT"},
      {"C:\\DOCS\\NOTES.TXT", "C:\\XTG", "", "DOCS/NOTES.TXT"},
      {"c:/docs/readme.txt", "C:\\XTG", "", "DOCS/readme.txt"},
      // Without a slash after the colon it is no DOS path: not C:\X.TXT.
      {"c:y.txt", "C:\\XTG", "c:y.txt: no such file", ""},
      {"DOCS/readme.txt", "XTG", "", "DOCS/readme.txt"},
      {"DOCS/readme.txt", "c:/xtg", "", "DOCS/readme.txt"},
      {"DOCS/readme.txt", "\\xtg", "\\xtg is not a directory", ""},
      {"DOCS/readme.txt", "c:xtg", "c:xtg is not a directory", ""},
      {"DOCS/readme.txt", "C:\\NONE", "C:\\NONE is not a directory", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.fm_dir);
    const OpenPlan plan = PlanFileManagerOpen(c.file, c.fm_dir);
    EXPECT_EQ(plan.refusal, c.refusal);
    if (!c.refusal.empty()) continue;
    EXPECT_EQ(plan.clicked.host_path, HostPath(c.opened));
    EXPECT_EQ(plan.batch_path, HostPath("XTG/TXT.BAT"));
  }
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
      // The install directory the hook names has no hook script.
      {"DOCS/notes.xyz",
       "DOCS/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in "
       "C:\\XTG; no EXT.BAT in C:\\OPENER)",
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
    const int code =
        FileManagerOpen({"--fmdir", "C:\\XTG", "--", HostPath(file)});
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

// Never routed, whatever the file-manager directory holds: NEXT.BAT there
// is the last open's launch script, and x.next would run it; programs
// keep their own batch files away from the file manager.
TEST_F(FmOpenTest, ReservedExtensionsAreNeverRouted) {
  WriteHostFile("XTG/NEXT.BAT", "@ECHO OFF\r\nC:\\BIN\\CC C:\\DOCS\\X.TXT\r\n");
  WriteHostFile("XTG/EXE.BAT", "@ECHO OFF\r\nC:\\BIN\\CC %1\r\n");
  for (const char* file :
       {"DOCS/tool.exe", "DOCS/TOOL.COM", "DOCS/run.Bat", "DOCS/last.next"}) {
    SCOPED_TRACE(file);
    WriteHostFile(file, "x");
    const OpenPlan plan = PlanFileManagerOpen(file, "C:\\XTG");
    EXPECT_EQ(plan.refusal,
              std::string(file) +
                  " cannot be routed: files of the extensions EXE, COM, BAT "
                  "and NEXT never are");
    EXPECT_TRUE(plan.may_fall_back);
    EXPECT_EQ(plan.batch_path, "");
  }
}

// A program file is run, not opened: it goes to the fallback, or is run
// by fm-open itself when the recipe asks for that. A file that only looks
// executable (every file of a vfat mount) goes through the menu.
TEST_F(FmOpenTest, ProgramFilesAreRunOnlyWhenAskedAndGoToTheFallbackElse) {
  struct Case {
    const char* file;
    std::string bytes;
    bool executable;
    bool program;
  };
  const Case kCases[] = {
      {"DOCS/tool.txt",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0",
                   8),
       true, true},
      {"DOCS/run.txt", "#!/bin/sh\necho hi\n", true, true},
      {"DOCS/shown.txt", "#!/bin/sh\necho hi\n", false, false},
      {"DOCS/vfat.txt", "just text\n", true, false},
      {"DOCS/elf.txt",
       std::string("\x7f"
                   "ELF",
                   4),
       false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    WriteHostFile(c.file, c.bytes);
    std::filesystem::permissions(HostPath(c.file),
                                 c.executable
                                     ? std::filesystem::perms::owner_all
                                     : std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    EXPECT_EQ(IsProgramFile(HostPath(c.file)), c.program);
    const OpenPlan refused = PlanFileManagerOpen(c.file, "C:\\XTG");
    EXPECT_EQ(refused.refusal,
              c.program ? std::string(c.file) +
                              " is a program (an executable ELF binary or #! "
                              "script): it is not opened through routepik"
                        : "");
    EXPECT_FALSE(refused.run_program);
    const OpenPlan run = PlanFileManagerOpen(c.file, "C:\\XTG", true);
    EXPECT_EQ(run.run_program, c.program);
    EXPECT_EQ(run.refusal, "");
    EXPECT_EQ(run.host_path, c.file);
  }

  // fm-open runs it from where it was started, with no arguments, and ends
  // with its code.
  RecordingProcessStarter starter;
  starter.result.exit_code = 9;
  std::string cwd;
  starter.on_run = [&](const ProcessRequest&) {
    CurrentFileSystem().CurrentDirectory(&cwd);
  };
  host().UseProcessStarter(&starter);
  EXPECT_EQ(FileManagerOpen(
                {"--run-programs", "--fmdir", "C:\\XTG", "--", "DOCS/run.txt"}),
            9);
  ASSERT_EQ(starter.requests.size(), 1u);
  EXPECT_EQ(starter.requests[0].program, "DOCS/run.txt");
  EXPECT_TRUE(starter.requests[0].arguments.empty());
  EXPECT_EQ(cwd, drive_root());
}

// An extension without a batch file of its own runs the install
// directory's hook script, as its copy in the file-manager directory
// would: from there, with the same %0 and %1. The install directory is
// ROUTEPIK_INSTDIR, else the one a hook copy names.
TEST_F(FmOpenTest, AnExtensionWithoutABatchFileRunsTheInstallDirectorysHook) {
  const char* kStandIn = "@ECHO OFF\r\nC:\\BIN\\CC %1 %0\r\n";
  WriteHostFile("OPENER/EXT.BAT", kStandIn);
  WriteHostFile("INST2/ext.bat", kStandIn);
  WriteHostFile("BIN/CC", "stand-in");
  std::filesystem::permissions(HostPath("BIN/CC"),
                               std::filesystem::perms::owner_all);
  struct Case {
    const char* what;
    std::optional<std::string> instdir;
    bool hook_copies = true;    // TXT.BAT and md.bat, naming C:\OPENER
    const char* own = nullptr;  // XYZ.BAT of the file-manager directory
    std::string batch;          // below the drive; "" when refused
    std::string refusal = "";
  };
  const Case kCases[] = {
      {"a hook copy names it", std::nullopt, true, nullptr, "OPENER/EXT.BAT"},
      {"ROUTEPIK_INSTDIR, a DOS path", "C:\\INST2", true, nullptr,
       "INST2/ext.bat"},
      {"ROUTEPIK_INSTDIR, a host path", HostPath("INST2"), false, nullptr,
       "INST2/ext.bat"},
      {"an own batch file wins", "C:\\INST2", true, "XYZ.BAT", "XTG/XYZ.BAT"},
      {"none known", std::nullopt, false, nullptr, "",
       "DOCS/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in "
       "C:\\XTG; ROUTEPIK_INSTDIR is not set and no hook script in C:\\XTG "
       "starts routepik)"},
      {"no hook script there", "C:\\BIN", false, nullptr, "",
       "DOCS/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in "
       "C:\\XTG; no EXT.BAT in C:\\BIN)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host().SetEnv("ROUTEPIK_INSTDIR", c.instdir);
    if (!c.hook_copies) {
      std::filesystem::remove(HostPath("XTG/TXT.BAT"));
      std::filesystem::remove(HostPath("XTG/md.bat"));
    }
    if (c.own != nullptr) WriteHostFile(std::string("XTG/") + c.own, kStandIn);
    DriveChangedBehindTheHost();
    const OpenPlan plan = PlanFileManagerOpen("DOCS/notes.xyz", "C:\\XTG");
    EXPECT_EQ(plan.refusal, c.refusal);
    EXPECT_EQ(plan.batch_path, c.batch.empty() ? "" : HostPath(c.batch));
    if (!c.refusal.empty()) continue;
    EXPECT_EQ(plan.batch_name, "XYZ.BAT");

    RecordingProcessStarter starter;
    starter.result.exit_code = 4;
    std::string cwd;
    starter.on_run = [&](const ProcessRequest&) {
      CurrentFileSystem().CurrentDirectory(&cwd);
    };
    host().UseProcessStarter(&starter);
    EXPECT_EQ(FileManagerOpen({"--fmdir", "C:\\XTG", "--", "DOCS/notes.xyz"}),
              4);
    host().UseProcessStarter(nullptr);
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(
        starter.requests[0].arguments,
        (std::vector<std::string>{HostPath("DOCS/notes.xyz"), "XYZ.BAT"}));
    EXPECT_EQ(cwd, HostPath("XTG"));
    if (c.own != nullptr) std::filesystem::remove(HostPath("XTG/XYZ.BAT"));
  }
}

// The whole road of a kind never seen: taught, the file opens again at
// once, once; taught without a program, it does not, and fm-open says how
// to give the kind one; declined, the fallback opens it. The stand-in for
// routepik writes each run's end, and the launch script of a choice.
TEST_F(FmOpenTest, ATaughtKindOpensAtOnceAndADeclinedOneGoesToTheFallback) {
  const std::string kTaught = "taught\tC:\\OPENER\\TXT.DAT\n";
  const std::string kPrefix = "fm-open: ";
  struct Case {
    const char* what;
    std::vector<std::string> ends;  // routepik's, run by run
    std::string txt_dat;            // what the teaching wrote
    std::optional<std::string> fallback;
    std::vector<std::string> started;  // host base names
    std::vector<std::vector<std::string>> in_place;
    int exit_code;
    std::string says;
  };
  const std::string file = HostPath("DOCS/readme.txt");
  const Case kCases[] = {
      {"taught: opened again, with the program taught",
       {kTaught, "chosen\tA\tC:\\OPENER\\TXT.DAT\tC:\\BIN\\CC\n"},
       "C:\\BIN\\CC\x12\r\n",
       std::nullopt,
       {"routepik.exe", "routepik.exe", "CC"},
       {},
       5,
       ""},
      {"taught with no program: not opened again",
       {kTaught},
       "\x12\r\n",
       std::nullopt,
       {"routepik.exe"},
       {},
       kExitTaught,
       kPrefix + "routepik knows TXT files now (C:\\OPENER\\TXT.DAT), but its "
                 "entry A has no program: routepik-assoc edit TXT gives it "
                 "one\n"},
      {"taught twice: opened again once only",
       {kTaught, kTaught},
       "C:\\BIN\\CC\x12\r\n",
       std::nullopt,
       {"routepik.exe", "routepik.exe"},
       {},
       kExitTaught,
       kPrefix + "routepik knows the kind of " + file +
           " now: open the file again to use what it learnt\n"},
      {"declined: the fallback in fm-open's place",
       {"declined\tC:\\OPENER\\TXT.DAT\n"},
       "",
       "view -x",
       {"routepik.exe"},
       {{"view", "-x", file}},
       kExitFallbackNotStarted,
       kPrefix +
           "nothing was learnt: routepik still does not know TXT "
           "files\n" +
           kPrefix +
           "cannot start the fallback opener view: recorded, not "
           "run\n"},
      {"declined, and no fallback",
       {"declined\tC:\\OPENER\\TXT.DAT\n"},
       "",
       "",
       {"routepik.exe"},
       {},
       kExitDeclined,
       kPrefix +
           "nothing was learnt: routepik still does not know TXT "
           "files\n" +
           kPrefix + NoFallbackReason() + "\n"},
  };
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  WriteHostFile("OPENER/routepik.exe", "stand-in");
  WriteHostFile("BIN/CC", "stand-in");
  for (const char* name : {"OPENER/routepik.exe", "BIN/CC"}) {
    std::filesystem::permissions(HostPath(name),
                                 std::filesystem::perms::owner_all);
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host().SetEnv("ROUTEPIK_FALLBACK", c.fallback);
    std::filesystem::remove(HostPath("OPENER/TXT.DAT"));
    RecordingProcessStarter starter;
    starter.result.exit_code = 5;
    std::vector<std::string> started;
    size_t runs = 0;
    starter.on_run = [&](const ProcessRequest& request) {
      started.push_back(HostBaseNameOf(request.program));
      if (started.back() != "routepik.exe") return;
      const std::string end = runs < c.ends.size() ? c.ends[runs] : "";
      ++runs;
      std::ofstream(GetEnvironment("ROUTEPIK_STATUS").value_or(""),
                    std::ios::binary)
          << end;
      WriteHostFile("OPENER/TXT.DAT", c.txt_dat);
      if (end.rfind("chosen", 0) == 0) {
        WriteHostFile("XTG/NEXT.BAT",
                      "@ECHO OFF\r\nREM\r\nREM\r\nC:\\BIN\\CC "
                      "C:\\DOCS\\README.TXT \r\nREM\r\n");
      }
    };
    host().UseProcessStarter(&starter);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = FileManagerOpen({file, "C:\\XTG"});
    testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    host().UseProcessStarter(nullptr);
    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(said, c.says);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(starter.in_place, c.in_place);
  }
}

// fm-open's command line: options, then the files, each opened in turn
// through its own batch file; after "--" every word is a file; without
// it, FILE FMDIR of earlier releases. A fallback runs as a child while
// files follow, in fm-open's place for the last. The last open's code is
// fm-open's.
TEST_F(FmOpenTest, OpensEveryFileInTurnAndEndsWithTheLastOnesCode) {
  WriteHostFile("XTG/TXT.BAT", "@ECHO OFF\r\nC:\\BIN\\CC %1\r\n");
  WriteHostFile("BIN/CC", "stand-in");
  WriteHostFile("BIN/view", "stand-in");
  for (const char* name : {"BIN/CC", "BIN/view"}) {
    std::filesystem::permissions(HostPath(name),
                                 std::filesystem::perms::owner_all);
  }
  const std::string kReadme = HostPath("DOCS/readme.txt");
  const std::string kNotes = HostPath("DOCS/NOTES.TXT");
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> fm_dir_variable;
    // Each program started: its base name, then its arguments.
    std::vector<std::vector<std::string>> started;
    std::vector<std::vector<std::string>> in_place;
    int exit_code;
    std::string says_first;  // the first line said ("" for nothing)
  };
  const Case kCases[] = {
      {{"--fmdir", "C:\\XTG", "--", kReadme, "DOCS/NOTES.TXT"},
       std::nullopt,
       {{"CC", kReadme}, {"CC", kNotes}},
       {},
       12,
       ""},
      {{"--fmdir=C:\\XTG", "DOCS/readme.txt"},
       std::nullopt,
       {{"CC", kReadme}},
       {},
       11,
       ""},
      // FILE FMDIR: two words, the second a directory.
      {{"DOCS/readme.txt", "XTG"}, std::nullopt, {{"CC", kReadme}}, {}, 11, ""},
      {{"DOCS/readme.txt", "DOCS/NOTES.TXT"},
       "C:\\XTG",
       {{"CC", kReadme}, {"CC", kNotes}},
       {},
       12,
       ""},
      // After "--" a directory is a file, and is refused as one.
      {{"--", "DOCS/readme.txt", "XTG"},
       "C:\\XTG",
       {{"CC", kReadme}},
       {{"view", "XTG"}},
       kExitFallbackNotStarted,
       "fm-open: XTG is not a file"},
      // Refused files between routed ones: the fallback as a child, and
      // the last in fm-open's place.
      {{"--fmdir", "C:\\XTG", "--", "DOCS/.hidden.txt", "DOCS/readme.txt",
        "DOCS/README"},
       std::nullopt,
       {{"view", "DOCS/.hidden.txt"}, {"CC", kReadme}},
       {{"view", "DOCS/README"}},
       kExitFallbackNotStarted,
       "fm-open: DOCS/.hidden.txt cannot be routed: it is hidden (its name "
       "begins with a dot), and routepik does not see hidden files"},
      {{"-x.txt"},
       "C:\\XTG",
       {},
       {},
       kExitUsage,
       "fm-open: unknown option -x.txt (\"--\" before a FILE whose name "
       "begins with -)"},
      {{"--fmdir"},
       std::nullopt,
       {},
       {},
       kExitUsage,
       "fm-open: --fmdir needs the file-manager directory"},
      {{"--run-programs", "--"},
       "C:\\XTG",
       {},
       {},
       kExitUsage,
       "Usage: fm-open [--fmdir DIR] [--run-programs] [--] FILE..."},
      {{"DOCS/readme.txt"},
       std::nullopt,
       {},
       {},
       kExitUsage,
       "fm-open: no file-manager directory: give --fmdir DIR or set "
       "ROUTEPIK_FMDIR"},
  };
  host().SetEnv("ROUTEPIK_PAUSE", "0");
  host().SetEnv("ROUTEPIK_FALLBACK", "view");
  host().SetEnv("PATH", HostPath("BIN"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args[0] + " ... " + c.args.back());
    host().SetEnv("ROUTEPIK_FMDIR", c.fm_dir_variable);
    RecordingProcessStarter starter;
    std::vector<std::vector<std::string>> started;
    starter.on_run = [&](const ProcessRequest& request) {
      started.push_back({HostBaseNameOf(request.program)});
      started.back().insert(started.back().end(), request.arguments.begin(),
                            request.arguments.end());
      starter.result.exit_code = 10 + static_cast<int>(started.size());
    };
    host().UseProcessStarter(&starter);
    testing::internal::CaptureStderr();
    const int code = FileManagerOpen(c.args);
    const std::string said = testing::internal::GetCapturedStderr();
    host().UseProcessStarter(nullptr);
    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(starter.in_place, c.in_place);
    EXPECT_EQ(said.substr(0, said.find('\n')), c.says_first) << said;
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
