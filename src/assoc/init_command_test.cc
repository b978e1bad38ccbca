#include "assoc/init_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "assoc/assoc_command_test.h"
#include "assoc/fm_recipe.h"
#include "base/text_lines.h"
#include "testing/counting_file_system.h"
#include "testing/fake_desktop_programs.h"
#include "testing/faulty_file_system.h"

namespace routepik {
namespace {

// init in process: HOME on the test's drive, the machine's MIME data, its
// mailcap and its desktop entries given by the test.
class InitCommandTest : public AssocCommandTest {
 protected:
  void SetUp() override {
    AssocCommandTest::SetUp();
    for (const char* dir : {"home", "xdg", "xdg/mime", "bin"}) MakeDir(dir);
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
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
  // Every entry below home, with each file's bytes.
  std::map<std::string, std::string> HomeFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(HostPath("home"))) {
      const std::string relative =
          entry.path().string().substr(HostPath("home/").size());
      files[relative] = entry.is_regular_file()
                            ? ReadHost("home/" + relative).value_or("")
                            : "<dir>";
    }
    return files;
  }

  FakeDesktopPrograms desktop_;
};

constexpr char kData[] = ".local/share/routepik/";

TEST_F(InitCommandTest, InstallsSeedsAndWiresOnceAndWritesNothingDryRun) {
  ASSERT_EQ(Run({"init", "--dry-run", "--fm", "lf"}, false), 0) << err_.str();
  EXPECT_TRUE(HomeFiles().empty());
  EXPECT_NE(out_.str().find("left out: rpview %s | cat (mailcap): it needs a "
                            "shell (|)"),
            std::string::npos)
      << out_.str();

  ASSERT_EQ(Run({"init", "--fm", "lf"}, false), 0) << err_.str();
  const std::string data = std::string(kData);
  // The hook script of the installer for R:\FM and R:\INSTALL.
  const std::string hook =
      "@ECHO OFF\r\n"
      "R:\\INSTALL\\routepik.exe %1 R:\\FM R:\\INSTALL\r\n"
      "call R:\\FM\\next.bat\r\n";
  EXPECT_EQ(Home(data + "install/EXT.BAT"), hook);
  EXPECT_TRUE(HomeHas(data + "install/ROUTEPIK.EXE"));
  EXPECT_EQ(Home(".config/routepik/config"),
            "ROUTEPIK_DRIVES=C=" + drive_root() +
                ";R=" + HostPath("home/.local/share/routepik") +
                "\nROUTEPIK_FMDIR=R:\\FM\n");
  // The default first, then the terminal programs; .longrpt shares RPT.
  EXPECT_EQ(Home(data + "install/RPT.DAT"),
            "rpdesk\x12\r\nrpview\x12\r\nrpview\x11-N\r\n");
  EXPECT_EQ(Home(data + "install/Q.DAT"), Home(data + "install/RPT.DAT"));
  EXPECT_FALSE(HomeHas(data + "install/RPN.DAT"));
  // NEXT.BAT is the launch script's name, EXE.BAT one the installer warns
  // of: neither is a hook copy.
  EXPECT_FALSE(HomeHas(data + "fm/NEXT.BAT"));
  EXPECT_FALSE(HomeHas(data + "fm/EXE.BAT"));
  for (const char* bat : {"RPT.BAT", "LONGRPT.BAT", "Q.BAT"}) {
    EXPECT_EQ(Home(data + "fm/" + bat), hook) << bat;
  }
  EXPECT_NE(Home(".config/lf/lfrc").find("fm-open -- \"$f\""),
            std::string::npos);

  const auto once = HomeFiles();
  ASSERT_EQ(Run({"init", "--fm", "lf"}, false), 0) << err_.str();
  EXPECT_NE(out_.str().find("Nothing to change"), std::string::npos)
      << out_.str();
  EXPECT_EQ(HomeFiles(), once);

  // A second shell, with nothing exported: the settings file is found.
  host().SetEnv("ROUTEPIK_DRIVES", std::nullopt);
  ASSERT_EQ(Run({"list", "--long"}, false), 0) << err_.str();
  EXPECT_NE(out_.str().find("RPT  R:\\INSTALL\\RPT.DAT"), std::string::npos)
      << out_.str();
  // One line a kind: its extensions from the MIME data, its programs.
  ASSERT_EQ(Run({"list"}, false), 0) << err_.str();
  // The programs' column starts where the longest kind's extensions end.
  EXPECT_TRUE(std::regex_search(
      out_.str(), std::regex("\nRPT  \\.rpt \\.longrpt +rpdesk, ")))
      << out_.str();

  ASSERT_EQ(Run({"init", "--undo"}, false), 0) << err_.str();
  EXPECT_TRUE(HomeFiles().empty()) << out_.str();
}

// A host without the MIME database and desktop entries (Windows) seeds
// nothing, says so, and asks nothing of them; the machine's mailcap alone
// names no kind. A host that has them but finds nothing says that instead.
TEST_F(InitCommandTest, AHostWithoutTheDesktopDatabaseSeedsNothingAndSaysSo) {
  const std::string kNone =
      "No kinds seeded: the programs of a file type come from the XDG MIME "
      "database and desktop entries, which this system does not have";
  desktop_.has_database = false;
  ASSERT_EQ(Run({"init", "--dry-run", "--dir", HostPath("rp/install"),
                 "--fmdir", HostPath("rp/fm")},
                false),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find(kNone), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("Kinds seeded"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("RPT"), std::string::npos) << out_.str();
  EXPECT_TRUE(desktop_.asked.empty());

  desktop_.has_database = true;
  desktop_.programs.clear();
  WriteHost("mailcap", "");
  ASSERT_EQ(Run({"init", "--dry-run", "--dir", HostPath("rp/install"),
                 "--fmdir", HostPath("rp/fm")},
                false),
            0)
      << err_.str();
  EXPECT_EQ(out_.str().find(kNone), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("Kinds seeded from this machine's mailcap and "
                            "desktop entries (0):"),
            std::string::npos)
      << out_.str();
  EXPECT_FALSE(desktop_.asked.empty());
}

TEST_F(InitCommandTest, KeepsWhatIsTheUsersAndUndoesTheRest) {
  const std::string data = std::string(kData);
  MakeDir("home/.local");
  MakeDir("home/.local/share");
  MakeDir("home/.local/share/routepik");
  MakeDir("home/.local/share/routepik/install");
  MakeDir("home/.local/share/routepik/fm");
  MakeDir("home/.config");
  MakeDir("home/.config/lf");
  WriteHost("home/" + data + "install/RPT.DAT", "mine\x12\r\n");
  WriteHost("home/" + data + "fm/Q.BAT", "@ECHO OFF\r\n");
  // The user's lfrc is a link into a repository of dotfiles: it stays one.
  MakeDir("dotfiles");
  WriteHost("dotfiles/lfrc", "set hidden\n");
  std::filesystem::create_symlink(HostPath("dotfiles/lfrc"),
                                  HostPath("home/.config/lf/lfrc"));
  ASSERT_EQ(Run({"init", "--fm", "lf"}, false), 0) << err_.str();
  EXPECT_TRUE(std::filesystem::is_symlink(HostPath("home/.config/lf/lfrc")));
  EXPECT_NE(ReadHost("dotfiles/lfrc").value_or("").find("fm-open"),
            std::string::npos);
  EXPECT_EQ(Home(data + "install/RPT.DAT"), "mine\x12\r\n");
  EXPECT_EQ(Home(data + "fm/Q.BAT"), "@ECHO OFF\r\n");
  EXPECT_EQ(Home(".config/lf/lfrc.routepik-backup"), "set hidden\n");
  // Q.DAT is init's; Q.BAT is the user's own.
  EXPECT_TRUE(HomeHas(data + "install/Q.DAT"));

  // add wires the extension it is given; check says what is wired on one
  // side only; remove unwires what add wired.
  ASSERT_EQ(Run({"add", ".zzz", "rpview"}, false), 0) << err_.str();
  EXPECT_EQ(Home(data + "fm/ZZZ.BAT"), Home(data + "install/EXT.BAT"));
  WriteHost("home/" + data + "install/ZZY.DAT", "rpview\x12\r\n");
  RemoveHost("home/" + data + "install/Q.DAT");
  WriteHost("home/" + data + "fm/QQ.BAT", Home(data + "install/EXT.BAT"));
  ASSERT_EQ(Run({"check"}, false), 0) << err_.str();
  EXPECT_NE(out_.str().find("QQ.BAT: QQ: taught at the next open"),
            std::string::npos)
      << out_.str();
  // fm-open routes every extension: a kind without a hook copy is no
  // matter for check.
  EXPECT_EQ(out_.str().find("not routed"), std::string::npos) << out_.str();
  ASSERT_EQ(Run({"remove", "ZZZ", "A"}, false), 0) << err_.str();
  EXPECT_FALSE(HomeHas(data + "fm/ZZZ.BAT"));

  ASSERT_EQ(Run({"init", "--undo"}, false), 0) << err_.str();
  EXPECT_EQ(ReadHost("dotfiles/lfrc"), "set hidden\n");
  EXPECT_TRUE(std::filesystem::is_symlink(HostPath("home/.config/lf/lfrc")));
  EXPECT_FALSE(HomeHas(".config/lf/lfrc.routepik-backup"));
  EXPECT_FALSE(HomeHas(".config/routepik"));
  EXPECT_FALSE(HomeHas(data + "manifest"));
  EXPECT_FALSE(HomeHas(data + "install/EXT.BAT"));
  EXPECT_FALSE(HomeHas(data + "fm/RPT.BAT"));
  EXPECT_EQ(Home(data + "install/RPT.DAT"), "mine\x12\r\n");
  EXPECT_EQ(Home(data + "fm/Q.BAT"), "@ECHO OFF\r\n");
  for (const char* kept :
       {"install/RPT.DAT", "fm/Q.BAT", "install/ZZY.DAT", "fm/QQ.BAT"}) {
    EXPECT_NE(out_.str().find(std::string(kData) + kept), std::string::npos)
        << kept << ": " << out_.str();
  }
}

// .ext's hook copy is named as the hook script is, and is one like any
// other: mc's list of routed extensions keeps it when add and remove
// rewrite the list, and init then finds everything in place.
TEST_F(InitCommandTest, TheHookCopyOfExtStaysInTheListOfRoutedExtensions) {
  auto listed = [this] {
    return RecipeExtensions(Home(".config/mc/mc.ext.ini"))
        .value_or(std::vector<std::string>{});
  };
  auto has = [](const std::vector<std::string>& exts, const char* ext) {
    return std::find(exts.begin(), exts.end(), ext) != exts.end();
  };
  ASSERT_EQ(Run({"init", "--fm", "mc"}, false), 0) << err_.str();
  EXPECT_TRUE(has(listed(), "ext"));
  ASSERT_EQ(Run({"add", ".zzz", "rpview"}, false), 0) << err_.str();
  EXPECT_TRUE(has(listed(), "zzz"));
  EXPECT_TRUE(has(listed(), "ext"));
  ASSERT_EQ(Run({"remove", "ZZZ", "A"}, false), 0) << err_.str();
  EXPECT_FALSE(has(listed(), "zzz"));
  EXPECT_TRUE(has(listed(), "ext"));
  const auto once = HomeFiles();
  ASSERT_EQ(Run({"init", "--fm", "mc"}, false), 0) << err_.str();
  EXPECT_NE(out_.str().find("Nothing to change"), std::string::npos)
      << out_.str();
  EXPECT_EQ(HomeFiles(), once);
}

// A machine without /etc/mime.types: the MIME data is the test's own.
class WithoutMimeTypes : public FaultyFileSystem {
 public:
  WithoutMimeTypes() : FaultyFileSystem(RealFileSystem()) {}
  int Stat(const std::string& path, HostStat* st) override {
    if (path != "/etc/mime.types") return FaultyFileSystem::Stat(path, st);
    *st = HostStat{};
    return 0;
  }
};

// A machine of its own: a shell script is text/plain's subclass, JSON one
// through JavaScript, and XHTML shares TML.DAT with HTML.
TEST_F(InitCommandTest, SeedsATypeWithItsParentsProgramsAndKeepsSharedKinds) {
  WriteHost("xdg/mime/globs2",
            "50:application/x-shellscript:*.sh\n"
            "50:text/html:*.html\n"
            "50:application/json:*.json\n"
            "50:application/geo+json:*.geojson\n"
            "40:application/xhtml+xml:*.xhtml\n");
  WriteHost("xdg/mime/subclasses",
            "application/x-shellscript text/plain\n"
            "application/json application/javascript\n"
            "application/javascript text/plain\n"
            "application/geo+json application/json\n");
  WriteHost("xdg/mime/aliases",
            "application/x-sh application/x-shellscript\n"
            "application/x-javascript application/javascript\n");
  WriteHost("mailcap",
            "text/plain; less %s\n"
            "text/plain; more %s\n"
            "text/html; lynx %s\n"
            "application/xhtml+xml; w3m %s\n");
  for (const char* program : {"less", "more", "lynx", "w3m"}) {
    WriteHost(std::string("bin/") + program, "#!/bin/sh\n");
    std::filesystem::permissions(HostPath(std::string("bin/") + program),
                                 std::filesystem::perms::owner_all);
  }
  host().SetEnv("PATH", HostPath("bin"));
  desktop_.programs.clear();
  static WithoutMimeTypes without_mime_types;
  host().UseFileSystem(&without_mime_types);

  ASSERT_EQ(Run({"init", "--dry-run", "--fm", "lf"}, false), 0) << err_.str();
  for (const char* shared :
       {"TML.DAT is shared, the commoner first: text/html (.html), "
        "application/xhtml+xml (.xhtml)\n",
        "SON.DAT is shared, the commoner first: application/json (.json), "
        "application/geo+json (.geojson)\n"}) {
    EXPECT_NE(out_.str().find(shared), std::string::npos) << out_.str();
  }
  EXPECT_EQ(out_.str().find("not seeded"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("Kinds seeded from this machine's mailcap and "
                            "desktop entries (3):"),
            std::string::npos)
      << out_.str();

  ASSERT_EQ(Run({"init", "--fm", "lf"}, false), 0) << err_.str();
  struct Case {
    const char* file;
    std::vector<std::string> programs;
  } cases[] = {
      {"x.sh", {"less", "more"}},
      {"x.html", {"lynx", "w3m"}},
      {"x.json", {"less", "more"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"show", c.file, "--tsv"}, false), 0)
        << c.file << ": " << err_.str();
    // KIND, letter, program, placement, options.
    std::vector<std::string> programs;
    ForEachLine(out_.str(), [&](std::string_view line) {
      const std::vector<std::string> fields = SplitNonEmpty(line, '\t');
      if (fields.size() >= 3) programs.push_back(fields[2]);
    });
    EXPECT_EQ(programs, c.programs) << c.file << ":\n" << out_.str();
  }
  host().UseFileSystem(nullptr);
}

// More kinds cost init no more listings and no more syncs: the install
// and file-manager directories are listed once each before the kinds, an
// existing kind is found by its exact name, and the kinds' files and hook
// copies are made durable together (the data, then the names), not file
// by file.
TEST_F(InitCommandTest, SeedingCostsNoMoreListingsOrSyncsForMoreKinds) {
  struct Counts {
    int install_listings;
    int fm_listings;
    int syncs;
  };
  const auto first_run = [this](int kinds) {
    std::filesystem::remove_all(HostPath("home"));
    MakeDir("home");
    std::string globs, mailcap;
    for (int i = 0; i < kinds; ++i) {
      const std::string type = "text/x-rp-many" + std::to_string(i);
      globs += "50:" + type + ":*.m" + std::string(1, char('a' + i / 26)) +
               std::string(1, char('a' + i % 26)) + "\n";
      mailcap += type + "; rpview %s\n";
    }
    WriteHost("xdg/mime/globs2", globs);
    WriteHost("mailcap", mailcap);
    desktop_.programs.clear();
    CountingFileSystem counting(RealFileSystem());
    host().UseFileSystem(&counting);
    EXPECT_EQ(Run({"init", "--fm", "lf"}, false), 0) << err_.str();
    host().UseFileSystem(nullptr);
    const std::string data = HostPath("home/.local/share/routepik");
    EXPECT_TRUE(std::filesystem::exists(data + "/install/MAA.DAT"));
    return Counts{counting.listings_of(data + "/install"),
                  counting.listings_of(data + "/fm"), counting.syncs()};
  };
  const Counts few = first_run(3);
  const Counts many = first_run(60);
  EXPECT_LE(many.install_listings, few.install_listings);
  EXPECT_LE(many.fm_listings, few.fm_listings);
  EXPECT_LE(many.syncs, few.syncs);
}

TEST_F(InitCommandTest, AFailureNamesItsStepAndWhatWasMadeCanBeUndone) {
  MakeDir("home/.config");
  WriteHost("home/.config/lf", "a file where lf's directory would be");
  EXPECT_EQ(Run({"init", "--fm", "lf"}, false), 1);
  EXPECT_NE(err_.str().find("putting the recipe of lf in place: "),
            std::string::npos)
      << err_.str();
  EXPECT_TRUE(HomeHas(std::string(kData) + "install/EXT.BAT"));
  ASSERT_EQ(Run({"init", "--undo"}, false), 0) << err_.str();
  const std::map<std::string, std::string> left = {
      {".config", "<dir>"},
      {".config/lf", "a file where lf's directory would be"}};
  EXPECT_EQ(HomeFiles(), left) << out_.str();
}

TEST_F(InitCommandTest, RefusesDirectoriesWithoutPlainDosNamesAndWrongWords) {
  MakeDir("with space");
  EXPECT_EQ(Run({"init", "--fmdir", HostPath("with space")}, false), 1);
  EXPECT_NE(err_.str().find("short names"), std::string::npos) << err_.str();
  EXPECT_EQ(Run({"init", "--fm", "vifm"}, false), 2);
  EXPECT_EQ(Run({"init", "--undo", "--fm", "lf"}, false), 2);
  EXPECT_EQ(Run({"list", "--dry-run"}, false), 2);
  EXPECT_TRUE(HomeFiles().empty());
}

}  // namespace
}  // namespace routepik
