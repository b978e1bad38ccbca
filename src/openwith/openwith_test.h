// The fixture of the open-with workflow's tests: the program fixture with
// its temporary drive C, host-side file helpers, and runs that end the
// program caught as an outcome.
#ifndef ROUTEPIK_OPENWITH_OPENWITH_TEST_H_
#define ROUTEPIK_OPENWITH_OPENWITH_TEST_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "console/program_end.h"
#include "openwith/launch_script.h"
#include "openwith/open_request.h"
#include "testing/program_test.h"

namespace routepik {

// The bytes of a launch script whose fourth line is command.
inline std::string ExpectedLaunchScript(const std::string& command) {
  return "@ECHO OFF\r\n"
         "REM ----- This file is created by RoutePICK for XtreeGold  (tm) "
         "-----\r\n"
         "REM ----- " +
         std::string(kLaunchScriptNotice) + "\r\n" + command +
         "\r\n"
         "REM ----- End of Script\r\n";
}

class OpenWithTest : public ProgramTest {
 protected:
  enum class End { kReturned, kProgramEnded };

  void SetUp() override {
    ProgramTest::SetUp();
    root_ = drive_root();
    OpenPaths = {"C:\\MUSIC\\SONG.MOD", "C:\\XTG", "C:\\UTIL"};
    MakeDir("MUSIC");
    MakeDir("XTG");
    MakeDir("UTIL");
  }

  // Host paths below the drive's root, written "/" separated, in the
  // host's own spelling.
  std::string HostPath(const std::string& relative) const {
    return HostPathUnder(root_, relative);
  }
  void MakeDir(const std::string& relative) const {
    std::error_code ignored;
    std::filesystem::create_directory(HostPath(relative), ignored);
    DriveChangedBehindTheHost();
  }
  void WriteHost(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(HostPath(relative), std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    DriveChangedBehindTheHost();
  }
  std::optional<std::string> ReadHost(const std::string& relative) const {
    std::ifstream in(HostPath(relative), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }
  // Removes a host file below the drive's root, when there is one.
  void RemoveHost(const std::string& relative) const {
    std::error_code ignored;
    std::filesystem::remove(HostPath(relative), ignored);
  }
  bool Exists(const std::string& relative) const {
    std::error_code ignored;
    return std::filesystem::exists(HostPath(relative), ignored);
  }

  // Runs body; an end of the program (EndProgram or an end through the
  // error exit) is caught and reported, with its exit code in exit_code_.
  End Run(const std::function<void()>& body) {
    try {
      body();
    } catch (const ProgramEnd& end) {
      exit_code_ = end.exit_code;
      return End::kProgramEnded;
    }
    return End::kReturned;
  }

  static std::string LaunchScript(const std::string& command) {
    return ExpectedLaunchScript(command);
  }

  std::string root_;
  int exit_code_ = -1;
};

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_OPENWITH_TEST_H_
