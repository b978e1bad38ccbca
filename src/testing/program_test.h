// The fixture of in-process tests that drive the program's screens: a
// TestDisplay as the program-wide display, a FakeClock standing at a fixed
// date and time as the program's clock, and the timer event as at program
// start, with an empty command line. Everything is put back after each
// test.
#ifndef ROUTEPIK_TESTING_PROGRAM_TEST_H_
#define ROUTEPIK_TESTING_PROGRAM_TEST_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/command_text.h"
#include "console/screen.h"
#include "console/text_file.h"
#include "console/timer_event.h"
#include "host/disk/drive_map.h"
#include "testing/test_display.h"

namespace routepik {

class ProgramTest : public ::testing::Test {
 protected:
  // The fake clock's start: Wednesday, 9 March 1994, 10:30:00.00.
  static constexpr LocalTime kStartTime{1994, 3, 9, 10, 30, 0, 0};

  ProgramTest() : clock_(kStartTime) {}

  void SetUp() override {
    display_.AttachClock(&clock_);
    InstallClock(&clock_);
    InstallDisplay(&display_);
    ResetTimerEvent();
    SetCommandLine({});
    SetUpDrive();
  }

  void TearDown() override {
    TearDownDrive();
    ResetTimerEvent();
    InstallDisplay(nullptr);
    InstallClock(nullptr);
  }

  // The disk side of the fixture (a temporary drive and its current
  // directory) is set up here, after the console, and taken down first.
  //
  // The drive: a fresh temporary directory mapped as drive C (in the map and
  // in ROUTEPIK_DRIVES, for programs the test starts), and made the host's
  // current directory, so that C:\ and relative names land in it. Files a
  // test leaves open are discarded, the host file system, the current
  // directory and the variable are put back and the directory is removed.
  virtual void SetUpDrive() {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "routepik-drive-XXXXXX");
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << "cannot create a drive";
    drive_root_ = fs::canonical(tmpl).string();
    saved_cwd_ = fs::current_path().string();
    const char* drives = std::getenv("ROUTEPIK_DRIVES");
    had_drives_ = drives != nullptr;
    if (had_drives_) saved_drives_ = drives;
    ::setenv("ROUTEPIK_DRIVES", ("C=" + drive_root_).c_str(), 1);
    LoadDriveMap();
    fs::current_path(drive_root_);
  }
  virtual void TearDownDrive() {
    DiscardAllFiles();
    InstallFileSystem(nullptr);
    if (drive_root_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(saved_cwd_, ignored);
    if (had_drives_) {
      ::setenv("ROUTEPIK_DRIVES", saved_drives_.c_str(), 1);
    } else {
      ::unsetenv("ROUTEPIK_DRIVES");
    }
    LoadDriveMap();
    // Make what a test left read-only removable again.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(drive_root_, ignored)) {
      if (!entry.is_symlink()) {
        std::filesystem::permissions(
            entry.path(), std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(drive_root_, ignored);
    drive_root_.clear();
  }

  // The host directory of drive C.
  const std::string& drive_root() const { return drive_root_; }
  // The host path of a path below drive C ("DIR/A.TXT").
  std::string HostPath(std::string_view relative) const {
    return drive_root_ + "/" + std::string(relative);
  }
  // Writes a host file below drive C, creating its directories.
  void WriteHostFile(std::string_view relative, std::string_view bytes) {
    const std::filesystem::path path = HostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
  }
  // The bytes of a host file below drive C ("" when it cannot be read).
  std::string ReadHostFile(std::string_view relative) const {
    std::ifstream in(HostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool HostFileExists(std::string_view relative) const {
    std::error_code ignored;
    return std::filesystem::exists(
        std::filesystem::symlink_status(HostPath(relative), ignored));
  }
  void MakeHostDirectory(std::string_view relative) {
    std::filesystem::create_directories(HostPath(relative));
  }
  // Every name in a host directory below drive C, sorted ("" is the root).
  std::vector<std::string> HostNames(std::string_view relative = "") const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(HostPath(relative), ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TestDisplay& keys() { return display_; }
  TestDisplay& display() { return display_; }
  FakeClock& clock() { return clock_; }
  ScreenModel& screen() { return Screen(); }
  // Sets the wall clock; the monotonic clock (and so the timer) stays.
  void SetTime(const LocalTime& t) { clock_.SetTime(t); }

  // The 80 characters of a row, 1-based.
  static std::string Row(int row) { return Screen().RowText(row); }
  static uint8_t AttrAt(int row, int col) { return Screen().At(row, col).attr; }

  // Expects text in row from column col on, every cell of it in the colour
  // pair fg on bg.
  static void ExpectSpan(int row, int col, std::string_view text, int fg,
                         int bg) {
    SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << col);
    const std::string shown = Screen().RowText(row).substr(
        col - 1, std::min<size_t>(text.size(), 81 - col));
    EXPECT_EQ(shown, text);
    const uint8_t want = AttributeOf(fg, bg);
    for (size_t i = 0; i < text.size() && col + i <= 80; ++i) {
      const uint8_t got = Screen().At(row, col + static_cast<int>(i)).attr;
      if (got != want) {
        char detail[96];
        std::snprintf(detail, sizeof detail,
                      "column %zu has attribute 0x%02X, expected 0x%02X",
                      col + i, got, want);
        ADD_FAILURE() << detail;
        return;
      }
    }
  }
  // The same from column 1.
  static void ExpectRow(int row, std::string_view text, int fg, int bg) {
    ExpectSpan(row, 1, text, fg, bg);
  }

 private:
  FakeClock clock_;
  TestDisplay display_;
  // The drive's side.
  std::string drive_root_;
  std::string saved_cwd_;
  std::string saved_drives_;
  bool had_drives_ = false;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_PROGRAM_TEST_H_
