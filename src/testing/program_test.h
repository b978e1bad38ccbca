// The fixture of in-process tests that drive the program's screens: the
// test host (test_host.h) for each test, with its TestDisplay, its FakeClock
// standing at a fixed date and time, a fresh timer event, an empty command
// line and a temporary drive C that is the current directory. Everything is
// put back after each test.
#ifndef ROUTEPIK_TESTING_PROGRAM_TEST_H_
#define ROUTEPIK_TESTING_PROGRAM_TEST_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/clock.h"
#include "console/command_text.h"
#include "console/screen.h"
#include "console/text_file.h"
#include "console/timer_event.h"
#include "host/dos_directory.h"
#include "host/drive_map.h"
#include "host/host_path.h"
#include "testing/fake_clock.h"
#include "testing/test_display.h"
#include "testing/test_host.h"

namespace routepik {

class ProgramTest : public ::testing::Test {
 protected:
  static constexpr LocalTime kStartTime = TestHost::kStartTime;

  void SetUp() override {
    host_.emplace();
    SetUpDrive();
  }
  void TearDown() override { host_.reset(); }
  // Where a fixture puts the files its tests start from on drive C, once
  // the host is up.
  virtual void SetUpDrive() {}

  TestHost& host() { return *host_; }

  // Runs routepik with these arguments on the test host, as its main
  // would; gives the exit code.
  int RunRoutepik(const std::vector<std::string>& arguments) {
    return RunProgram(arguments);
  }

  // The host directory of drive C.
  const std::string& drive_root() const { return host_->drive_root(); }
  // The host path of a path below drive C ("DIR/A.TXT").
  std::string HostPath(std::string_view relative) const {
    return HostPathUnder(drive_root(), relative);
  }
  // The host path of a "/" separated relative path below a directory, in
  // the host's own spelling.
  static std::string HostPathUnder(std::string_view root,
                                   std::string_view relative) {
    std::string path(root);
    if (path.empty() || !IsHostPathSeparator(path.back())) {
      path += HostPathSeparator();
    }
    for (const char c : relative) path += c == '/' ? HostPathSeparator() : c;
    return path;
  }
  // The file of the running test program.
  static std::string TestProgramFile() { return RunningProgramPath(); }
  // What a test changes on the drive behind the host's back is seen by
  // what runs next, as a program started after another one's change would
  // list afresh: the DOS views the test's process keeps are forgotten
  // (host/dos_directory.h). The helpers below that write call it.
  static void DriveChangedBehindTheHost() { ForgetDosViews(); }

  // Writes a host file below drive C, creating its directories.
  void WriteHostFile(std::string_view relative, std::string_view bytes) {
    const std::filesystem::path path = HostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    DriveChangedBehindTheHost();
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
    DriveChangedBehindTheHost();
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

  TestDisplay& keys() { return host_->display(); }
  TestDisplay& display() { return host_->display(); }
  FakeClock& clock() { return host_->clock(); }
  ScreenModel& screen() { return Screen(); }
  // Sets the wall clock; the monotonic clock (and so the timer) stays.
  void SetTime(const LocalTime& t) { host_->clock().SetTime(t); }

  // The 80 characters of a row, 1-based.
  static std::string Row(int row) { return Screen().RowText(row); }
  static uint8_t AttrAt(int row, int col) { return Screen().At(row, col).attr; }

  // Expects text in row from column col on, every cell of it in the colour
  // pair fg on bg.
  static void ExpectSpan(int row, int col, std::string_view text, int fg,
                         int bg) {
    SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << col);
    const auto first = static_cast<size_t>(col - 1);
    const std::string shown = Screen().RowText(row).substr(
        first, std::min<size_t>(text.size(), 80 - first));
    EXPECT_EQ(shown, text);
    const uint8_t want = AttributeOf(fg, bg);
    for (size_t i = 0; i < text.size() && first + i < 80; ++i) {
      const uint8_t got = Screen().At(row, col + static_cast<int>(i)).attr;
      if (got != want) {
        char detail[96];
        std::snprintf(detail, sizeof detail,
                      "column %zu has attribute 0x%02X, expected 0x%02X",
                      first + i + 1, got, want);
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
  std::optional<TestHost> host_;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_PROGRAM_TEST_H_
