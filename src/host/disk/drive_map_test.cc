#include "host/drive_map.h"

#include <unistd.h>

#include <filesystem>

#include "host/host_path.h"
#include "testing/program_test.h"

namespace routepik {
namespace {

using DriveMapTest = ProgramTest;

// Writes the map back in the form SetDriveMap takes, so one comparison covers letters, roots and
// their order.
std::string MapText() {
  std::string text;
  for (const DriveMapping& d : Drives()) {
    if (!text.empty()) text += ';';
    text += std::string(1, d.letter) + "=" + d.root;
  }
  return text;
}

// The text of the machine's own drives, as an empty map has them.
std::string MachineMapText() {
  std::string text;
  for (const DriveMapping& d : MachineDrives()) {
    if (!text.empty()) text += ';';
    text += std::string(1, d.letter) + "=" + d.root;
  }
  return text;
}

TEST_F(DriveMapTest, ParsesTheVariablesForm) {
  struct Case {
    std::string_view map_text;
    std::string map;
  };
#ifdef _WIN32
  const Case kCases[] = {
      {"", MachineMapText()},
      {"C=C:\\;D=D:\\data", "C=C:\\;D=D:\\data"},
      {"D=D:\\data;C=C:\\", "C=C:\\;D=D:\\data"},
      {"d=D:/data//x/", "D=D:\\data\\x"},
      {"C=C:\\a;C=C:\\b", "C=C:\\b"},
      {"C=relative;X;=C:\\x;1=C:\\x;E=E:\\e;", "E=E:\\e"},
      {"junk", MachineMapText()},
      {"C=C:\\a; D=D:\\b;\tE=\\\\srv\\e", "C=C:\\a;D=D:\\b;E=\\\\srv\\e"},
  };
#else
  const Case kCases[] = {
      {"", "C=/"},
      {"C=/;D=/mnt/data", "C=/;D=/mnt/data"},
      {"D=/mnt/data;C=/", "C=/;D=/mnt/data"},
      {"d=/mnt//data/", "D=/mnt/data"},
      {"C=/a;C=/b", "C=/b"},
      {"C=relative;X;=/x;1=/x;E=/e;", "E=/e"},
      {"junk", "C=/"},
      {"C=/a; D=/b;\tE=/e", "C=/a;D=/b;E=/e"},
  };
#endif
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.map_text);
    SetDriveMap(std::string(c.map_text));
    EXPECT_EQ(MapText(), c.map);
  }
  const std::string data = IsHostPathSeparator('\\') ? "D:\\data" : "/mnt/data";
  SetDriveMap("C=" + std::string(IsHostPathSeparator('\\') ? "C:\\" : "/") +
              ";D=" + data);
  EXPECT_EQ(DriveRoot('D').value_or("none"), data);
  EXPECT_EQ(DriveRoot('d').value_or("none"), data);
  EXPECT_FALSE(DriveRoot('E').has_value());
}

// POSIX: C is the root of the one tree; Windows: each of the machine's
// own letters is its own drive.
TEST_F(DriveMapTest, UnsetVariableMapsTheMachinesDrives) {
#ifdef _WIN32
  const std::vector<DriveMapping> drives = MachineDrives();
  ASSERT_FALSE(drives.empty());
  for (const DriveMapping& d : drives) {
    EXPECT_EQ(d.root, std::string(1, d.letter) + ":\\");
  }
#else
  EXPECT_EQ(MachineMapText(), "C=/");
#endif
  host().SetEnv("ROUTEPIK_DRIVES", std::nullopt);
  LoadDriveMap();
  EXPECT_EQ(MapText(), MachineMapText());
  host().SetEnv("ROUTEPIK_DRIVES", "");
  LoadDriveMap();
  EXPECT_EQ(MapText(), MachineMapText());
}

TEST_F(DriveMapTest, CurrentDriveHoldsTheHostDirectoryLongestRootWins) {
  MakeHostDirectory("sub/Mixed Case");
  MakeHostDirectory("outside");
  // D's root lies inside C's, so "sub/Mixed Case" matches both; the longer root makes it one part
  // on D, not two on C.
  SetDriveMap("C=" + drive_root() + ";D=" + HostPath("sub"));
  struct Case {
    std::string dir;
    char drive;
    std::vector<std::string> parts;
  };
  const Case kCases[] = {
      {drive_root(), 'C', {}},
      {HostPath("outside"), 'C', {"OUTSIDE"}},
      {HostPath("sub"), 'D', {}},
      // A blank is no part of a DOS name: the short name.
      {HostPath("sub/Mixed Case"), 'D', {"M~4NSYVO"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dir);
    ASSERT_EQ(::chdir(c.dir.c_str()), 0);
    EXPECT_EQ(CurrentDrive(), c.drive);
    EXPECT_EQ(CurrentDirectoryParts(c.drive), c.parts);
  }
  SetDriveMap("C=" + HostPath("sub"));
  ASSERT_EQ(::chdir(HostPath("outside").c_str()), 0);
  EXPECT_EQ(CurrentDrive(), 0);
}

TEST_F(DriveMapTest, RootThroughASymbolicLinkStillHoldsTheDirectory) {
  MakeHostDirectory("real/in");
  std::filesystem::create_directory_symlink(HostPath("real"), HostPath("link"));
  SetDriveMap("E=" + HostPath("link"));
  // The kernel reports this directory as real/in, which does not begin with the root's text, so
  // the match needs the root's links resolved.
  ASSERT_EQ(::chdir(HostPath("link/in").c_str()), 0);
  EXPECT_EQ(CurrentDrive(), 'E');
  EXPECT_EQ(CurrentDirectoryParts('E'), std::vector<std::string>{"IN"});
}

TEST_F(DriveMapTest, DirectoriesMadeCurrent) {
  MakeHostDirectory("Work");
  MakeHostDirectory("d");
  SetDriveMap("C=" + drive_root() + ";D=" + HostPath("d"));
  // Other drives start at their root and keep what CD made current.
  EXPECT_TRUE(CurrentDirectoryParts('D').empty());
  // Neither name exists on the host; the parts are kept as given.
  SetDriveDirectory('D', {"GAMES", "OLD"});
  EXPECT_EQ(CurrentDirectoryParts('D'),
            (std::vector<std::string>{"GAMES", "OLD"}));
  // The current drive's directory is the host's.
  ASSERT_EQ(::chdir(HostPath("Work").c_str()), 0);
  EXPECT_EQ(CurrentDirectoryParts('C'), std::vector<std::string>{"WORK"});
  // Loading a map again starts every drive at its root.
  SetDriveMap("C=" + drive_root() + ";D=" + HostPath("d"));
  EXPECT_TRUE(CurrentDirectoryParts('D').empty());
}

}  // namespace
}  // namespace routepik
