// The fixture of init's tests: init in process, with HOME on the test's
// drive and the machine's MIME data, mailcap and desktop entries given by
// the test.
#ifndef ROUTEPIK_ASSOC_INIT_COMMAND_TEST_H_
#define ROUTEPIK_ASSOC_INIT_COMMAND_TEST_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assoc/assoc_command_test.h"
#include "testing/fake_desktop_programs.h"

namespace routepik {

class InitCommandTest : public AssocCommandTest {
 protected:
  void SetUp() override {
    AssocCommandTest::SetUp();
    for (const char* dir : {"home", "xdg", "xdg/mime", "bin"}) MakeDir(dir);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "LOCALAPPDATA", "APPDATA"}) {
      host().SetEnv(name, std::nullopt);
    }
    host().SetEnv("HOME", HostPath("home"));
    host().SetEnv("XDG_DATA_DIRS", HostPath("xdg"));
    host().SetEnv("MAILCAPS", HostPath("mailcap"));
    host().SetEnv("PATH", HostPath("bin") + ":/usr/bin:/bin");
    WriteHost("xdg/mime/globs2",
              "50:text/x-rp-plain:*.rpt\n"
              "50:text/x-rp-plain:*.longrpt\n"
              "50:text/x-rp-plain:*.q\n"
              "50:text/x-rp-plain:*.next\n"
              "50:text/x-rp-plain:*.exe\n"
              "50:text/x-rp-plain:*.ext\n"
              "50:text/x-rp-none:*.rpn\n");
    WriteHost("mailcap",
              "text/x-rp-plain; rpview %s; needsterminal\n"
              "text/x-rp-plain; rpview -N %s; needsterminal\n"
              "text/x-rp-plain; rpview %s | cat\n");
    for (const char* program : {"rpview", "rpdesk"}) {
      WriteHost(std::string("bin/") + program, "#!/bin/sh\n");
      std::filesystem::permissions(HostPath(std::string("bin/") + program),
                                   std::filesystem::perms::owner_all);
    }
    desktop_.programs["text/x-rp-plain"] = {{"rpdesk %U", false, true}};
  }

  std::string Home(const std::string& relative) {
    return ReadHost("home/" + relative).value_or("<none>");
  }
  bool HomeHas(const std::string& relative) {
    return std::filesystem::exists(HostPath("home/" + relative));
  }
  // Every entry below home: a file's bytes (a large one's size and time),
  // a directory, a link's target; a mode without the owner's read and
  // write bits is shown too.
  std::map<std::string, std::string> HomeFiles() {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(HostPath("home"))) {
      const std::string relative =
          entry.path().string().substr(HostPath("home/").size());
      const fs::file_status st = entry.symlink_status();
      std::string& shown = files[relative];
      const int mode = static_cast<int>(st.permissions()) & 0777;
      if (fs::is_symlink(st)) {
        shown = "<link to " + fs::read_symlink(entry.path()).string() + ">";
      } else if (fs::is_directory(st)) {
        shown = "<dir>";
      } else if (fs::file_size(entry.path()) > (1u << 20)) {
        shown =
            "<" + std::to_string(fs::file_size(entry.path())) +
            " bytes written at " +
            std::to_string(
                fs::last_write_time(entry.path()).time_since_epoch().count()) +
            ">";
      } else {
        shown = ReadHost("home/" + relative).value_or("<unreadable>");
      }
      if (!fs::is_symlink(st) && (mode & 0600) != 0600) {
        std::ostringstream octal;
        octal << std::oct << mode;
        shown += " <mode " + octal.str() + ">";
      }
    }
    return files;
  }
  // Empties the home.
  void ClearHome() {
    std::error_code ignored;
    std::filesystem::remove_all(HostPath("home"), ignored);
    MakeDir("home");
  }
  // Writes a file below the home, making the directories above it.
  void WriteHome(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(
        std::filesystem::path(HostPath("home/" + relative)).parent_path());
    WriteHost("home/" + relative, bytes);
  }
  // What init --undo says it kept: the lines after "Kept (N):".
  std::vector<std::string> KeptLines(const std::string& report) {
    std::vector<std::string> kept;
    const size_t at = report.find("\nKept (");
    if (at == std::string::npos && !report.starts_with("Kept (")) return kept;
    std::istringstream lines(
        report.substr(at == std::string::npos ? 0 : at + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      if (line.starts_with("  ")) kept.push_back(line.substr(2));
    }
    return kept;
  }

  FakeDesktopPrograms desktop_;
};

// init's data directory below the home.
inline constexpr char kData[] = ".local/share/routepik/";

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_INIT_COMMAND_TEST_H_
