#include "shell/interpreter.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "base/failure.h"
#include "console/disk_file.h"
#include "console/dos_name.h"
#include "console/end_status.h"
#include "console/text_file.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/process.h"
#include "shell/clicked_file.h"
#include "testing/recording_process_starter.h"
#include "testing/temporary_names.h"
#include "testing/test_host.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;

class RecordingConsole : public ConsoleSink {
 public:
  void Write(std::string_view text) override { text_ += text; }
  void BeforeProgram() override { ++before_; }
  void AfterProgram() override { ++after_; }
  std::optional<std::string> ReadLine() override {
    if (answers_.empty()) return std::nullopt;
    std::string line = answers_.front();
    answers_.erase(answers_.begin());
    return line;
  }
  std::string TakeText() { return std::exchange(text_, {}); }
  int before_ = 0;
  int after_ = 0;
  std::vector<std::string> answers_;

 private:
  std::string text_;
};

// Drive C is the test host's, which is also the current directory.
class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.emplace();
    drive_ = host_->drive_root();
    if (const char* path = getenv("PATH")) old_path_ = path;
  }
  void TearDown() override { host_.reset(); }

  void Put(const std::string& rel, const std::string& content,
           fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories((drive_ / rel).parent_path());
    std::ofstream(drive_ / rel, std::ios::binary) << content;
    fs::permissions(drive_ / rel, perms);
    // Written behind the host's back: the DOS views it keeps are stale.
    ForgetDosViews();
  }
  std::string Get(const std::string& rel) {
    std::ifstream in(drive_ / rel, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool Exists(const std::string& rel) { return fs::exists(drive_ / rel); }
  std::string Host(const std::string& rel) { return (drive_ / rel).string(); }

  // The drive the command tables start from.
  void StandardDrive() {
    for (const auto& entry : fs::directory_iterator(drive_)) {
      fs::remove_all(entry.path());
    }
    ForgetDosViews();
    fs::current_path(drive_);
    Put("A.TXT", "alpha");
    Put("B.TXT", "beta");
    Put("C.DAT", "gamma");
    Put(".hidden.txt", "secret");
    fs::create_directory(drive_ / "SUB");
  }

  // Runs lines through one interpreter; returns what it wrote.
  std::string Run(std::initializer_list<std::string> lines) {
    Interpreter interpreter(console_);
    for (const std::string& line : lines) interpreter.RunLine(line);
    last_exit_code_ = interpreter.last_exit_code();
    return console_.TakeText();
  }
  std::string Run(const std::string& line) { return Run({line}); }

  fs::path drive_;
  std::string old_path_;
  std::optional<TestHost> host_;
  RecordingConsole console_;
  int last_exit_code_ = 0;
};

TEST_F(InterpreterTest, EachCommandWritesWhatDosWrites) {
  struct Case {
    const char* line;
    const char* output;
  };
  const Case kCases[] = {
      {"MD NEW", ""},
      {"MKDIR NEW", ""},
      {"MD SUB", "Unable to create directory\r\n"},
      {"MD NOPE\\X", "Unable to create directory\r\n"},
      {"MD A.TXT", "Unable to create directory\r\n"},
      {"MD", "Required parameter missing\r\n"},
      {"MD Q:\\X", "Invalid drive specification\r\n"},
      {"CD", "C:\\\r\n"},
      {"CHDIR C:", "C:\\\r\n"},
      {"CD SUB", ""},
      {"CD NOPE", "Invalid directory\r\n"},
      {"CD A.TXT", "Invalid directory\r\n"},
      {"CD Q:\\", "Invalid drive specification\r\n"},
      {"DEL A.TXT", ""},
      {"ERASE *.TXT", ""},
      {"DEL NOPE.TXT", "File not found\r\n"},
      {"DEL *.XYZ", "File not found\r\n"},
      {"DEL NOPE\\*.*", "Path not found\r\n"},
      {"DEL SUB",
       "All files in directory will be deleted!\r\n"
       "Are you sure (Y/N)?\r\n"},
      {"DEL A.TXT B.TXT", "Too many parameters\r\n"},
      {"ERASE", "Required parameter missing\r\n"},
      {"COPY A.TXT SUB", "        1 file(s) copied\r\n"},
      {"COPY A.TXT SUB\\", "        1 file(s) copied\r\n"},
      {"COPY A.TXT NEW.TXT", "        1 file(s) copied\r\n"},
      {"COPY *.TXT SUB", "        2 file(s) copied\r\n"},
      {"COPY NOPE.TXT SUB", "File not found\r\n        0 file(s) copied\r\n"},
      {"COPY *.XYZ SUB", "File not found\r\n        0 file(s) copied\r\n"},
      {"COPY A.TXT A.TXT",
       "File cannot be copied onto itself\r\n        0 file(s) copied\r\n"},
      {"COPY A.TXT",
       "File cannot be copied onto itself\r\n        0 file(s) copied\r\n"},
      {"COPY A.TXT NODIR\\X.TXT",
       "Path not found\r\n        0 file(s) copied\r\n"},
      {"COPY", "Required parameter missing\r\n"},
      {"ECHO hi  there", "hi  there\r\n"},
      {"ECHO", "ECHO is on\r\n"},
      {"ECHO.", "\r\n"},
      {"ECHO OFF", ""},
      {"REM anything at all", ""},
      {"FROB", "Bad command or file name\r\n"},
      {"C:\\NOPE\\FROB.EXE x", "Bad command or file name\r\n"},
      {"Q:", "Invalid drive specification\r\n"},
      {"C:", ""},
      {"   ", ""},
  };
  for (const Case& c : kCases) {
    StandardDrive();
    EXPECT_EQ(Run(c.line), c.output) << c.line;
  }
}

TEST_F(InterpreterTest, DirectoriesAreMadeAndChanged) {
  StandardDrive();
  EXPECT_EQ(Run({"MD new", "CD NEW", "MD DEEP", "CD DEEP", "CD"}),
            "C:\\NEW\\DEEP\r\n");
  EXPECT_EQ(fs::current_path(), drive_ / "NEW" / "DEEP");
  EXPECT_EQ(Run({"CD..", "CD"}), "C:\\NEW\r\n");
  EXPECT_EQ(Run({"CD\\", "CD"}), "C:\\\r\n");
  EXPECT_EQ(Run({"cd sub\\", "CD .\\..\\NEW\\DEEP\\", "CD"}),
            "C:\\NEW\\DEEP\r\n");
}

TEST_F(InterpreterTest, EachDriveKeepsItsDirectory) {
  StandardDrive();
  fs::create_directories(drive_ / "DDRIVE" / "WORK");
  SetDriveMap("C=" + drive_.string() + ";D=" + (drive_ / "DDRIVE").string());
  // CD on another drive changes that drive's directory, not the drive.
  EXPECT_EQ(Run({"CD D:\\WORK", "CD", "CD D:"}), "C:\\\r\nD:\\WORK\r\n");
  EXPECT_EQ(Run({"D:", "CD"}), "D:\\WORK\r\n");
  EXPECT_EQ(fs::current_path(), drive_ / "DDRIVE" / "WORK");
  EXPECT_EQ(Run({"C:", "CD SUB", "D:", "C:", "CD"}), "C:\\SUB\r\n");
}

TEST_F(InterpreterTest, DeleteTakesMatchingOrdinaryFilesOnly) {
  StandardDrive();
  Put("d.txt", "lower case");
  Put("SUB/E.TXT", "elsewhere");
  EXPECT_EQ(Run("DEL *.TXT"), "");
  EXPECT_FALSE(Exists("A.TXT"));
  EXPECT_FALSE(Exists("B.TXT"));
  EXPECT_FALSE(Exists("d.txt"));
  EXPECT_TRUE(Exists("C.DAT"));
  EXPECT_TRUE(Exists(".hidden.txt"));
  EXPECT_TRUE(Exists("SUB/E.TXT"));
  EXPECT_EQ(Run("DEL c.dat"), "");
  EXPECT_FALSE(Exists("C.DAT"));
}

// Every file of a directory is deleted only after a yes, as DOS asks.
TEST_F(InterpreterTest, DeletingEveryFileAsksFirst) {
  const char kQuestion[] =
      "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
  struct Case {
    const char* line;
    std::vector<std::string> answers;
    bool deleted;
    const char* after_question;
  };
  const Case kCases[] = {
      {"DEL *.*", {"n"}, false, ""},   {"DEL *.*", {""}, false, ""},
      {"DEL *.*", {}, false, "\r\n"},  // no answer can come
      {"DEL *.*", {" y"}, true, ""},   {"ERASE C:\\*.*", {"Y"}, true, ""},
      {"DEL C:\\", {"yes"}, true, ""}, {"DEL .", {"Y"}, true, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    StandardDrive();
    console_.answers_ = c.answers;
    EXPECT_EQ(Run(c.line), std::string(kQuestion) + c.after_question);
    EXPECT_EQ(Exists("A.TXT"), !c.deleted);
    EXPECT_EQ(Exists("C.DAT"), !c.deleted);
    EXPECT_TRUE(Exists(".hidden.txt"));
  }
  // A directory named alone is every file in it; its own subdirectories stay.
  StandardDrive();
  Put("SUB/E.TXT", "in sub");
  console_.answers_ = {"y"};
  EXPECT_EQ(Run("DEL SUB"), kQuestion);
  EXPECT_FALSE(Exists("SUB/E.TXT"));
  EXPECT_TRUE(fs::is_directory(drive_ / "SUB"));
  EXPECT_TRUE(Exists("A.TXT"));
}

TEST_F(InterpreterTest, CopyKeepsContentAndRunBit) {
  StandardDrive();
  Put("TOOL.EXE", "#!/bin/true\n", fs::perms::owner_all);
  EXPECT_EQ(Run("COPY tool.exe SUB"), "        1 file(s) copied\r\n");
  EXPECT_EQ(Get("SUB/TOOL.EXE"), "#!/bin/true\n");
  EXPECT_NE(fs::status(drive_ / "SUB" / "TOOL.EXE").permissions() &
                fs::perms::owner_exec,
            fs::perms::none);

  // Onto an existing file of another case: replaced, no second file.
  Put("SUB/a.txt", "old");
  Run("COPY A.TXT C:\\SUB");
  EXPECT_EQ(Get("SUB/a.txt"), "alpha");
  EXPECT_FALSE(Exists("SUB/A.TXT"));

  Run("COPY *.TXT *.BAK");
  EXPECT_EQ(Get("A.BAK"), "alpha");
  EXPECT_EQ(Get("B.BAK"), "beta");

  // Several files onto one name are joined, as DOS does.
  EXPECT_EQ(Run("COPY *.TXT ALL.DOC"), "        1 file(s) copied\r\n");
  EXPECT_EQ(Get("ALL.DOC"), "alphabeta");

  // Nothing is left beside the copies.
  for (const auto& entry : fs::directory_iterator(drive_ / "SUB")) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

TEST_F(InterpreterTest, CopyNeverWritesThroughANamePlantedBesideIt) {
  StandardDrive();
  Put("victim", "not to be written");
  fs::create_symlink(drive_ / "victim",
                     NextTemporaryPath((drive_ / "SUB").string()));
  EXPECT_EQ(Run("COPY A.TXT SUB"), "        1 file(s) copied\r\n");
  EXPECT_EQ(Get("victim"), "not to be written");
  EXPECT_EQ(Get("SUB/A.TXT"), "alpha");
}

// Every write of the interpreter (COPY's target, ">" and ">>") through a
// link stays inside the drive map, and a read-only file (owner's write bit
// clear; through a link, the target's) is never written, replaced or
// deleted, for every user: these tests run as root in CI, where the
// kernel's own check lets everything through.
TEST_F(InterpreterTest, WritesStayInsideTheMapAndSpareReadOnlyFiles) {
  struct Case {
    const char* attack;
    const char* line;
    const char* output;
    const char* victim;  // a file whose bytes must stay "victim"
  };
  const Case kCases[] = {
      {"COPY onto a link leading outside", "COPY A.TXT LINK.TXT",
       "Access denied\r\n        0 file(s) copied\r\n", "../outside/victim"},
      {"> onto a link leading outside", "ECHO x >LINK.TXT", "Access denied\r\n",
       "../outside/victim"},
      {">> onto a link leading outside", "ECHO x >>LINK.TXT",
       "Access denied\r\n", "../outside/victim"},
      {"> into a directory link leading outside", "ECHO x >OUT\\victim",
       "Access denied\r\n", "../outside/victim"},
      {"COPY over a read-only file", "COPY A.TXT RO.TXT",
       "Access denied\r\n        0 file(s) copied\r\n", "RO.TXT"},
      {"COPY over a link to a read-only file", "COPY A.TXT ROLINK.TXT",
       "Access denied\r\n        0 file(s) copied\r\n", "RO.TXT"},
      {"> over a read-only file", "ECHO x >RO.TXT", "Access denied\r\n",
       "RO.TXT"},
      {">> onto a read-only file", "ECHO x >>RO.TXT", "Access denied\r\n",
       "RO.TXT"},
      {"DEL of a read-only file", "DEL RO.TXT", "Access denied\r\n", "RO.TXT"},
      {"DEL of every file", "DEL RO.*", "Access denied\r\n", "RO.TXT"},
  };
  const fs::path outside = drive_.parent_path() / "outside";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.attack);
    StandardDrive();
    fs::remove_all(drive_.parent_path() / "outside");
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "victim";
    fs::create_symlink(outside / "victim", drive_ / "LINK.TXT");
    fs::create_symlink(outside, drive_ / "OUT");
    Put("RO.TXT", "victim", fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(drive_ / "RO.TXT", drive_ / "ROLINK.TXT");
    EXPECT_EQ(Run(c.line), c.output);
    EXPECT_EQ(Get(c.victim), "victim");
    EXPECT_TRUE(fs::is_symlink(drive_ / "LINK.TXT"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside),
                            fs::directory_iterator()),
              1);
  }
  fs::remove_all(outside);
  // Links that stay inside the map keep working.
  StandardDrive();
  fs::create_symlink(drive_ / "SUB" / "REAL.TXT", drive_ / "INSIDE.TXT");
  Put("SUB/REAL.TXT", "old");
  EXPECT_EQ(Run("COPY A.TXT INSIDE.TXT"), "        1 file(s) copied\r\n");
  EXPECT_EQ(Get("SUB/REAL.TXT"), "alpha");
  EXPECT_EQ(Run("ECHO x >>INSIDE.TXT"), "");
  EXPECT_EQ(Get("SUB/REAL.TXT"), "alphax \r\n");
}

TEST_F(InterpreterTest, RedirectionSendsOutputAway) {
  struct Case {
    const char* line;
    const char* output;  // on the console
    const char* file;    // OUT.TXT afterwards ("" for none)
  };
  const Case kCases[] = {
      {"MD SUB>NUL", "", ""},
      {"MD SUB >NUL", "", ""},
      {"MD SUB > nul", "", ""},
      {"COPY A.TXT SUB >NUL", "", ""},
      {"COPY A.TXT SUB>NUL", "", ""},
      {"ECHO hi>OUT.TXT", "", "hi\r\n"},
      {"ECHO hi >OUT.TXT", "", "hi \r\n"},
      {"FROB > out.txt", "", "Bad command or file name\r\n"},
      {">OUT.TXT", "", ""},
      {"ECHO x >NODIR\\F.TXT", "File creation error\r\n", ""},
      {"ECHO x >", "File creation error\r\n", ""},
  };
  for (const Case& c : kCases) {
    StandardDrive();
    EXPECT_EQ(Run(c.line), c.output) << c.line;
    EXPECT_EQ(Get("OUT.TXT"), c.file) << c.line;
  }
  StandardDrive();
  Run({"MD SUB>NUL", "COPY A.TXT SUB >NUL", "ECHO one>LOG", "ECHO two>>LOG"});
  EXPECT_EQ(Get("SUB/A.TXT"), "alpha");
  EXPECT_EQ(Get("LOG"), "one\r\ntwo\r\n");
  // A remark redirects nothing.
  Run("REM >MADE.TXT");
  EXPECT_FALSE(Exists("MADE.TXT"));
}

TEST_F(InterpreterTest, BatchFileTakesParametersAndEchoesLines) {
  StandardDrive();
  Put("RUN.BAT",
      "ECHO %0/%1/%2/%9/\r\n"
      "REM shown\r\n"
      "@ECHO quiet\r\n"
      ":label\r\n"
      "\r\n"
      "ECHO OFF\r\n"
      "ECHO last %3\r\n"
      "ECHO 100%%\x1a"
      "ECHO after end of data\r\n");
  EXPECT_EQ(Run({"run one two three", "ECHO"}),
            "C:\\>ECHO run/one/two//\r\n"
            "run/one/two//\r\n"
            "C:\\>REM shown\r\n"
            "quiet\r\n"
            "C:\\>ECHO OFF\r\n"
            "last three\r\n"
            "100%\r\n"
            "ECHO is on\r\n");

  Put("P.BAT", "@ECHO OFF\nECHO %1 %2 %3 %4 %5 %6 %7 %8 %9\n");
  EXPECT_EQ(Run("C:\\P.BAT 1 2 3 4 5 6 7 8 9 10"), "1 2 3 4 5 6 7 8 9\r\n");
}

TEST_F(InterpreterTest, CallReturnsAndNamingChains) {
  StandardDrive();
  Put("MAIN.BAT",
      "@ECHO OFF\r\nCALL SUB1 x\r\nECHO after call\r\nSUB2 y\r\nECHO "
      "never\r\n");
  Put("SUB1.BAT", "ECHO in sub1 %1\r\n");
  Put("SUB2.BAT", "ECHO in sub2 %1 %0\r\n");
  Put("OUTER.BAT", "@ECHO OFF\r\nCALL MID\r\nECHO outer again\r\n");
  Put("MID.BAT", "SUB2.BAT z\r\nECHO not here\r\n");
  Put("QUIT.BAT",
      "@ECHO OFF\r\nCALL SUB1 q\r\nEXIT\r\nECHO not after exit\r\n");
  Put("SELF.BAT", "@CALL SELF\r\n");

  EXPECT_EQ(Run("MAIN"), "in sub1 x\r\nafter call\r\nin sub2 y SUB2\r\n");
  EXPECT_EQ(Run("OUTER"), "in sub2 z SUB2.BAT\r\nouter again\r\n");

  Interpreter interpreter(console_);
  interpreter.RunLine("QUIT");
  interpreter.RunLine("ECHO nor after");
  EXPECT_TRUE(interpreter.exit_requested());
  EXPECT_EQ(console_.TakeText(), "in sub1 q\r\n");

  // Endless CALLs end in a message, not in a crash.
  EXPECT_NE(Run("SELF").find("Insufficient memory"), std::string::npos);
}

// A real host program, started by execve: it writes its working directory
// and its arguments, one a line, and exits with 3.
TEST_F(InterpreterTest, HostProgramGetsHostPathsAndPlainWords) {
  StandardDrive();
  Put("Data/song.mod", "music");
  const std::string record = Host("args.txt");
  Put("BIN/rec",
      "#!/usr/bin/env sh\npwd > '" + record +
          "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record +
          "'; done\nexit 3\n",
      fs::perms::owner_all);
  EXPECT_EQ(Run({"CD SUB",
                 "C:\\BIN\\REC C:\\DATA\\SONG.MOD \\data\\NEWFILE.X NEW.TXT "
                 "C:\\NODIR\\X --loop /V a;b|c&d$e`f $(touch_x) \"q r\" *"}),
            "");
  EXPECT_EQ(last_exit_code_, 3);
  EXPECT_EQ(Get("args.txt"), Host("SUB") + "\n" + Host("Data/song.mod") + "\n" +
                                 Host("Data/NEWFILE.X") +
                                 "\nNEW.TXT\nC:\\NODIR\\X\n--loop\n/V\n"
                                 "a;b|c&d$e`f\n$(touch_x)\n\"q\nr\"\n*\n");
  EXPECT_EQ(console_.before_, 1);
  EXPECT_EQ(console_.after_, 1);

  // Its output follows the redirection.
  Put("BIN/hello", "#!/usr/bin/env sh\necho hello from host\n",
      fs::perms::owner_all);
  Run("C:\\BIN\\HELLO >OUT.TXT");
  EXPECT_EQ(Get("SUB/OUT.TXT"), "hello from host\n");
}

TEST_F(InterpreterTest, ProgramsAreFoundAndStartedByKind) {
  RecordingProcessStarter starter;
  host_->UseProcessStarter(&starter);
  StandardDrive();
  Put("OPENER/ROUTEPIK.EXE", "stand-in", fs::perms::owner_all);
  Put("BIN/player", "stand-in", fs::perms::owner_all);
  Put("BIN/plain", "not executable");
  Put("TOOL.BAT", "@ECHO batch first\r\n");
  Put("tool", "stand-in", fs::perms::owner_all);
  host_->SetEnv("PATH", Host("BIN") + ":" + old_path_);

  // A DOS program gets its tail, unchanged, as one argument.
  EXPECT_EQ(Run("C:\\OPENER\\routepik.exe C:\\SONG.MOD C:\\XTG C:\\OPENER"),
            "");
  ASSERT_EQ(starter.requests.size(), 1u);
  EXPECT_EQ(starter.requests[0].program, Host("OPENER/ROUTEPIK.EXE"));
  EXPECT_EQ(starter.requests[0].arguments,
            (std::vector<std::string>{" C:\\SONG.MOD C:\\XTG C:\\OPENER"}));
  EXPECT_LT(starter.requests[0].output, 0);

  // The DOS extensions come before the name as it stands.
  EXPECT_EQ(Run("TOOL"), "batch first\r\n");
  EXPECT_EQ(starter.requests.size(), 1u);

  // A bare name is found on PATH, without regard to case.
  EXPECT_EQ(Run("PLAYER --loop >NUL"), "");
  ASSERT_EQ(starter.requests.size(), 2u);
  EXPECT_EQ(starter.requests[1].program, Host("BIN/player"));
  EXPECT_EQ(starter.requests[1].arguments,
            (std::vector<std::string>{"--loop"}));
  EXPECT_GE(starter.requests[1].output, 0);

  EXPECT_EQ(Run("plain"), "Bad command or file name\r\n");

  // Programs that cannot be started.
  struct Case {
    HostError error;
    const char* output;
  };
  const Case kCases[] = {
      {HostError::kNotFound, "Bad command or file name\r\n"},
      {HostError::kNotExecutable, "Bad command or file name\r\n"},
      {HostError::kAccessDenied, "Access denied\r\n"},
      {HostError::kOutOfMemory, "Insufficient memory\r\n"}};
  for (const Case& c : kCases) {
    starter.result.start_error = c.error;
    EXPECT_EQ(Run("player"), c.output) << static_cast<int>(c.error);
  }
}

// The file routepik tells its end in, and the clicked file's name fm-open
// hands it, are seen by routepik, a DOS program, and by no host program:
// one that opens a file through fm-open again must not have that routepik
// write over this one's end, nor take another open's name as its own.
TEST_F(InterpreterTest, OnlyADosProgramSeesTheEndStatusFile) {
  for (const char* variable : {kEndStatusVariable, kListedNameVariable}) {
    SCOPED_TRACE(variable);
    RecordingProcessStarter starter;
    std::vector<std::optional<std::string>> seen;
    starter.on_run = [&](const ProcessRequest&) {
      seen.push_back(GetEnvironment(variable));
    };
    host_->UseProcessStarter(&starter);
    StandardDrive();
    Put("OPENER/ROUTEPIK.EXE", "stand-in", fs::perms::owner_all);
    Put("BIN/player", "stand-in", fs::perms::owner_all);
    host_->SetEnv(variable, "/run/status");
    Run({"C:\\BIN\\PLAYER", "C:\\OPENER\\ROUTEPIK.EXE C:\\A.TXT",
         "C:\\BIN\\PLAYER"});
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{
                        std::nullopt, "/run/status", std::nullopt}));
    EXPECT_EQ(GetEnvironment(variable), "/run/status");
    host_->SetEnv(variable, std::nullopt);
  }
}

// What fm-open asks after a hook: the last program tried and how it fared,
// batch files aside, and how many started.
TEST_F(InterpreterTest, KeepsTheLastProgramTriedAndHowItFared) {
  using Result = Interpreter::StartTry::Result;
  RecordingProcessStarter starter;
  host_->UseProcessStarter(&starter);
  StandardDrive();
  Put("OPENER/ROUTEPIK.EXE", "stand-in", fs::perms::owner_all);
  Put("BIN/plain", "not executable");
  Put("TOOL.BAT", "@ECHO batch\r\n");
  Interpreter interpreter(console_);
  EXPECT_FALSE(interpreter.last_start().has_value());
  struct Step {
    const char* line;
    HostError start_error;
    const char* word;
    Result result;
    int started;
  };
  const Step kSteps[] = {
      {"C:\\OPENER\\routepik.exe A B C", HostError::kNone,
       "C:\\OPENER\\routepik.exe", Result::kStarted, 1},
      {"TOOL", HostError::kNone, "C:\\OPENER\\routepik.exe", Result::kStarted,
       1},
      {"C:\\BIN\\FEH x", HostError::kNone, "C:\\BIN\\FEH", Result::kNotFound,
       1},
      {"C:\\BIN\\plain x", HostError::kNone, "C:\\BIN\\plain",
       Result::kNotFound, 1},
      {"C:\\OPENER\\ROUTEPIK.EXE", HostError::kNotExecutable,
       "C:\\OPENER\\ROUTEPIK.EXE", Result::kNotFound, 1},
      {"C:\\OPENER\\ROUTEPIK.EXE", HostError::kOutOfMemory,
       "C:\\OPENER\\ROUTEPIK.EXE", Result::kNotStarted, 1},
      {"C:\\OPENER\\ROUTEPIK.EXE", HostError::kNone, "C:\\OPENER\\ROUTEPIK.EXE",
       Result::kStarted, 2},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.line);
    starter.result.start_error = step.start_error;
    interpreter.RunLine(step.line);
    ASSERT_TRUE(interpreter.last_start().has_value());
    EXPECT_EQ(interpreter.last_start()->word, step.word);
    EXPECT_EQ(interpreter.last_start()->result, step.result);
    EXPECT_EQ(interpreter.programs_started(), step.started);
  }
}

// The roads that write or remove a file, each against files of every kind:
// an ordinary one, a read-only one, hidden ones (their own name begins with
// a dot; DOS reaches them by their short names) and an ordinary file inside
// a hidden directory. A hidden file is kept as a read-only one is, with
// the same message or failure; it can still be read.
TEST_F(InterpreterTest, HiddenFilesAreKeptAsReadOnlyOnesOnEveryRoad) {
  // What a road says: the interpreter's output, or the failure of a disk
  // operation as "failure N".
  auto disk = [](const std::function<void()>& operation) {
    try {
      operation();
      return std::string();
    } catch (const Failure& failure) {
      DiscardAllFiles();
      return "failure " + std::to_string(failure.code());
    }
  };
  struct Road {
    const char* name;
    std::function<std::string(const std::string& dos)> run;
    const char* says_when_kept;
    const char* says_when_done;
    const char* written;  // what an ordinary file holds after it; nullptr:
                          // the road removes the file
  };
  const std::string kAccessFailure =
      "failure " + std::to_string(kPathFileAccessError);
  const Road kRoads[] = {
      {"OpenForWriting",
       [&](const std::string& dos) {
         return disk([&] {
           OpenForWriting(dos, 1);
           WriteText(1, "new");
           CloseFile(1);
         });
       },
       kAccessFailure.c_str(), "", "new"},
      {"COPY onto",
       [&](const std::string& dos) { return Run("COPY C:\\SRC.TXT " + dos); },
       "Access denied\r\n        0 file(s) copied\r\n",
       "        1 file(s) copied\r\n", "source"},
      {">", [&](const std::string& dos) { return Run("ECHO new>" + dos); },
       "Access denied\r\n", "", "new\r\n"},
      {">>", [&](const std::string& dos) { return Run("ECHO new>>" + dos); },
       "Access denied\r\n", "", "oldnew\r\n"},
      {"DEL", [&](const std::string& dos) { return Run("DEL " + dos); },
       "Access denied\r\n", "", nullptr},
      {"RemoveFileQuietly",
       [&](const std::string& dos) {
         return disk([&] { RemoveFileQuietly(dos); });
       },
       "", "", nullptr},
  };
  struct Target {
    const char* dir;   // below C:\T
    const char* name;  // its host name
    bool kept;
  };
  const Target kTargets[] = {
      {"", "plain.txt", false},        {"", "RO.TXT", true},  // read-only
      {"", ".bashrc", true},           {"", ".hidden.txt", true},
      {".config", "notes.txt", false},
  };
  for (const Road& road : kRoads) {
    for (const Target& target : kTargets) {
      SCOPED_TRACE(std::string(road.name) + " " + target.dir + "/" +
                   target.name);
      StandardDrive();
      Put("SRC.TXT", "source");
      const std::string rel = std::string("T/") + target.dir +
                              (*target.dir != 0 ? "/" : "") + target.name;
      Put(rel, "old",
          std::string_view(target.name) == "RO.TXT"
              ? fs::perms::owner_read
              : fs::perms::owner_read | fs::perms::owner_write);
      // The DOS path the DOS view gives it, whatever its short names.
      const std::string dos = DosPathOfHost(Host(rel));
      ASSERT_NE(dos, "");
      EXPECT_EQ(road.run(dos),
                target.kept ? road.says_when_kept : road.says_when_done);
      if (target.kept) {
        EXPECT_EQ(Get(rel), "old");
      } else if (road.written != nullptr) {
        EXPECT_EQ(Get(rel), road.written);
      } else {
        EXPECT_FALSE(Exists(rel));
      }
      // Nothing is left beside it: the hidden temporaries of a replacement
      // are routepik's own and pass.
      for (const auto& entry :
           fs::directory_iterator(fs::path(Host(rel)).parent_path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == target.name || name == ".config" ||
                    name == ".bashrc" || name == ".hidden.txt")
            << name << " left behind";
      }
    }
  }
}

// A hidden file is read as any other, but no wildcard reaches it.
TEST_F(InterpreterTest, HiddenFilesAreReadButNeverMatched) {
  StandardDrive();
  Put("T/.bashrc", "secret");
  Put("T/plain.txt", "plain");
  const std::string dos = DosPathOfHost(Host("T/.bashrc"));
  EXPECT_EQ(Run("COPY " + dos + " C:\\COPY.TXT"),
            "        1 file(s) copied\r\n");
  EXPECT_EQ(Get("COPY.TXT"), "secret");
  OpenForReading(dos, 1);
  EXPECT_EQ(ReadLine(1), "secret");
  CloseFile(1);

  EXPECT_EQ(Run("COPY C:\\T\\*.* C:\\SUB"), "        1 file(s) copied\r\n");
  std::vector<std::string> copied;
  for (const auto& entry : fs::directory_iterator(drive_ / "SUB")) {
    copied.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(copied, std::vector<std::string>{"PLAIN.TXT"});
  console_.answers_ = {"y"};
  Run("DEL C:\\T\\*.*");
  EXPECT_FALSE(Exists("T/plain.txt"));
  EXPECT_EQ(Get("T/.bashrc"), "secret");
}

// fm-open's record of the clicked file and the hook it runs: a stand-in
// for routepik (MENU), during which the files change, then the launch
// script, as the road has them.
class ClickedFileTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    Prepare();
  }
  // A fresh host and drive, for the next case of a table.
  void Renew() {
    host_.reset();
    starter_.requests.clear();
    seen_.clear();
    at_menu_ = nullptr;
    clicked_dos_.clear();
    InterpreterTest::SetUp();
    Prepare();
  }
  void Prepare() {
    StandardDrive();
    Put("DOCS/my notes.txt", "clicked");
    Put("DOCS/report.txt", "report");
    Put("DOCS/other.txt", "other");
    fs::create_directory_symlink(drive_ / "DOCS", drive_ / "ALIAS");
    Put("BIN/MENU", "stand-in", fs::perms::owner_all);
    Put("BIN/VIEW", "stand-in", fs::perms::owner_all);
    Put("BIN/DOSVIEW.EXE", "stand-in", fs::perms::owner_all);
    Put("HOOK.BAT",
        "@ECHO OFF\r\nC:\\BIN\\MENU %1\r\nCALL C:\\NEXT.BAT\r\n"
        "ECHO back in the hook\r\n");
    host_->UseProcessStarter(&starter_);
    starter_.result.exit_code = 7;
    starter_.on_run = [this](const ProcessRequest& request) {
      seen_.push_back(GetEnvironment(kClickedFileVariable));
      if (request.program == Host("BIN/MENU") && at_menu_) at_menu_();
    };
  }

  // What fm-open records for a file below drive C, under the host path
  // given (its own by default).
  void Click(const std::string& rel, std::string host_path = "") {
    HostStat st;
    ASSERT_EQ(CurrentFileSystem().Stat(Host(rel), &st), 0);
    clicked_dos_ = DosPathOfHost(Host(rel));
    ASSERT_NE(clicked_dos_, "");
    host_->SetEnv(kClickedFileVariable,
                  EncodeClickedFile({clicked_dos_,
                                     host_path.empty() ? Host(rel) : host_path,
                                     st.volume, st.file_index}));
  }
  // The launch script's program line, with %F for the clicked DOS path.
  void LaunchScript(std::string line) {
    line.replace(line.find("%F"), 2, clicked_dos_);
    Put("NEXT.BAT", "@ECHO OFF\r\n" + line + "\r\nECHO after the program\r\n");
  }
  std::string Changed() {
    return "File " + clicked_dos_ +
           " changed while the menu was shown; open it again\r\n";
  }

  RecordingProcessStarter starter_;
  std::function<void()> at_menu_;
  std::vector<std::optional<std::string>> seen_;
  std::string clicked_dos_;
};

TEST_F(ClickedFileTest, TheProgramGetsTheClickedFileOrNothingStarts) {
  const std::string kDone = "after the program\r\nback in the hook\r\n";
  struct Case {
    const char* change;
    std::function<void()> at_menu;
    const char* clicked;
  };
  const Case kCases[] = {
      {"nothing", [] {}, "DOCS/my notes.txt"},
      {"another file renamed over it",
       [this] {
         Put("DOCS/new.tmp", "impostor");
         fs::rename(drive_ / "DOCS/new.tmp", drive_ / "DOCS/my notes.txt");
       },
       "DOCS/my notes.txt"},
      {"removed", [this] { fs::remove(drive_ / "DOCS/my notes.txt"); },
       "DOCS/my notes.txt"},
      // A name spelled as the clicked file's short name is found first.
      {"a new file answering to its short name",
       [this] {
         const std::optional<std::string> short_name = DosNameOfHostName(
             CurrentFileSystem(), Host("DOCS"), "my notes.txt");
         ASSERT_TRUE(short_name);
         Put("DOCS/" + *short_name, "intruder");
       },
       "DOCS/my notes.txt"},
      {"a case twin", [this] { Put("DOCS/REPORT.TXT", "twin"); },
       "DOCS/report.txt"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.change);
    Renew();
    Click(c.clicked);
    LaunchScript("C:\\BIN\\VIEW -x %F");
    at_menu_ = c.at_menu;
    const std::string said = Run("HOOK " + clicked_dos_);
    ASSERT_GE(starter_.requests.size(), 1u);
    EXPECT_EQ(starter_.requests[0].program, Host("BIN/MENU"));
    const bool unchanged = std::string_view(c.change) == "nothing";
    if (unchanged) {
      EXPECT_EQ(said, kDone);
      ASSERT_EQ(starter_.requests.size(), 2u);
      EXPECT_EQ(starter_.requests[1].arguments,
                (std::vector<std::string>{"-x", Host(c.clicked)}));
      EXPECT_EQ(last_exit_code_, 7);
    } else {
      // Nothing starts, the batch files end, and the exit code says so.
      EXPECT_EQ(said, Changed());
      EXPECT_EQ(starter_.requests.size(), 1u);
      EXPECT_EQ(last_exit_code_, 1);
    }
    // No program started sees the record.
    for (const std::optional<std::string>& value : seen_) EXPECT_FALSE(value);
  }
}

TEST_F(ClickedFileTest, TheRecordedHostPathIsHandedOver) {
  // Clicked through a directory link: the program gets the path it was
  // clicked under, in place of what the DOS path resolves to.
  Click("DOCS/my notes.txt", Host("ALIAS/my notes.txt"));
  // The word is found in any case; the other words are left as they are.
  std::string lower = clicked_dos_;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Put("NEXT.BAT", "@ECHO OFF\r\nC:\\BIN\\VIEW " + lower +
                      " C:\\DOCS\\OTHER.TXT " + clicked_dos_ + " -x\r\n");
  EXPECT_EQ(Run("C:\\NEXT.BAT"), "");
  ASSERT_EQ(starter_.requests.size(), 1u);
  EXPECT_EQ(starter_.requests[0].arguments,
            (std::vector<std::string>{Host("ALIAS/my notes.txt"),
                                      Host("DOCS/other.txt"),
                                      Host("ALIAS/my notes.txt"), "-x"}));

  // The link now leads elsewhere: the host path no longer reaches the
  // clicked file, though the DOS path still does.
  Renew();
  Click("DOCS/my notes.txt", Host("ALIAS/my notes.txt"));
  LaunchScript("C:\\BIN\\VIEW %F");
  fs::remove(drive_ / "ALIAS");
  fs::create_directory_symlink(drive_ / "SUB", drive_ / "ALIAS");
  Put("SUB/my notes.txt", "elsewhere");
  EXPECT_EQ(Run("C:\\NEXT.BAT"), Changed());
  EXPECT_TRUE(starter_.requests.empty());
}

// A DOS program gets its tail unchanged, and is held back as a host
// program is.
TEST_F(ClickedFileTest, ADosProgramIsCheckedToo) {
  Click("DOCS/report.txt");
  LaunchScript("C:\\BIN\\DOSVIEW.EXE %F /X");
  EXPECT_EQ(Run("C:\\NEXT.BAT"), "after the program\r\n");
  ASSERT_EQ(starter_.requests.size(), 1u);
  EXPECT_EQ(starter_.requests[0].arguments,
            (std::vector<std::string>{" " + clicked_dos_ + " /X"}));

  Renew();
  Click("DOCS/report.txt");
  LaunchScript("C:\\BIN\\DOSVIEW.EXE %F /X");
  Put("DOCS/REPORT.TXT", "twin");
  EXPECT_EQ(Run("C:\\NEXT.BAT"), Changed());
  EXPECT_TRUE(starter_.requests.empty());
}

// The launch line may not write over the clicked file, nor feed it as
// input: a redirection onto it, by any name, starts nothing, and none of
// the line's files is opened. Other redirections keep their DOS meaning.
TEST_F(ClickedFileTest, ARedirectionOntoTheClickedFileStartsNothing) {
  struct Case {
    const char* line;     // %F: the clicked DOS path
    const char* refused;  // the redirection as written; nullptr: it runs
  } const kCases[] = {
      {"C:\\BIN\\VIEW -d>%F", ">C:\\DOCS\\REPORT.TXT"},
      {"C:\\BIN\\VIEW -d >> %F", ">>C:\\DOCS\\REPORT.TXT"},
      {"C:\\BIN\\VIEW -d<%F", "<C:\\DOCS\\REPORT.TXT"},
      {"C:\\BIN\\VIEW >C:\\OUT.TXT -d %F >c:\\docs\\report.txt",
       ">c:\\docs\\report.txt"},
      {"C:\\BIN\\VIEW %F >DOCS\\REPORT.TXT", ">DOCS\\REPORT.TXT"},
      {"C:\\BIN\\VIEW %F >C:\\ALIAS\\REPORT.TXT", ">C:\\ALIAS\\REPORT.TXT"},
      {"C:\\BIN\\VIEW %F >C:\\DOCS\\HARD.TXT", ">C:\\DOCS\\HARD.TXT"},
      {"C:\\BIN\\VIEW %F >NUL", nullptr},
      {"C:\\BIN\\VIEW %F >C:\\OUT.TXT", nullptr},
      {"C:\\BIN\\VIEW %F <C:\\DOCS\\OTHER.TXT", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Renew();
    fs::create_hard_link(drive_ / "DOCS/report.txt", drive_ / "DOCS/hard.txt");
    Click("DOCS/report.txt");
    LaunchScript(c.line);
    const std::string said = Run("HOOK " + clicked_dos_);
    EXPECT_EQ(Get("DOCS/report.txt"), "report");
    if (c.refused == nullptr) {
      EXPECT_EQ(said, "after the program\r\nback in the hook\r\n");
      EXPECT_EQ(starter_.requests.size(), 2u);
      continue;
    }
    EXPECT_EQ(said, std::string("Redirection ") + c.refused +
                        " leads onto the file being opened: nothing "
                        "started\r\n");
    ASSERT_EQ(starter_.requests.size(), 1u);
    EXPECT_EQ(starter_.requests[0].program, Host("BIN/MENU"));
    EXPECT_EQ(last_exit_code_, 1);
    EXPECT_FALSE(Exists("OUT.TXT"));
  }
}

// Outside a batch file the refusal ends nothing else: the prompt goes on,
// and so does the next batch file.
TEST_F(ClickedFileTest, AtThePromptTheNextCommandStillRuns) {
  Click("DOCS/report.txt");
  Put("DOCS/REPORT.TXT", "twin");
  LaunchScript("C:\\BIN\\VIEW %F");
  Interpreter interpreter(console_);
  interpreter.RunLine("C:\\BIN\\VIEW " + clicked_dos_);
  EXPECT_EQ(interpreter.last_exit_code(), 1);
  interpreter.RunLine("ECHO still here");
  interpreter.RunLine("C:\\NEXT.BAT");
  interpreter.RunLine("CALL C:\\HOOK.BAT C:\\DOCS\\OTHER.TXT");
  EXPECT_FALSE(interpreter.exit_requested());
  EXPECT_EQ(console_.TakeText(),
            Changed() + "still here\r\n" + Changed() + Changed());
  // MENU's tail does not name the clicked file: it starts.
  ASSERT_EQ(starter_.requests.size(), 1u);
  EXPECT_EQ(starter_.requests[0].program, Host("BIN/MENU"));
}

// Without a record, or with one that cannot be read, every program starts
// as it always has; the record is gone from the environment either way.
TEST_F(ClickedFileTest, WithoutARecordNothingChanges) {
  for (const std::optional<std::string>& record :
       {std::optional<std::string>(), std::optional<std::string>("1:2:3")}) {
    SCOPED_TRACE(record.value_or("(none)"));
    Renew();
    host_->SetEnv(kClickedFileVariable, record);
    clicked_dos_ = DosPathOfHost(Host("DOCS/my notes.txt"));
    LaunchScript("C:\\BIN\\VIEW %F");
    at_menu_ = [this] {
      Put("DOCS/new.tmp", "another file under the clicked name");
      fs::rename(drive_ / "DOCS/new.tmp", drive_ / "DOCS/my notes.txt");
    };
    EXPECT_EQ(Run("HOOK " + clicked_dos_),
              "after the program\r\nback in the hook\r\n");
    ASSERT_EQ(starter_.requests.size(), 2u);
    EXPECT_EQ(starter_.requests[1].arguments,
              std::vector<std::string>{Host("DOCS/my notes.txt")});
    EXPECT_FALSE(GetEnvironment(kClickedFileVariable));
  }
}

}  // namespace
}  // namespace routepik
