// Whole runs of routepik (RunProgram on the test display) against a disk
// that fails, directories that vanish halfway, and association files and
// keys that carry terminal control sequences. Inside the open-with workflow
// every such fault ends at the error exit (its three lines, exit code 0);
// in the installer it ends with the failure report and exit code 255. A
// file being written is replaced whole or not at all: the old one stays
// intact, or it is absent, never partly written, and no temporary is left
// beside it.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "console/screen.h"
#include "openwith/launch_script.h"
#include "openwith/openwith_test.h"
#include "testing/faulty_file_system.h"
#include "testing/program_test.h"
#include "testing/terminal_rendering.h"
#include "testing/test_display.h"

namespace routepik {
namespace {

namespace fs = std::filesystem;
using Op = FaultyFileSystem::Op;

// The test display, also running a hook each time the program polls for a
// key (with the number of keys delivered so far).
class HookedDisplay : public TestDisplay {
 public:
  std::function<void(int delivered)> on_poll;

  std::string PollKey() override {
    if (on_poll) on_poll(delivered_);
    std::string key = TestDisplay::PollKey();
    if (!key.empty()) ++delivered_;
    return key;
  }

 private:
  int delivered_ = 0;
};

// The disk of these tests: FaultyFileSystem's faults, plus a directory
// whose contents cannot be changed (as a read-only mount or a directory
// without write permission would refuse them, also for root), plus hooks
// that let another process act between two steps of the program.
class TestDisk : public FaultyFileSystem {
 public:
  explicit TestDisk(FileSystem& base) : FaultyFileSystem(base) {}

  // Every change inside host directory dir fails with err.
  void ProtectDirectory(const std::string& dir, HostError err) {
    protected_dir_ = dir + "/";
    protect_err_ = HostErrorResult(err);
  }
  // Runs before each open, with the path and whether it writes.
  std::function<void(const std::string&, bool)> before_open;
  // Runs after each rename that succeeded, with the new name.
  std::function<void(const std::string&)> after_rename;

  int Open(const std::string& path, OpenMode mode,
           FilePermissions permissions) override {
    const bool writes = mode != OpenMode::kRead;
    if (before_open) before_open(path, writes);
    if (writes && Inside(path)) return protect_err_;
    return FaultyFileSystem::Open(path, mode, permissions);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (Inside(from) || Inside(to)) return protect_err_;
    const int rc = FaultyFileSystem::Rename(from, to);
    if (rc == 0 && after_rename) after_rename(to);
    return rc;
  }
  int Unlink(const std::string& path) override {
    if (Inside(path)) return protect_err_;
    return FaultyFileSystem::Unlink(path);
  }
  int MakeDirectory(const std::string& path) override {
    if (Inside(path)) return protect_err_;
    return FaultyFileSystem::MakeDirectory(path);
  }
  int Chmod(const std::string& path, FilePermissions permissions) override {
    if (Inside(path)) return protect_err_;
    return FaultyFileSystem::Chmod(path, permissions);
  }

 private:
  bool Inside(const std::string& path) const {
    return !protected_dir_.empty() && path.starts_with(protected_dir_);
  }

  std::string protected_dir_;
  int protect_err_ = 0;
};

constexpr char kOldScript[] = "@ECHO OFF\r\nOLD C:\\MUSIC\\OLD.MOD\r\n";
constexpr char kOldHook[] = "@ECHO OFF\r\nC:\\OLD\\routepik.exe %1\r\n";
// Two entries: the chooser lists them and waits for a letter.
constexpr char kTwoEntries[] = "PLAY\x10/V\r\nVIEW\x11-q\r\n";
// The teaching road: "y", one program without options, then Enter on the
// empty program name and on its options.
constexpr char kTeachOneProgram[] = "yPLAY\r\r\r\r";
// The installer into C:\OPENER with the file manager in C:\XTGOLD.
constexpr char kInstallIntoOpener[] = "x\rC:\\OPENER\ry";

class FaultTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The hooked display takes the fixture's place.
    hooked_.AttachClock(&clock());
    host().UseDisplay(&hooked_);
    WriteHostFile("MUSIC/SONG.MOD", "tune");
    MakeHostDirectory("XTG");
    MakeHostDirectory("UTIL");
  }
  // Runs routepik with the arguments on the keys, the disk installed for
  // the run only; returns the exit code.
  int RunOn(FileSystem* disk, std::vector<std::string> arguments,
            std::string_view keys) {
    hooked_.PushKeys(keys);
    host().UseFileSystem(disk);
    const int code = RunProgram(arguments);
    host().UseFileSystem(nullptr);
    return code;
  }
  // The open request the hook script makes for MUSIC\SONG.MOD.
  int Open(FileSystem* disk, std::string_view keys) {
    return RunOn(disk, {"C:\\MUSIC\\SONG.MOD", "C:\\XTG", "C:\\UTIL"}, keys);
  }
  int Install(FileSystem* disk) {
    return RunOn(disk, {"/CONFIG"}, kInstallIntoOpener);
  }

  const CellBuffer& Final() { return hooked_.final_screen(); }

  // The error exit's screen: rows 1 to 5, the messages in 7 on 0, the
  // cursor at row 6, column 1.
  void ExpectErrorExit(int code) {
    EXPECT_EQ(code, 0);
    const std::string lines[] = {"", "Error in the command line",
                                 "Please, check the spelling.",
                                 "Type ROUTEPIK /H to get help.", ""};
    for (int row = 1; row <= 5; ++row) {
      const std::string& text = lines[row - 1];
      EXPECT_EQ(Final().RowText(row), text + std::string(80 - text.size(), ' '))
          << "row " << row;
      for (size_t col = 1; col <= text.size(); ++col) {
        EXPECT_EQ(Final().At(row, static_cast<int>(col)).attr,
                  AttributeOf(7, 0))
            << "row " << row << ", column " << col;
      }
    }
    EXPECT_EQ(Final().cursor_row(), 6);
    EXPECT_EQ(Final().cursor_col(), 1);
  }

  // The failure report's line, at the start of a row, and exit code 255.
  void ExpectFailureReport(int code, const std::string& message) {
    EXPECT_EQ(code, 255);
    std::string rows;
    for (int row = 1; row <= 25; ++row) rows += Final().RowText(row);
    const std::regex report(message +
                            " in line No line number in module ROUTEPIK at "
                            "address [0-9A-F]{4}:[0-9A-F]{4}");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(rows, found, report)) << rows;
    EXPECT_EQ(found.position(0) % 80, 0) << "the report starts a row";
    EXPECT_EQ(rows.find("A batch file called EXT.BAT"), std::string::npos)
        << "no closing text after a failure";
  }

  // The installer's file-manager directory and an earlier installation.
  void SetUpEarlierInstallation() {
    WriteHostFile("XTGOLD/xtg.exe", "stand-in");
    WriteHostFile("OPENER/EXT.BAT", kOldHook);
    WriteHostFile("OPENER/ROUTEPIK.EXE", "earlier program");
  }

  HookedDisplay hooked_;
  FileSystem& real_ = RealFileSystem();

 private:
};

// A disk that fills up, or refuses the flush, while the association file
// or the hook script is written.
struct DiskFault {
  const char* what;
  Op op;
  HostError err;
  size_t after;  // bytes (for kWrite) or calls that succeed first
};

constexpr DiskFault kDiskFaults[] = {
    {"no room for the first byte", Op::kWrite, HostError::kDiskFull, 0},
    {"room for three bytes", Op::kWrite, HostError::kDiskFull, 3},
    {"the quota refuses the flush", Op::kFsync, HostError::kDiskFull, 0},
};

TEST_F(FaultTest, FullDiskWhileTeachingLeavesNoAssociationFile) {
  // Without a fault the road writes MOD.DAT.
  ASSERT_EQ(Open(nullptr, kTeachOneProgram), 0);
  ASSERT_EQ(ReadHostFile("UTIL/MOD.DAT"), "PLAY\x12\r\n");
  for (const DiskFault& fault : kDiskFaults) {
    SCOPED_TRACE(fault.what);
    std::filesystem::remove(HostPath("UTIL/MOD.DAT"));
    WriteHostFile("XTG/NEXT.BAT", kOldScript);
    TestDisk disk(real_);
    disk.Fail(fault.op, fault.err, fault.after);
    ExpectErrorExit(Open(&disk, kTeachOneProgram));
    // The lock file beside it is never removed.
    EXPECT_EQ(HostNames("UTIL"), std::vector<std::string>{".MOD.DAT.lock"})
        << "neither the file nor a temporary";
    // Teaching deletes the old script before it asks anything.
    EXPECT_EQ(HostNames("XTG"), std::vector<std::string>{});
  }
}

// The launch script is put in place without a sync: a quota or a network
// disk that refuses its data says so at the close instead.
constexpr DiskFault kLaunchScriptFaults[] = {
    {"no room for the first byte", Op::kWrite, HostError::kDiskFull, 0},
    {"room for three bytes", Op::kWrite, HostError::kDiskFull, 3},
    {"the quota refuses the close", Op::kClose, HostError::kDiskFull, 0},
};

TEST_F(FaultTest, FullDiskWhileChoosingLeavesNoLaunchScript) {
  WriteHostFile("UTIL/MOD.DAT", kTwoEntries);
  ASSERT_EQ(Open(nullptr, "a"), 0);
  ASSERT_EQ(ReadHostFile("XTG/NEXT.BAT"),
            ExpectedLaunchScript("PLAY C:\\MUSIC\\SONG.MOD /V"));
  for (const DiskFault& fault : kLaunchScriptFaults) {
    SCOPED_TRACE(fault.what);
    WriteHostFile("XTG/NEXT.BAT", kOldScript);
    TestDisk disk(real_);
    disk.Fail(fault.op, fault.err, fault.after);
    ExpectErrorExit(Open(&disk, "a"));
    // No part of the new script; the old one is taken away by the error
    // exit, so the hook script cannot start an earlier open's program.
    EXPECT_EQ(HostNames("XTG"), std::vector<std::string>{});
    EXPECT_EQ(ReadHostFile("UTIL/MOD.DAT"), kTwoEntries);
    EXPECT_EQ(HostNames("UTIL"), std::vector<std::string>{"MOD.DAT"});
  }
}

TEST_F(FaultTest, FullDiskWhileInstallingKeepsTheOldHookScript) {
  SetUpEarlierInstallation();
  // The copy of the program goes first, as large as the running program;
  // the faults are placed after it.
  const size_t program_size = fs::file_size("/proc/self/exe");
  const DiskFault faults[] = {
      {"no room for the first byte", Op::kWrite, HostError::kDiskFull, program_size},
      {"room for three bytes", Op::kWrite, HostError::kDiskFull, program_size + 3},
      {"the quota refuses the flush", Op::kFsync, HostError::kDiskFull, 1},
  };
  for (const DiskFault& fault : faults) {
    SCOPED_TRACE(fault.what);
    TestDisk disk(real_);
    disk.Fail(fault.op, fault.err, fault.after);
    ExpectFailureReport(Install(&disk), "Disk full");
    EXPECT_EQ(ReadHostFile("OPENER/EXT.BAT"), kOldHook);
    EXPECT_EQ(HostNames("OPENER"),
              (std::vector<std::string>{"EXT.BAT", "ROUTEPIK.EXE"}))
        << "no temporary beside them";
  }
}

// Root writes through permission bits, so the refusal comes from the disk
// as a read-only mount (kReadOnlyVolume) or a denied directory (kAccessDenied) gives it.
TEST_F(FaultTest, UnwritableDirectories) {
  SetUpEarlierInstallation();
  struct Case {
    const char* what;
    HostError err;
    const char* report;  // the installer's failure report
  } cases[] = {
      {"read-only file system", HostError::kReadOnlyVolume, "Permission denied"},
      {"access denied", HostError::kAccessDenied, "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SCOPED_TRACE("file-manager directory, chooser");
      WriteHostFile("UTIL/MOD.DAT", kTwoEntries);
      WriteHostFile("XTG/NEXT.BAT", kOldScript);
      TestDisk disk(real_);
      disk.ProtectDirectory(HostPath("XTG"), c.err);
      ExpectErrorExit(Open(&disk, "a"));
      // The old script can be neither replaced nor removed.
      EXPECT_EQ(ReadHostFile("XTG/NEXT.BAT"), kOldScript);
      EXPECT_EQ(HostNames("XTG"), std::vector<std::string>{"NEXT.BAT"});
    }
    {
      SCOPED_TRACE("install directory, teaching");
      std::filesystem::remove(HostPath("UTIL/MOD.DAT"));
      TestDisk disk(real_);
      disk.ProtectDirectory(HostPath("UTIL"), c.err);
      ExpectErrorExit(Open(&disk, kTeachOneProgram));
      EXPECT_EQ(HostNames("UTIL"), std::vector<std::string>{});
    }
    {
      SCOPED_TRACE("install directory, installer");
      TestDisk disk(real_);
      disk.ProtectDirectory(HostPath("OPENER"), c.err);
      ExpectFailureReport(Install(&disk), c.report);
      EXPECT_EQ(ReadHostFile("OPENER/EXT.BAT"), kOldHook);
      EXPECT_EQ(ReadHostFile("OPENER/ROUTEPIK.EXE"), "earlier program");
      EXPECT_EQ(HostNames("OPENER"),
                (std::vector<std::string>{"EXT.BAT", "ROUTEPIK.EXE"}));
    }
  }
}

// The directory a file is to be written into was there when it was looked
// at and is gone when the file is written: nothing is created in its
// place.
TEST_F(FaultTest, DirectoryRemovedBeforeTheWrite) {
  {
    SCOPED_TRACE("file-manager directory, while the chooser waits");
    WriteHostFile("UTIL/MOD.DAT", kTwoEntries);
    WriteHostFile("XTG/NEXT.BAT", kOldScript);
    hooked_.on_poll = [this](int) { fs::remove_all(HostPath("XTG")); };
    ExpectErrorExit(Open(nullptr, "a"));
    EXPECT_FALSE(HostFileExists("XTG"));
    EXPECT_EQ(HostNames(), (std::vector<std::string>{"MUSIC", "UTIL"}));
  }
  {
    SCOPED_TRACE("install directory, while the teaching question waits");
    MakeHostDirectory("XTG");
    std::filesystem::remove(HostPath("UTIL/MOD.DAT"));
    hooked_.on_poll = [this](int) { fs::remove_all(HostPath("UTIL")); };
    ExpectErrorExit(Open(nullptr, kTeachOneProgram));
    EXPECT_FALSE(HostFileExists("UTIL"));
    EXPECT_EQ(HostNames(), (std::vector<std::string>{"MUSIC", "XTG"}));
  }
  hooked_.on_poll = nullptr;
  {
    SCOPED_TRACE("install directory, after the program was copied");
    SetUpEarlierInstallation();
    TestDisk disk(real_);
    disk.after_rename = [this](const std::string& to) {
      if (to.ends_with("/ROUTEPIK.EXE")) fs::remove_all(HostPath("OPENER"));
    };
    ExpectFailureReport(Install(&disk), "Path not found");
    EXPECT_FALSE(HostFileExists("OPENER"));
  }
}

// The association file was found by the lookup and is gone, or is a
// directory, when the chooser opens it.
TEST_F(FaultTest, AssociationFileChangedBetweenLookupAndRead) {
  struct Case {
    const char* what;
    bool make_directory;
  } cases[] = {
      {"removed", false},
      {"replaced by a directory", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile("UTIL/MOD.DAT", kTwoEntries);
    WriteHostFile("XTG/NEXT.BAT", kOldScript);
    TestDisk disk(real_);
    disk.before_open = [&](const std::string& path, bool writes) {
      if (writes || !path.ends_with("/MOD.DAT")) return;
      fs::remove(path);
      if (c.make_directory) fs::create_directory(path);
    };
    ExpectErrorExit(Open(&disk, "a"));
    EXPECT_EQ(HostNames("XTG"), std::vector<std::string>{});
    fs::remove_all(HostPath("UTIL/MOD.DAT"));
  }
}

// --- Terminal safety -----------------------------------------------------

// Every sequence the ANSI terminal of RenderOnAnsiTerminal is sent.
const std::regex& RendererSequence() {
  static const std::regex sequence(
      "\x1b\\[(\\d+;\\d+H|m|[349]\\dm|[15]m|\\?25[hl]|H|J)");
  return sequence;
}

// Checks renderer output: outside the renderer's own sequences it is UTF-8
// text of printable characters only (no C0 or C1 control, no DEL, no
// malformed byte that a terminal might take as a C1 control).
void ExpectOnlyGlyphsAndOwnSequences(const std::string& out) {
  const std::string text = std::regex_replace(out, RendererSequence(), "");
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xe  ? 3
                          : (lead >> 3) == 0x1e ? 4
                                                : 0;
    ASSERT_NE(length, 0u) << "stray byte " << int{lead} << " at " << i;
    ASSERT_LE(i + length, text.size()) << "cut sequence at " << i;
    char32_t ch = static_cast<char32_t>(length == 1 ? lead
                                                    : lead & (0x7f >> length));
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ASSERT_EQ(next >> 6, 0x2) << "malformed sequence at " << i;
      ch = (ch << 6) | static_cast<char32_t>(next & 0x3f);
    }
    EXPECT_FALSE(ch < 0x20 || (ch >= 0x7f && ch < 0xa0))
        << "control U+" << std::hex << static_cast<uint32_t>(ch) << " at "
        << std::dec << i;
    i += length;
  }
}

// A program and options that try to steer the terminal: clear it, set its
// title (OSC, ended by BEL), a C1 CSI asking for the cursor position, a
// full reset, a DCS, shift-out, backspace, a lone line feed's neighbour
// DEL, NUL.
const std::string kHostileProgram = std::string(
                                        "P\x1b[2J\x1b]0;owned\x07\x9b"
                                        "6n\x1b"
                                        "c\x08\x0e\x0f\x7f\x90\x9c\x9d") +
                                    '\0' + "Q";
const std::string kHostileOptions = "\x1b[31m\x1bP+q\x1b\\";

// Each byte of the hostile texts as a cell shows it (the code page 437
// glyph); the BEL rings the bell and takes no cell.
const std::u32string kHostileProgramGlyphs =
    U"P\u2190[2J\u2190]0;owned\u00a26n\u2190c\u25d8\u266b\u263c\u2302\u00c9"
    U"\u00a3\u00a5 Q";
const std::u32string kHostileOptionsGlyphs = U"\u2190[31m\u2190P+q\u2190\\";

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t ch : text) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      out += static_cast<char>(0xc0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (ch & 0x3f));
    }
  }
  return out;
}

TEST_F(FaultTest, ControlBytesFromTheAssociationFileShowAsGlyphs) {
  WriteHostFile("UTIL/MOD.DAT", kHostileProgram + "\x10" + kHostileOptions +
                                    "\r\nVIEW\x11\r\n");
  std::optional<CellBuffer> listed;
  hooked_.on_poll = [&](int delivered) {
    if (delivered == 0 && !listed) listed = Screen();
  };
  ASSERT_EQ(Open(nullptr, "a"), 0);
  ASSERT_TRUE(listed.has_value());

  // The model holds the bytes themselves as cells of entry A's line: the
  // letter, ") ", the program, " [File] ", the options.
  const std::string shown_program = std::string("P\x1b[2J\x1b]0;owned\x9b") +
                                    "6n\x1b" + "c\x08\x0e\x0f\x7f\x90\x9c\x9d" +
                                    '\0' + "Q";
  const std::string line = "A) " + shown_program + " [File] " + kHostileOptions;
  for (size_t i = 0; i < line.size(); ++i) {
    EXPECT_EQ(listed->At(3, 5 + static_cast<int>(i)).ch,
              static_cast<uint8_t>(line[i]))
        << "column " << 5 + i;
  }
  EXPECT_EQ(hooked_.bells(), 1) << "the BEL rings the bell";
  // The launch script holds the bytes as they were.
  EXPECT_EQ(ReadHostFile("XTG/NEXT.BAT"),
            ExpectedLaunchScript(kHostileProgram + " C:\\MUSIC\\SONG.MOD " +
                            kHostileOptions));

  // Drawn on a terminal, the line is its glyphs and nothing else.
  const std::string utf8 = RenderOnAnsiTerminal(*listed, Glyphs::kUtf8);
  ExpectOnlyGlyphsAndOwnSequences(utf8);
  EXPECT_NE(utf8.find(Utf8(U"A) " + kHostileProgramGlyphs + U" [File] " +
                           kHostileOptionsGlyphs)),
            std::string::npos);
  ExpectOnlyGlyphsAndOwnSequences(RenderOnAnsiTerminal(*listed, Glyphs::kAscii));
}

TEST_F(FaultTest, ControlKeysTypedIntoAFieldShowAsGlyphs) {
  WriteHostFile("UTIL/MOD.DAT", "PLAY\x10VARIABLE\r\n");
  // Ctrl+A, Ctrl+N, Ctrl+O, Ctrl+G (the bell), and the CP437 codes of
  // CSI and OSC as the keyboard gives them (the glyphs ¢ and ¥).
  const std::string typed = "\x01\x0e\x0f\x07\x9b\x9d[2J";
  std::optional<CellBuffer> field;
  hooked_.on_poll = [&](int delivered) {
    if (delivered == static_cast<int>(typed.size()) && !field) {
      field = Screen();
    }
  };
  ASSERT_EQ(Open(nullptr, typed + "\r"), 0);
  ASSERT_TRUE(field.has_value());
  // The field from column 30 shows what was typed, the BEL acted on.
  const std::string cells = "\x01\x0e\x0f\x9b\x9d[2J";
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(field->At(11, 30 + static_cast<int>(i)).ch,
              static_cast<uint8_t>(cells[i]))
        << "column " << 30 + i;
  }
  const std::string utf8 = RenderOnAnsiTerminal(*field, Glyphs::kUtf8);
  ExpectOnlyGlyphsAndOwnSequences(utf8);
  EXPECT_NE(utf8.find(Utf8(U"\u263a\u266b\u263c\u00a2\u00a5[2J")),
            std::string::npos);
  EXPECT_EQ(ReadHostFile("XTG/NEXT.BAT"),
            ExpectedLaunchScript("PLAY C:\\MUSIC\\SONG.MOD " + typed));
}

}  // namespace
}  // namespace routepik
