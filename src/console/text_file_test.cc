/*
 * Opens, reads, writes and closes files by number in a real host directory that serves as drive C,
 * then checks the failure codes raised and the names and bytes left on the host. Failing disks are
 * played by a FaultyFileSystem around the real one: a test installs it, arms one fault, acts, then
 * heals and removes it before looking at the directory. The table of open file numbers is shared
 * by the whole program, so each case must free its number or the next open under it fails.
 */
#include "console/text_file.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "base/failure.h"
#include "base/host_error.h"
#include "host/drive_map.h"
#include "host/endings.h"
#include "host/file_system.h"
#include "testing/faulty_file_system.h"
#include "testing/host_files.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

using Lines = std::vector<std::string>;

// The failure code an action raises, or 0.
int CodeOf(const std::function<void()>& action) {
  // Only Failure is turned into a code. Any other exception passes through and fails the calling
  // test.
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

// Fixture with helpers for reading a file to its end and for its permissions, and with a file
// system that can be told to fail. That one is not in use until a test installs it.
class TextFileTest : public ProgramTest {
 protected:
  // Every line of an open file until AtEndOfFile, then checks that one more
  // ReadLine fails with "Input past end of file".
  static Lines ReadAll(int number) {
    Lines lines;
    // The limit of 10,000 lines ends the loop even if the end of the file is never reported.
    while (!AtEndOfFile(number) && lines.size() < 10000) {
      lines.push_back(ReadLine(number));
    }
    EXPECT_EQ(CodeOf([&] { ReadLine(number); }), kInputPastEndOfFile);
    return lines;
  }

  FilePermissions ModeOf(std::string_view relative) {
    const std::optional<FilePermissions> mode =
        FilePermissionsOf(HostPath(relative));
    EXPECT_TRUE(mode.has_value());
    // The 0 only lets the test run on after the missing mode has been reported above.
    return mode.value_or(0);
  }

  // Must stay declared before faulty_, which is initialised from it.
  FileSystem& real_ = RealFileSystem();
  FaultyFileSystem faulty_{real_};
};

TEST_F(TextFileTest, ReadsLinesAsDosDoes) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // In "A\r\x1a\n" the look for an LF after the CR meets the 26, which ends the data, so the LF is
  // never read. 511 characters and a CR fill one 512-byte block exactly, and the LF has to come
  // from the next. "AB\x1a" stands apart from "CD" because C and D are hex digits and would join
  // the escape.
  const Case kCases[] = {
      {"A,B\r\n", {"A,B"}},
      {" x \r\n", {" x "}},
      {"\r\n", {""}},
      {"", {}},
      {"ONE\r\nTWO", {"ONE", "TWO"}},
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"A\rB\r\n", {"A", "B"}},
      {"A\r\r\nB", {"A", "", "B"}},
      // A line feed alone ends a line too, as host editors save files.
      {"A\nB\r\n\n", {"A", "B", ""}},
      {"ONE\nTWO\n", {"ONE", "TWO"}},
      {"A\n\rB", {"A", "", "B"}},
      {"\"Q\", R\t;\r\n", {"\"Q\", R\t;"}},
      // Character 26 ends the data, wherever it stands.
      {"DATA\r\n\x1aMORE\r\n", {"DATA"}},
      {"AB\x1a"
       "CD\r\n",
       {"AB"}},
      {"\x1a", {}},
      {"A\r\x1a\n", {"A"}},
      // A line end split between two 512-byte blocks.
      {std::string(511, 'x') + "\r\nY", {std::string(511, 'x'), "Y"}},
      {std::string(1500, 'z'), {std::string(1500, 'z')}},
      // No text is longer than 32,767 characters: the rest comes next.
      {std::string(40000, 'w'),
       {std::string(32767, 'w'), std::string(40000 - 32767, 'w')}},
      // A line of the longest length keeps its own line end.
      {std::string(32767, 'v') + "\r\nB\r\n", {std::string(32767, 'v'), "B"}},
      {std::string(32767, 'v') + "\nB\n", {std::string(32767, 'v'), "B"}},
      {std::string(32767, 'v') + "\r\n", {std::string(32767, 'v')}},
  };
  for (const Case& c : kCases) {
    // Only the first 20 bytes go into the trace, since some cases hold up to 40,000.
    SCOPED_TRACE(c.bytes.substr(0, 20));
    WriteHostFile("IN.TXT", c.bytes);
    // The host file is IN.TXT, so the open also shows that case does not matter in a name.
    OpenForReading("C:\\in.txt", 1);
    EXPECT_EQ(ReadAll(1), c.lines);
    CloseFile(1);
  }
}

TEST_F(TextFileTest, WrittenLinesReadBackUnchanged) {
  OpenForWriting("OUT.TXT", 1);
  WriteLine(1, "ABC");
  CloseFile(1);
  EXPECT_EQ(ReadHostFile("OUT.TXT"), "ABC\r\n");

  Lines lines;
  // Line lengths run from 0 to 36, so empty lines occur, and the roughly 5,900 bytes pass the
  // 512-byte buffer boundary eleven times at shifting places within a line.
  for (int i = 0; i < 300; ++i)
    lines.push_back(std::string(static_cast<size_t>(i % 37),
                                static_cast<char>('a' + i % 26)));
  // Byte 0xFF would equal the reader's end mark of -1 if it were taken as a signed char.
  lines.push_back("\x82\xb3\xff bytes");
  OpenForWriting("OUT.TXT", 7);
  std::string expected;
  for (const std::string& line : lines) {
    WriteLine(7, line);
    expected += line + "\r\n";
  }
  // Text without a line end: it must reach the file as it is and still be read back as the last
  // line. The empty text that follows adds nothing.
  WriteText(7, "tail");
  WriteText(7, "");
  expected += "tail";
  CloseFile(7);
  EXPECT_EQ(ReadHostFile("OUT.TXT"), expected);
  lines.push_back("tail");
  OpenForReading("OUT.TXT", 255);
  EXPECT_EQ(ReadAll(255), lines);
  CloseFile(255);
}

TEST_F(TextFileTest, WritingReplacesTheFileWholeAtClose) {
  WriteHostFile("Old.Txt", "old contents\r\n");
  // An unusual mode, so that the check after the close shows it was carried over to the new file
  // and did not come from a default.
  ASSERT_EQ(::chmod(HostPath("Old.Txt").c_str(), 0640), 0);
  OpenForWriting("C:\\OLD.TXT", 1);
  WriteLine(1, "new");
  // Until the close the old file stands as it was.
  EXPECT_EQ(ReadHostFile("Old.Txt"), "old contents\r\n");
  CloseFile(1);
  EXPECT_EQ(ReadHostFile("Old.Txt"), "new\r\n");
  EXPECT_EQ(ModeOf("Old.Txt"), 0640u);
  // Nothing else is left beside it, and the existing name is kept.
  EXPECT_EQ(HostNames(), Lines{"Old.Txt"});

  // Opened and closed with nothing written, it is empty.
  OpenForWriting("old.txt", 1);
  CloseFile(1);
  EXPECT_EQ(ReadHostFile("Old.Txt"), "");

  // A new file is created under its DOS name.
  OpenForWriting("sub\\..\\new.bat", 1);
  CloseFile(1);
  // There is no directory "sub" on the host, so the ".." was resolved in the name itself before
  // the disk was asked.
  EXPECT_EQ(HostNames(), (Lines{"NEW.BAT", "Old.Txt"}));
}

TEST_F(TextFileTest, WritingThroughALinkReplacesTheFileItNames) {
  WriteHostFile("real/TARGET.TXT", "old");
  std::filesystem::create_symlink(HostPath("real/TARGET.TXT"),
                                  HostPath("LINK.TXT"));
  OpenForWriting("LINK.TXT", 1);
  WriteText(1, "new");
  CloseFile(1);
  // Renaming the new file over LINK.TXT would have turned the link into a plain file. It has to go
  // over the link's target, in the target's own directory.
  EXPECT_TRUE(std::filesystem::is_symlink(HostPath("LINK.TXT")));
  EXPECT_EQ(ReadHostFile("real/TARGET.TXT"), "new");
  EXPECT_EQ(HostNames("real"), Lines{"TARGET.TXT"});
}

TEST_F(TextFileTest, OpenFailures) {
  WriteHostFile("FILE.TXT", "x");
  MakeHostDirectory("DIR");
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
  };
  // A missing name counts as a file only if its parent is a directory: NONE.TXT gives
  // kFileNotFound, while NODIR\A.TXT and FILE.TXT\A give kPathNotFound. Writing never gives
  // kFileNotFound here, since a missing target is simply created.
  const Case kCases[] = {
      {"read missing file", [] { OpenForReading("NONE.TXT", 1); },
       kFileNotFound},
      {"read in missing dir", [] { OpenForReading("NODIR\\A.TXT", 1); },
       kPathNotFound},
      {"write in missing dir", [] { OpenForWriting("NODIR\\A.TXT", 1); },
       kPathNotFound},
      {"read below a file", [] { OpenForReading("FILE.TXT\\A", 1); },
       kPathNotFound},
      {"write below a file", [] { OpenForWriting("FILE.TXT\\A", 1); },
       kPathNotFound},
      {"read a directory", [] { OpenForReading("DIR", 1); },
       kPathFileAccessError},
      {"write a directory", [] { OpenForWriting("C:\\DIR", 1); },
       kPathFileAccessError},
      {"write a trailing backslash", [] { OpenForWriting("DIR\\", 1); },
       kPathFileAccessError},
      {"read wildcard", [] { OpenForReading("*.TXT", 1); }, kBadFileName},
      {"write wildcard", [] { OpenForWriting("FILE.TX?", 1); }, kBadFileName},
      {"read dot name", [] { OpenForReading("\\.BC.DAT", 1); }, kBadFileName},
      {"read two dots", [] { OpenForReading("A.C.DAT", 1); }, kBadFileName},
      {"write two dots", [] { OpenForWriting("A.C.DAT", 1); }, kBadFileName},
      {"unmapped drive", [] { OpenForWriting("Q:\\A.TXT", 1); },
       kDeviceUnavailable},
      {"number 0", [] { OpenForReading("FILE.TXT", 0); }, kBadFileNameOrNumber},
      {"number 256", [] { OpenForWriting("NEW.TXT", 256); },
       kBadFileNameOrNumber},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf(c.action), c.code);
    // A failed open leaves the number free and nothing behind.
    OpenForReading("FILE.TXT", 1);
    CloseFile(1);
  }
  // Refused writes must leave no NEW.TXT and no temporary file, either here or in DIR.
  EXPECT_EQ(HostNames(), (Lines{"DIR", "FILE.TXT"}));
  EXPECT_TRUE(HostNames("DIR").empty());
}

TEST_F(TextFileTest, NumbersAndModes) {
  WriteHostFile("A.TXT", "line\r\n");
  OpenForReading("A.TXT", 1);
  // The same file may be read under two numbers, never written meanwhile.
  OpenForReading("a.txt", 2);
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
  };
  // Numbers 1 and 2 both read A.TXT while these run. Opening it for writing under the free number
  // 3 is refused because of the file, not the number.
  const Case kCases[] = {
      {"number in use", [] { OpenForReading("A.TXT", 1); }, kFileAlreadyOpen},
      {"number in use, writing", [] { OpenForWriting("B.TXT", 2); },
       kFileAlreadyOpen},
      {"write a file being read", [] { OpenForWriting("A.TXT", 3); },
       kFileAlreadyOpen},
      {"write to a reading file", [] { WriteText(1, "x"); }, kBadFileMode},
      {"line to a reading file", [] { WriteLine(1, "x"); }, kBadFileMode},
      {"write to no file", [] { WriteText(9, "x"); }, kBadFileNameOrNumber},
      {"read no file", [] { ReadLine(9); }, kBadFileNameOrNumber},
      {"end of no file", [] { AtEndOfFile(9); }, kBadFileNameOrNumber},
      {"read number 0", [] { ReadLine(0); }, kBadFileNameOrNumber},
      {"end of number 300", [] { AtEndOfFile(300); }, kBadFileNameOrNumber},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf(c.action), c.code);
  }
  // Number 2 still gives its line, so the refused calls above did not disturb the open files.
  EXPECT_EQ(ReadLine(2), "line");
  CloseFile(2);
  CloseFile(1);
  // Closing what is not open is no failure.
  CloseFile(1);
  CloseFile(0);
  CloseFile(999);

  OpenForWriting("B.TXT", 4);
  // The rule holds the other way round too: a file being written cannot be opened a second time,
  // however its name is spelt.
  EXPECT_EQ(CodeOf([] { OpenForReading("b.txt", 5); }), kFileAlreadyOpen);
  EXPECT_EQ(CodeOf([] { OpenForWriting("C:\\B.TXT", 5); }), kFileAlreadyOpen);
  EXPECT_EQ(CodeOf([] { AtEndOfFile(4); }), kBadFileMode);
  // The two reading calls differ on a file open for writing: ReadLine reports the end of the
  // input, AtEndOfFile the wrong mode.
  EXPECT_EQ(CodeOf([] { ReadLine(4); }), kInputPastEndOfFile);
  WriteLine(4, "b");
  CloseFile(4);
  EXPECT_EQ(ReadHostFile("B.TXT"), "b\r\n");
}

TEST_F(TextFileTest, FailedWritingLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* what;
    FaultyFileSystem::Op op;
    HostError err;
    // For writes, the number of bytes let through before the fault strikes.
    size_t after;
    int code;
    bool before_close;  // the failure comes from WriteText
  };
  using Op = FaultyFileSystem::Op;
  const Case kCases[] = {
      {"disk fills in a block", Op::kWrite, HostError::kDiskFull, 600, kDiskFull, true},
      {"disk fills at the close", Op::kWrite, HostError::kDiskFull, 1024, kDiskFull, false},
      {"quota", Op::kWrite, HostError::kDiskFull, 0, kDiskFull, true},
      {"device error", Op::kWrite, HostError::kIoError, 100, kDeviceIoError, true},
      {"sync fails", Op::kFsync, HostError::kIoError, 0, kDeviceIoError, false},
      {"close reports full", Op::kClose, HostError::kDiskFull, 0, kDiskFull, false},
      {"rename refused", Op::kRename, HostError::kAccessDenied, 0, kPathFileAccessError, false},
  };
  // 1,100 bytes make two full blocks, which WriteText writes out, and 76 bytes that wait for
  // CloseFile. A fault after 600 bytes therefore hits the second block inside WriteText, while one
  // after 1,024 shows only at the close.
  const std::string data(1100, 'n');
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("KEEP.DAT", "old\r\n");
    host().UseFileSystem(&faulty_);
    faulty_.Fail(c.op, c.err, c.after);
    // Opening has to succeed under the armed fault. The old file is untouched at this point, as
    // the data goes to another file beside it.
    OpenForWriting("KEEP.DAT", 1);
    EXPECT_EQ(CodeOf([&] { WriteText(1, data); }), c.before_close ? c.code : 0);
    if (c.before_close) {
      // Writing on after the failure fails again; the close puts nothing
      // in place.
      EXPECT_EQ(CodeOf([] { WriteText(1, "more"); }), c.code);
      // The failure was already reported by WriteText, so the close only releases the number and
      // raises nothing.
      EXPECT_EQ(CodeOf([] { CloseFile(1); }), 0);
    } else {
      EXPECT_EQ(CodeOf([] { CloseFile(1); }), c.code);
    }
    // The fault must be gone before the directory is examined and the file reopened, or those
    // steps could fail for the wrong reason.
    faulty_.Heal();
    host().UseFileSystem(nullptr);
    EXPECT_EQ(ReadHostFile("KEEP.DAT"), "old\r\n");
    EXPECT_EQ(HostNames(), Lines{"KEEP.DAT"});
    // The number is free again.
    OpenForReading("KEEP.DAT", 1);
    CloseFile(1);
  }
}

TEST_F(TextFileTest, HostRefusalsBecomeFailureKinds) {
  WriteHostFile("OLD.DAT", "old");
  struct Case {
    const char* what;
    FaultyFileSystem::Op op;
    HostError err;
    std::function<void()> action;
    int code;
  };
  using Op = FaultyFileSystem::Op;
  // The codes keep causes apart: a read-only volume gives kPermissionDenied, a refused file
  // kPathFileAccessError. The faults on reading let the open succeed, so those actions go on to a
  // first read.
  const Case kCases[] = {
      {"read-only disk", Op::kOpenForWriting, HostError::kReadOnlyVolume,
       [] { OpenForWriting("NEW.DAT", 1); }, kPermissionDenied},
      {"read-only disk, old file", Op::kOpenForWriting, HostError::kReadOnlyVolume,
       [] { OpenForWriting("OLD.DAT", 1); }, kPermissionDenied},
      {"read-only file", Op::kOpenForWriting, HostError::kAccessDenied,
       [] { OpenForWriting("OLD.DAT", 1); }, kPathFileAccessError},
      {"no handle", Op::kOpenForReading, HostError::kTooManyFiles,
       [] { OpenForReading("OLD.DAT", 1); }, kTooManyFiles},
      {"system has no handle", Op::kOpenForWriting, HostError::kTooManyFiles,
       [] { OpenForWriting("NEW.DAT", 1); }, kTooManyFiles},
      {"directory full", Op::kOpenForWriting, HostError::kDiskFull,
       [] { OpenForWriting("NEW.DAT", 1); }, kDiskFull},
      {"locked", Op::kOpenForReading, HostError::kAccessDenied,
       [] { OpenForReading("OLD.DAT", 1); }, kPathFileAccessError},
      {"unreadable", Op::kRead, HostError::kIoError,
       [] {
         OpenForReading("OLD.DAT", 1);
         ReadLine(1);
       },
       kDeviceIoError},
      {"no disk", Op::kRead, HostError::kNotReady,
       [] {
         OpenForReading("OLD.DAT", 1);
         // Asking for the end has to fill the empty buffer, so a disk error can surface here as
         // well as in ReadLine.
         AtEndOfFile(1);
       },
       kDiskNotReady},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    host().UseFileSystem(&faulty_);
    faulty_.Fail(c.op, c.err);
    EXPECT_EQ(CodeOf(c.action), c.code);
    faulty_.Heal();
    host().UseFileSystem(nullptr);
    // Needed after the cases that fail while reading, because their file stays open. After a
    // failed open the number is free and this does nothing.
    CloseFile(1);
    EXPECT_EQ(HostNames(), Lines{"OLD.DAT"});
    EXPECT_EQ(ReadHostFile("OLD.DAT"), "old");
  }
}

TEST_F(TextFileTest, DiscardAndCloseAll) {
  WriteHostFile("A.DAT", "old a");
  WriteHostFile("R.DAT", "r");
  OpenForWriting("A.DAT", 1);
  WriteText(1, "new a");
  OpenForWriting("B.DAT", 2);
  WriteText(2, "new b");
  OpenForReading("R.DAT", 3);
  // Unlike CloseAllFiles below, this puts nothing in place: A.DAT keeps its old bytes and B.DAT
  // never appears. The numbers are free afterwards, so the test uses 1 again.
  DiscardAllFiles();
  EXPECT_EQ(ReadHostFile("A.DAT"), "old a");
  EXPECT_EQ(HostNames(), (Lines{"A.DAT", "R.DAT"}));
  EXPECT_EQ(CodeOf([] { WriteText(1, "x"); }), kBadFileNameOrNumber);
  EXPECT_EQ(CodeOf([] { ReadLine(3); }), kBadFileNameOrNumber);

  OpenForWriting("A.DAT", 1);
  WriteText(1, "new a");
  // A high number, so that closing all files is seen to go far beyond the first few.
  OpenForWriting("B.DAT", 200);
  WriteText(200, "new b");
  CloseAllFiles();
  EXPECT_EQ(ReadHostFile("A.DAT"), "new a");
  EXPECT_EQ(ReadHostFile("B.DAT"), "new b");
  EXPECT_EQ(HostNames(), (Lines{"A.DAT", "B.DAT", "R.DAT"}));
}

// A real full device: the data is written to it (never renamed over it),
// and its refusal is "Disk full".
TEST_F(TextFileTest, FullDeviceGivesDiskFull) {
  std::error_code error;
  // The overload with an error code gives false for a missing path instead of throwing, so
  // machines without the device skip the test.
  if (!std::filesystem::is_character_file("/dev/full", error)) {
    GTEST_SKIP() << "this machine has no /dev/full";
  }
  SetDriveMap("C=" + drive_root() + ";D=/dev");
  OpenForWriting("D:\\FULL", 1);
  // The 6 bytes fit into the buffer, so this succeeds and the device refuses them only when
  // CloseFile writes them out.
  WriteLine(1, "data");
  EXPECT_EQ(CodeOf([] { CloseFile(1); }), kDiskFull);
  // Still a device: a rename would have put an ordinary file in its place.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full", error));
}

// Past the file size limit (ulimit -f) SIGXFSZ is ignored: the write fails
// as "Disk full", like any full disk, and nothing is left half written.
TEST_F(TextFileTest, FileSizeLimitIsDiskFull) {
  // The fast style forks the child at the statement itself, so it works in the directory this test
  // has already set up.
  GTEST_FLAG_SET(death_test_style, "fast");
  WriteHostFile("NEXT.BAT", "old\r\n");
  auto past_the_limit = [this] {
    // The limit applies to the whole process, which is why this runs in a child and leaves the
    // other tests alone.
    SetFileSizeLimit(1024);
    InstallEndingTable();
    OpenForWriting("NEXT.BAT", 1);
    const int code = CodeOf([] {
      // Two blocks reach the limit of 1,024 bytes exactly and the third goes past it, so WriteText
      // raises the failure and the close behind it is skipped.
      WriteText(1, std::string(2000, 'x'));
      CloseFile(1);
    });
    // Releases the number after the failure. Only now can the directory be checked for leftovers.
    CloseFile(1);
    const bool kept = ReadHostFile("NEXT.BAT") == "old\r\n" &&
                      HostNames() == Lines{"NEXT.BAT"};
    // The parent sees nothing but the exit code, so both results are folded into it. _Exit runs no
    // destructors or exit handlers, so the child does not carry out the parent's cleaning up.
    std::_Exit(code == kDiskFull && kept ? 0 : 1);
  };
  EXPECT_EXIT(past_the_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace routepik
