/*
 * Checks both directions of the drive map: a text of letter and root pairs becomes the roots that
 * drives stand for, and the process's working directory becomes a drive and its DOS directory
 * parts. Tests load a map first, call chdir where the host directory matters, then read the result
 * back. The map, the working directory and the directory kept for each other drive outlast a
 * single call, so the order of steps within a test matters.
 */
#include "host/drive_map.h"

#include <unistd.h>

#include <filesystem>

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

TEST_F(DriveMapTest, ParsesTheVariablesForm) {
  struct Case {
    std::string_view map_text;
    std::string_view map;
  };
  // A bad entry is dropped alone, and the last entry for a letter wins. C=/ comes back only when
  // no entry is usable: the list ending in E=/e yields E and no C.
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
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.map_text);
    SetDriveMap(std::string(c.map_text));
    EXPECT_EQ(MapText(), c.map);
  }
  SetDriveMap("C=/;D=/mnt/data");
  EXPECT_EQ(DriveRoot('D').value_or("none"), "/mnt/data");
  EXPECT_EQ(DriveRoot('d').value_or("none"), "/mnt/data");
  EXPECT_FALSE(DriveRoot('E').has_value());
}

TEST_F(DriveMapTest, UnsetVariableMapsCToTheHostRoot) {
  host().SetEnv("ROUTEPIK_DRIVES", std::nullopt);
  LoadDriveMap();
  EXPECT_EQ(MapText(), "C=/");
  host().SetEnv("ROUTEPIK_DRIVES", "");
  LoadDriveMap();
  EXPECT_EQ(MapText(), "C=/");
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
