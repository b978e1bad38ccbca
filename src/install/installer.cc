#include "install/installer.h"

#include <string>
#include <string_view>

#include "base/cp437.h"
#include "console/disk_file.h"
#include "console/dos_command.h"
#include "console/dos_name.h"
#include "console/key_wait.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/text_file.h"
#include "openwith/count_files.h"
#include "openwith/launch_script.h"
#include "screens/box.h"
#include "screens/input_field.h"
#include "screens/title_screen.h"
#include "screens/two_key_prompt.h"

namespace routepik {
namespace {

constexpr char kFileManagerStartText[] = "C:\\XTGOLD";
constexpr char kFileManagerProgram[] = "\\xtg.exe";
// This name has no leading backslash, unlike its two neighbours, so RunInstaller adds one when it
// builds the path of the copy.
constexpr char kProgramFileName[] = "ROUTEPIK.EXE";
constexpr char kHookScriptName[] = "\\EXT.BAT";

struct PlacedText {
  int row;
  int column;
  const char* text;
};

// The first label is 28 characters long from column 10, so it ends at column 37, just before the
// input fields at column 38.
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

// Where cmd.exe runs the installer's MD and CD, the hook script and the
// launch script, a directory with a blank or a sign it acts on would split
// or end their lines: such a directory cannot be used.
bool CmdCannotCarry(const std::string& directory) {
  return HostInterpreterRunsBatchFiles() &&
         (directory.find(' ') != std::string::npos || CmdActsOnPath(directory));
}

std::string AskFileManagerDirectory() {
  for (;;) {
    SoundBell();
    std::string directory = InputField(11, 38, 32, kFileManagerStartText);
    if (!CmdCannotCarry(directory) &&
        CountFiles(Join(directory, kFileManagerProgram)) == 1) {
      return directory;
    }
  }
}

std::string AskInstallDirectory() {
  for (;;) {
    SoundBell();
    std::string directory = InputField(12, 38, 32, "");
    if (!directory.empty() && !CmdCannotCarry(directory)) return directory;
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
    // PrintStatusLine leaves its own colours set, so those of the box are chosen again before the
    // labels.
    SetColor(1, 11);
    for (const PlacedText& label : kSettingsLabels) {
      MoveCursor(label.row, label.column);
      PrintText(label.text);
    }
    Settings settings;
    settings.file_manager_directory = AskFileManagerDirectory();
    // PrintStatusLine does not blank the rest of the row: these 67 characters hide the 63 of the
    // earlier request.
    PrintStatusLine(
        "Please, enter the drive & path where you want to install RoutePICK.");
    settings.install_directory = AskInstallDirectory();
    MoveCursor(19, 30);
    SetColor(30, 1);
    PrintLine("Are these settings OK?");
    if (AskTwoKeys("Y", "N") == "Y") return settings;
  }
}

}  // namespace

std::vector<std::string> HookScriptLines(const std::string& fm,
                                         const std::string& install) {
  return {
      "@ECHO OFF",
      Join(Join(Join(Join(install, "\\routepik.exe %1 "), fm), " "), install),
      Join(Join("call ", fm), "\\next.bat")};
}

void WriteHookScript(const std::string& fm, const std::string& install) {
  OpenForWriting(Join(install, kHookScriptName), 1);
  for (const std::string& line : HookScriptLines(fm, install)) {
    WriteLine(1, line);
  }
  CloseFile(1);
}

void RunInstaller() {
  ShowWelcomeScreen();
  const Settings settings = AskSettings();
  RunCommand(Join(Join("MD ", settings.install_directory), ">NUL"));
  // The copy is checked, unlike the COPY command's: no hook script may
  // point to a program file that was not installed.
  CopyProgramFile(
      Join(Join(settings.install_directory, "\\"), kProgramFileName));
  WriteHookScript(settings.file_manager_directory, settings.install_directory);
  RunCommand(Join(Join("CD ", settings.install_directory), ">NUL"));
}

bool IsReservedHookExtension(const std::string& ext) {
  const std::string upper = FoldDosName(Utf8ToCp437(ext));
  return upper == "NEXT" || upper == "EXE" || upper == "COM" || upper == "BAT";
}

void ShowInstallerClosingText() {
  SetColor(7, 0);
  ClearScreen();
  for (const char* line : kClosingText) PrintLine(line);
}

}  // namespace routepik
