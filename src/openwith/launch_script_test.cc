#include "openwith/launch_script.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_command.h"
#include "console/text_file.h"
#include "openwith/association_file.h"
#include "openwith/open_request.h"
#include "openwith/openwith_test.h"
#include "testing/counting_file_system.h"
#include "testing/faulty_file_system.h"

namespace routepik {
namespace {

using LaunchScriptTest = OpenWithTest;

TEST_F(LaunchScriptTest, FourthLineFollowsThePlacementCode) {
  const std::string after(1, OptionsAfter), before(1, OptionsBefore),
      none(1, NoPlacement);
  struct Case {
    const char* program;
    const char* options;
    std::string code;
    const char* command;
  } cases[] = {
      {"C:\\PLAYERS\\MODPLAY.EXE", "/V", after,
       "C:\\PLAYERS\\MODPLAY.EXE C:\\MUSIC\\SONG.MOD /V"},
      {"C:\\PLAYERS\\MODPLAY.EXE", "/V", before,
       "C:\\PLAYERS\\MODPLAY.EXE /V C:\\MUSIC\\SONG.MOD"},
      // Options with code 18 (only in a file written by hand) go after.
      {"C:\\PLAYERS\\MODPLAY.EXE", "/V", none,
       "C:\\PLAYERS\\MODPLAY.EXE C:\\MUSIC\\SONG.MOD /V"},
      {"PLAY", "", after, "PLAY C:\\MUSIC\\SONG.MOD "},
      {"PLAY", "", none, "PLAY C:\\MUSIC\\SONG.MOD "},
      {"PLAY", "", before, "PLAY  C:\\MUSIC\\SONG.MOD"},
      {"", "-x", after, " C:\\MUSIC\\SONG.MOD -x"},
      // Nothing is quoted or folded.
      {"mpv", "--loop \"a b\" ; $X", after,
       "mpv C:\\MUSIC\\SONG.MOD --loop \"a b\" ; $X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    WriteHost("XTG/NEXT.BAT", "an old and longer launch script\r\n\r\n\r\n");
    WriteLaunchScript(c.program, c.options, c.code);
    EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), LaunchScript(c.command));
  }
}

// A program from a file edited by hand may be nearly as long as a text
// can be: the command is at most that long too, or nothing is written.
TEST_F(LaunchScriptTest, CommandIsNoLongerThanTheLongestText) {
  const std::string old_script = "@ECHO OFF\r\nOLD\r\n";
  // " C:\MUSIC\SONG.MOD /V" adds 21 characters to the program.
  const std::string longest(32767 - 21, 'P');
  struct Case {
    std::string code;
    std::string command;
  } cases[] = {
      {std::string(1, OptionsAfter), longest + " C:\\MUSIC\\SONG.MOD /V"},
      {std::string(1, OptionsBefore), longest + " /V C:\\MUSIC\\SONG.MOD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code[0]));
    WriteHost("XTG/NEXT.BAT", old_script);
    WriteLaunchScript(longest, "/V", c.code);
    EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), LaunchScript(c.command));
    WriteHost("XTG/NEXT.BAT", old_script);
    try {
      WriteLaunchScript(longest + "P", "/V", c.code);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), kIllegalFunctionCall);
    }
    EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), old_script);
  }
}

// cmd.exe, which runs the launch script where the host runs batch files,
// is a shell: a program or options with a sign it acts on would start
// another program, or send the output over the file. There nothing is
// written; the project's interpreter takes such a line as it stands.
TEST_F(LaunchScriptTest, SignsCmdActsOnAreWrittenOnlyForTheOwnInterpreter) {
  const std::string after(1, OptionsAfter), before(1, OptionsBefore);
  struct Case {
    const char* program;
    const char* options;
    std::string code;
    bool cmd_acts;
  } cases[] = {
      {"rec", "-d>", before, true},
      {"rec", "-d>>", before, true},
      {"rec", "-d<", before, true},
      {"view", "| del x", after, true},
      {"view", "& del x", after, true},
      {"view", "^", after, true},
      {"REC>", "", after, true},
      {"view", "%HOME% (x) !y!", after, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.options);
    EXPECT_EQ(CmdActsOn(std::string(c.program) + c.options), c.cmd_acts);
    WriteHost("XTG/NEXT.BAT", "the old script\r\n");
    const bool refused = HostInterpreterRunsBatchFiles() && c.cmd_acts;
    try {
      WriteLaunchScript(c.program, c.options, c.code);
      EXPECT_FALSE(refused);
      EXPECT_EQ(ReadHost("XTG/NEXT.BAT"),
                LaunchScript(LaunchCommand(c.program, c.options, c.code,
                                           "C:\\MUSIC\\SONG.MOD")));
    } catch (const Failure& failure) {
      EXPECT_TRUE(refused);
      EXPECT_EQ(failure.code(), kIllegalFunctionCall);
      EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), "the old script\r\n");
    }
  }
}

TEST_F(LaunchScriptTest, EmptyFileManagerDirectoryMeansTheRoot) {
  OpenPaths.file_manager_directory = "";
  WriteLaunchScript("PLAY", "", std::string(1, OptionsAfter));
  EXPECT_EQ(ReadHost("NEXT.BAT"), LaunchScript("PLAY C:\\MUSIC\\SONG.MOD "));
}

TEST_F(LaunchScriptTest, MissingDirectoryFailsAndWritesNothing) {
  OpenPaths.file_manager_directory = "C:\\NOPE";
  try {
    WriteLaunchScript("PLAY", "", std::string(1, OptionsAfter));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kPathNotFound);
  }
  EXPECT_FALSE(Exists("NOPE"));
}

// A disk that is full for every write.
class FullDisk : public FaultyFileSystem {
 public:
  FullDisk() : FaultyFileSystem(RealFileSystem()) {
    Fail(Op::kWrite, HostError::kDiskFull);
  }
};

TEST_F(LaunchScriptTest, FailedWriteKeepsTheOldScriptWhole) {
  WriteHost("XTG/NEXT.BAT", "@ECHO OFF\r\nOLD\r\n");
  FullDisk full;
  host().UseFileSystem(&full);
  try {
    WriteLaunchScript("PLAY", "/V", std::string(1, OptionsAfter));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDiskFull);
  }
  DiscardAllFiles();
  host().UseFileSystem(nullptr);
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), "@ECHO OFF\r\nOLD\r\n");
}

// The launch script is run at once and removed at the next open: it is
// put in place without a sync, while an association file, which has to
// outlive a crash, is synced before it replaces the old one.
TEST_F(LaunchScriptTest, OnlyTheAssociationFileIsSynced) {
  CountingFileSystem counting(RealFileSystem());
  host().UseFileSystem(&counting);
  WriteLaunchScript("PLAY", "/V", std::string(1, OptionsAfter));
  EXPECT_EQ(counting.syncs(), 0);
  EntryList programs, options, placements;
  programs[1] = "PLAY";
  placements[1] = std::string(1, OptionsAfter);
  WriteAssociationFile(programs, options, placements, "MOD.DAT", "C:\\UTIL");
  EXPECT_EQ(counting.syncs(), 1);
  host().UseFileSystem(nullptr);
  EXPECT_EQ(ReadHost("XTG/NEXT.BAT"),
            LaunchScript("PLAY C:\\MUSIC\\SONG.MOD /V"));
  EXPECT_TRUE(Exists("UTIL/MOD.DAT"));
}

// Without the sync, a disk that fails the write or the close (a quota, a
// network file system that reports at the close) still fails the script,
// and the old one stays whole.
TEST_F(LaunchScriptTest, FailedWriteOrCloseFailsWithoutASync) {
  struct Case {
    const char* what;
    FaultyFileSystem::Op op;
    size_t after;
    int failure;
  } cases[] = {
      {"no room for the first byte", FaultyFileSystem::Op::kWrite, 0,
       kDiskFull},
      {"room for three bytes", FaultyFileSystem::Op::kWrite, 3, kDiskFull},
      {"the close reports the full disk", FaultyFileSystem::Op::kClose, 0,
       kDiskFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("XTG/NEXT.BAT", "@ECHO OFF\r\nOLD\r\n");
    FaultyFileSystem faulty(RealFileSystem());
    faulty.Fail(c.op, HostError::kDiskFull, c.after);
    CountingFileSystem counting(faulty);
    host().UseFileSystem(&counting);
    try {
      WriteLaunchScript("PLAY", "/V", std::string(1, OptionsAfter));
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), c.failure);
    }
    DiscardAllFiles();
    host().UseFileSystem(nullptr);
    EXPECT_EQ(counting.syncs(), 0);
    EXPECT_EQ(ReadHost("XTG/NEXT.BAT"), "@ECHO OFF\r\nOLD\r\n");
  }
}

TEST_F(LaunchScriptTest, QuietRemovalIgnoresEveryError) {
  const int bells = screen().bell_count();
  WriteHost("XTG/NEXT.BAT", "x");
  RemoveLaunchScriptQuietly("C:\\XTG");
  EXPECT_FALSE(Exists("XTG/NEXT.BAT"));
  for (const char* dir : {"C:\\XTG", "C:\\NOPE", "Q:\\XTG", "C:\\A.B.C", "*"}) {
    SCOPED_TRACE(dir);
    RemoveLaunchScriptQuietly(dir);
  }
  EXPECT_EQ(screen().bell_count(), bells);
  EXPECT_EQ(Row(1), std::string(80, ' '));
}

}  // namespace
}  // namespace routepik
