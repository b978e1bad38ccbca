#include "install/installer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "console/dos_command.h"
#include "console/dos_name.h"
#include "console/failure.h"
#include "console/key_wait.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/text_file.h"
#include "host/disk/file_system.h"
#include "host/disk/host_error.h"
#include "host/terminal/signals.h"
#include "openwith/count_files.h"
#include "screens/box.h"
#include "screens/input_field.h"
#include "screens/title_screen.h"
#include "screens/two_key_prompt.h"

namespace routepik {
namespace {

constexpr char kFileManagerStartText[] = "C:\\XTGOLD";
constexpr char kFileManagerProgram[] = "\\xtg.exe";
constexpr char kProgramFileName[] = "ROUTEPIK.EXE";
constexpr char kHookScriptName[] = "\\EXT.BAT";
// The running program's own file: what gets installed, wherever the
// installer was started from.
constexpr char kRunningProgram[] = "/proc/self/exe";

struct PlacedText {
  int row;
  int column;
  const char* text;
};

constexpr PlacedText kSettingsLabels[] = {
    {11, 10, "XtreeGold(tm) drive & path: "},
    {12, 10, "    RoutePICK drive & path:                                 "},
};

constexpr const char* kClosingText[] = {
    "A batch file called EXT.BAT has been created in the new RoutePICK "
    "directory.",
    "Make a backup of your batch files in the XtreeGold directory. Then, you "
    "will",
    "have to copy EXT.BAT to all your custom batch files in the XtreeGold ",
    "directory. (not on EXE.BAT, COM.BAT and BAT.BAT: this may bug "
    "XtreeGold.)",
    "Go back to Xtree and try to use the function Open. RoutePICK will be "
    "loaded and",
    "then will ask you some questions: you will be able to enter more than "
    "one",
    "program if you want. Type VARIABLE in upper case for the options if you "
    "want to",
    "enter each time a new parameter for the chosen program. Press 2 times "
    "ENTER to",
    "end the program(s) list. For more information about the function "
    "'Open', try to",
    "get some help from XtreeGold manual and/or XtreeGold help. If you have "
    "some",
    "troubles to install RoutePICK, read the file READ.ME or contact me.",
};

void PrintStatusLine(std::string_view text) {
  SetColor(11, 1);
  MoveCursor(25, 1);
  PrintText(text);
}

void ShowWelcomeScreen() {
  DrawTitleScreen();
  MoveCursor(4, 23);
  PrintLine("Welcome to RoutePICK v1.0 intallation!");
  SetColor(30, 1);
  MoveCursor(18, 26);
  PrintLine("THANK YOU FOR USING RoutePICK!");
  PrintStatusLine("Press any key to continue.");
  WaitForKey();
}

std::string AskFileManagerDirectory() {
  for (;;) {
    SoundBell();
    std::string directory = InputField(11, 38, 32, kFileManagerStartText);
    if (CountFiles(Join(directory, kFileManagerProgram)) == 1) {
      return directory;
    }
  }
}

std::string AskInstallDirectory() {
  for (;;) {
    SoundBell();
    std::string directory = InputField(12, 38, 32, "");
    if (!directory.empty()) return directory;
  }
}

struct Settings {
  std::string file_manager_directory;
  std::string install_directory;
};

// Returns once the user has confirmed both directories.
Settings AskSettings() {
  for (;;) {
    DrawTitleScreen();
    SetColor(1, 11);
    DrawShadowBox(9, 10, 70, 13);
    PrintStatusLine(
        "Please, enter the drive & path of your XtreeGold(tm) directory.");
    SetColor(1, 11);
    for (const PlacedText& label : kSettingsLabels) {
      MoveCursor(label.row, label.column);
      PrintText(label.text);
    }
    Settings settings;
    settings.file_manager_directory = AskFileManagerDirectory();
    PrintStatusLine(
        "Please, enter the drive & path where you want to install RoutePICK.");
    settings.install_directory = AskInstallDirectory();
    MoveCursor(19, 30);
    SetColor(30, 1);
    PrintLine("Are these settings OK?");
    if (AskTwoKeys("Y", "N") == "Y") return settings;
  }
}

// A missing name while the copy is created can only be its directory.
[[noreturn]] void RaiseHostFailure(int error, bool creating) {
  RaiseHostError(error,
                 creating ? MissingName::kDirectory : MissingName::kFile);
}

// Copies the running program into the install directory as ROUTEPIK.EXE,
// run bits kept. The copy is written beside the target and renamed over it,
// so a failed copy leaves the old program file (or none), never a part of
// one; a failure is raised, so no hook script can point to a program that
// was not installed.
void InstallProgramFile(const std::string& install_directory) {
  DosPath target_path =
      FullDosPath(Join(Join(install_directory, "\\"), kProgramFileName));
  if (HasWildcards(target_path)) RaiseFailure(kBadFileName);
  const std::string target = HostPathOf(target_path);
  const std::string::size_type slash = target.rfind('/');
  const std::string directory = target.substr(0, slash + 1);
  // A leading dot keeps the half-written copy out of directory searches.
  const std::string temporary_stem =
      directory + "." + kProgramFileName + "." + std::to_string(getpid());

  FileSystem& fs = CurrentFileSystem();
  HostStat source_stat;
  int rc = fs.Stat(kRunningProgram, &source_stat);
  if (rc < 0) RaiseHostFailure(rc, false);
  const int source = fs.Open(kRunningProgram, O_RDONLY | O_CLOEXEC, 0);
  if (source < 0) RaiseHostFailure(source, false);
  // The copy goes into a new file of our own: a name already taken (a link
  // planted in a shared directory among them) is passed over, never
  // written through. Each name is noted before it exists, so that an
  // ending signal removes it.
  std::string temporary;
  int slot = -1;
  int copy = -EEXIST;
  for (int attempt = 0; attempt < 100 && copy == -EEXIST; ++attempt) {
    temporary = temporary_stem +
                (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".new";
    slot = RegisterTemporaryFile(temporary);
    copy =
        fs.Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                S_IRWXU);
    if (copy < 0) ForgetTemporaryFile(slot);
  }
  if (copy < 0) {
    fs.Close(source);
    RaiseHostFailure(copy, true);
  }
  auto remove_temporary = [&] {
    fs.Unlink(temporary);
    ForgetTemporaryFile(slot);
  };

  auto abandon = [&](int error) {
    fs.Close(source);
    fs.Close(copy);
    remove_temporary();
    RaiseHostFailure(error, true);
  };
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = fs.Read(source, buffer, sizeof buffer);
    if (got < 0) abandon(static_cast<int>(got));
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = fs.Write(copy, buffer + done, got - done);
      if (put < 0) abandon(static_cast<int>(put));
      if (put == 0) abandon(-ENOSPC);
      done += put;
    }
  }
  fs.Close(source);
  rc = fs.Fsync(copy);
  if (rc < 0) {
    fs.Close(copy);
    remove_temporary();
    RaiseHostFailure(rc, true);
  }
  rc = fs.Close(copy);
  if (rc == 0) rc = fs.Chmod(temporary, source_stat.mode & 0777);
  if (rc == 0) rc = fs.Rename(temporary, target);
  if (rc < 0) {
    remove_temporary();
    RaiseHostFailure(rc, true);
  }
  ForgetTemporaryFile(slot);
}

void WriteHookScript(const Settings& settings) {
  const std::string& fm = settings.file_manager_directory;
  const std::string& install = settings.install_directory;
  OpenForWriting(Join(install, kHookScriptName), 1);
  WriteLine(1, "@ECHO OFF");
  WriteLine(1, Join(Join(Join(Join(install, "\\routepik.exe %1 "), fm), " "),
                    install));
  WriteLine(1, Join(Join("call ", fm), "\\next.bat"));
  CloseFile(1);
}

}  // namespace

void RunInstaller() {
  ShowWelcomeScreen();
  const Settings settings = AskSettings();
  RunCommand(Join(Join("MD ", settings.install_directory), ">NUL"));
  InstallProgramFile(settings.install_directory);
  WriteHookScript(settings);
  RunCommand(Join(Join("CD ", settings.install_directory), ">NUL"));
}

void ShowInstallerClosingText() {
  SetColor(7, 0);
  ClearScreen();
  for (const char* line : kClosingText) PrintLine(line);
}

}  // namespace routepik
