#include "assoc/init_undo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "assoc/fm_recipe.h"
#include "assoc/init_command_test.h"
#include "assoc/init_manifest.h"
#include "base/console_text.h"
#include "host/host_path.h"
#include "testing/faulty_file_system.h"

namespace routepik {
namespace {

// A routepik that teaches a kind while init seeds it: the kind's file
// appears as init takes the kind's lock.
class TeachingMeanwhile : public FaultyFileSystem {
 public:
  TeachingMeanwhile(std::string lock, std::string dat, std::string bytes)
      : FaultyFileSystem(RealFileSystem()),
        lock_(std::move(lock)),
        dat_(std::move(dat)),
        bytes_(std::move(bytes)) {}
  int Open(const std::string& path, OpenMode mode,
           FilePermissions permissions = 0666) override {
    if (!taught_ && mode == OpenMode::kLockFile && path.ends_with(lock_)) {
      taught_ = true;
      std::ofstream(JoinHostPath(HostDirectoryOf(path), dat_), std::ios::binary)
          << bytes_;
    }
    return FaultyFileSystem::Open(path, mode, permissions);
  }

 private:
  std::string lock_, dat_, bytes_;
  bool taught_ = false;
};

// What undo removes and what it keeps, and how its report names each:
// one home, with every case in it, through one init and one undo.
TEST_F(InitCommandTest, UndoTakesOutWhatInitMadeAndKeepsTheRest) {
  WriteHost("xdg/mime/globs2",
            "50:text/x-rp-plain:*.rpt\n"
            "50:text/x-rp-plain:*.q\n"
            "50:text/x-rp-plain:*.tau\n"
            "50:text/x-rp-plain:*.rst\n");
  const std::string data = kData;
  const std::string seeded = "rpdesk\x12\r\nrpview\x12\r\nrpview\x11-N\r\n";
  auto chmod_read_only = [&](const std::string& relative) {
    std::filesystem::permissions(HostPath("home/" + relative),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
  };
  // %s stands for the path's quoted name; "  " begins a line of the list
  // of what was kept.
  constexpr char kNotInit[] =
      "  %s: not made by init (a taught kind, or yours)";
  struct Row {
    const char* what;
    std::string path;  // below the home
    std::function<void()> before;
    std::function<void(std::optional<std::string>* left)> after;
    std::optional<std::string> left;  // nullopt: removed
    const char* says;  // a line of the report; nullptr: no line kept names it
  } rows[] = {
      {"init made it, unchanged",
       data + "install/Q.DAT",
       {},
       {},
       std::nullopt,
       nullptr},
      {"init made it, its hook script",
       data + "install/EXT.BAT",
       {},
       {},
       std::nullopt,
       nullptr},
      {"init made it, you changed it",
       data + "install/RPT.DAT",
       {},
       [&](auto*) { WriteHome(data + "install/RPT.DAT", "mine\x12\r\n"); },
       "mine\x12\r\n",
       "  %s: changed by you since init made it"},
      {"init made it, reset rewrote it",
       data + "install/RST.DAT",
       {},
       [&](auto*) {
         WriteHome(data + "install/RST.DAT", seeded);
         NoteChangedByUser(HostPath("home/" + data + "install/RST.DAT"));
       },
       seeded,
       "  %s: changed by you since init made it"},
      {"taught while init seeded",
       data + "install/TAU.DAT",
       {},
       {},
       "taught\x12\r\n",
       kNotInit},
      {"the settings, yours before init",
       ".config/routepik/config",
       [&] {
         WriteHome(".config/routepik/config",
                   "# mine\nROUTEPIK_FALLBACK=less\nROUTEPIK_FMDIR=C:\\OLD\n");
       },
       {},
       "# mine\nROUTEPIK_FALLBACK=less\nROUTEPIK_FMDIR=C:\\OLD\n",
       "Put the earlier settings back into %s"},
      {"a file manager's file, yours before init, changed since",
       ".config/lf/lfrc", [&] { WriteHome(".config/lf/lfrc", "set hidden\n"); },
       [&](auto*) {
         WriteHome(".config/lf/lfrc", Home(".config/lf/lfrc") + "set icons\n");
       },
       "set hidden\nset icons\n", "Took the recipe out of %s"},
      {"the backup of a file that changed since",
       ".config/lf/lfrc.routepik-backup",
       {},
       {},
       "set hidden\n",
       "  %s: init's backup of a file that has changed since"},
      {"a file manager's file, yours before init, as it was",
       ".config/ranger/rifle.conf",
       [&] { WriteHome(".config/ranger/rifle.conf", "# mine\n"); },
       {},
       "# mine\n",
       "Took the recipe out of %s"},
      {"the backup of a file that is as it was",
       ".config/ranger/rifle.conf.routepik-backup",
       {},
       {},
       std::nullopt,
       nullptr},
      {"a file manager's file with the recipe twice", ".config/mc/mc.ext.ini",
       [&] { WriteHome(".config/mc/mc.ext.ini", "[Default]\nOpen=x\n"); },
       [&](std::optional<std::string>* left) {
         const std::string text = Home(".config/mc/mc.ext.ini");
         const size_t at = text.find(kRecipeBegin);
         *left = text + text.substr(at, text.find("[Default]") - at);
         WriteHome(".config/mc/mc.ext.ini", **left);
       },
       std::nullopt,
       "  %s: routepik's marker lines stand in it unbalanced or more than "
       "once: take its recipe out by hand"},
      {"a read-only NEXT.BAT",
       data + "fm/NEXT.BAT",
       {},
       [&](auto*) {
         WriteHome(data + "fm/NEXT.BAT", "@ECHO OFF\r\n");
         chmod_read_only(data + "fm/NEXT.BAT");
       },
       "@ECHO OFF\r\n <mode 444>",
       kNotInit},
      {"a dot file init did not make",
       data + "install/.notes",
       {},
       [&](auto*) { WriteHome(data + "install/.notes", "mine"); },
       "mine",
       kNotInit},
      {"a file of yours in init's directory",
       data + "fm/MINE.TXT",
       {},
       [&](auto*) { WriteHome(data + "fm/MINE.TXT", "mine"); },
       "mine",
       kNotInit},
      {"init's directory, which holds it",
       data + "fm",
       {},
       {},
       "<dir>",
       nullptr},
      {"init's data directory, which holds that",
       ".local/share/routepik",
       {},
       {},
       "<dir>",
       nullptr},
      {"a lock of a kind",
       data + "install/.RPT.DAT.lock",
       {},
       {},
       std::nullopt,
       nullptr},
      {"another program's file in a directory init made",
       ".local/share/vifm/vifminfo",
       {},
       [&](auto*) { WriteHome(".local/share/vifm/vifminfo", "x"); },
       "x",
       nullptr},
  };
  for (Row& row : rows) {
    if (row.before) row.before();
  }
  TeachingMeanwhile teaching(".TAU.DAT.lock", "TAU.DAT", "taught\x12\r\n");
  host().UseFileSystem(&teaching);
  ASSERT_EQ(Run({"init", "--fm", "lf", "--fm", "ranger", "--fm", "mc"}, false),
            0)
      << err_.str();
  host().UseFileSystem(nullptr);
  for (Row& row : rows) {
    if (row.after) row.after(&row.left);
  }
  ASSERT_EQ(Run({"init", "--undo"}, false), 0) << err_.str();
  const std::string report = out_.str();
  std::vector<std::string> report_lines;
  {
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
      report_lines.push_back(line);
  }
  const auto home = HomeFiles();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto found = home.find(row.path);
    if (row.left) {
      EXPECT_TRUE(found != home.end() && found->second == *row.left)
          << row.path << ": "
          << (found == home.end() ? "<gone>" : found->second);
    } else {
      EXPECT_TRUE(found == home.end()) << row.path << " is still there";
    }
    const std::string name = QuotedName(HostPath("home/" + row.path));
    int kept = 0, said = 0;
    for (const std::string& line : report_lines) {
      if (line.starts_with("  " + name + ":")) ++kept;
      if (row.says != nullptr) {
        std::string expected = row.says;
        expected.replace(expected.find("%s"), 2, name);
        if (line == expected) ++said;
      }
    }
    if (row.says == nullptr) {
      EXPECT_EQ(kept, 0) << report;
    } else {
      EXPECT_EQ(said, 1) << report;
      EXPECT_LE(kept, 1) << report;
    }
  }
  EXPECT_EQ(report.find("vifm"), std::string::npos) << report;
  const std::vector<std::string> kept = KeptLines(report);
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), kept.size())
      << report;
}

// Other programs that come to keep their files in the directories init
// made (~/.config, ~/.local/share) are none of undo's business: it keeps
// those directories and names none of their files.
TEST_F(InitCommandTest, UndoNamesOnlyRoutepiksOwnFiles) {
  ASSERT_EQ(Run({"init", "--fm", "mc"}, false), 0) << err_.str();
  const std::string others[] = {".config/pulse/cookie", ".config/nnn/plugins",
                                ".config/mc/ini", ".local/share/vifm/vifminfo"};
  for (const std::string& file : others) WriteHome(file, "theirs");
  ASSERT_EQ(Run({"init", "--undo"}, false), 0) << err_.str();
  for (const std::string& file : others) {
    EXPECT_EQ(Home(file), "theirs") << file;
    const std::string dir = HostPath("home/" + file.substr(0, file.rfind('/')));
    EXPECT_EQ(out_.str().find(HostPath("home/" + file)), std::string::npos)
        << out_.str();
    EXPECT_EQ(out_.str().find(QuotedName(dir) + ":"), std::string::npos)
        << out_.str();
  }
  EXPECT_NE(out_.str().find("Everything init made is gone."), std::string::npos)
      << out_.str();
}

}  // namespace
}  // namespace routepik
