#include "app/usage_screen.h"

#include <string>

#include "console/dos_command.h"
#include "console/key_wait.h"
#include "console/screen.h"
#include "console/text.h"

namespace routepik {
namespace {

// Rows 1 to 6 are padded with blanks to the widths they have always had; a
// line end follows each of them.
constexpr const char* kUsageHead[] = {
    "RoutePICK for XtreeGold(tm), 10/04/93, release v1.1                   ",
    ("-------------------------------------------------------------------------"
     "------"),
    "                                                                      ",
    "Usage: [Read the file 'READ.ME' for informations]                     ",
    "       Type ROUTEPIK /CONFIG to install RoutePICK                     ",
    "       type ROUTEPIK /H      to get some help                        ",
    "",
};

// Rows 8 to 23: at most 70 characters each, so that the prompt stays on row
// 24 and nothing scrolls.
constexpr const char* kUsageInformation[] = {
    "What it does: when you open a file in XtreeGold, RoutePICK shows the",
    "programs you registered for that kind of file, lets you pick one and",
    "writes NEXT.BAT, which then runs the chosen program on the file. For a",
    "kind of file it does not know yet, it offers to learn its programs.",
    "",
    "How it starts: ROUTEPIK /CONFIG writes the hook script EXT.BAT. Copy",
    "it under the name of each extension (MOD.BAT, TXT.BAT, ...) into the",
    "XtreeGold directory: Open runs it, and it runs ROUTEPIK with the file,",
    "the XtreeGold directory and the install directory, then NEXT.BAT.",
    "On this system, fm-open FILE does what XtreeGold's Open does.",
    "",
    "Drives: DOS drive letters map to directories of this system through",
    "the variable ROUTEPIK_DRIVES, e.g. C=/;D=/mnt/data. Unset, it is C=/,",
    "so the file /home/ann/song.mod is C:\\HOME\\ANN\\SONG.MOD.",
    "",
    "More: man routepik",
};
// The last five on Windows, whose drives and names are DOS's own.
constexpr const char* kWindowsInformation[] = {
    "Drives: the drive letters are this machine's own. A name DOS cannot",
    "spell goes by the short name the volume keeps for it: the file",
    "C:\\Users\\ann\\my song.mod is C:\\USERS\\ANN\\MYSONG~1.MOD.",
    "",
    "More: README.md, its section Windows",
};
constexpr size_t kPlatformLines =
    sizeof(kWindowsInformation) / sizeof(kWindowsInformation[0]);
constexpr size_t kInformationLines =
    sizeof(kUsageInformation) / sizeof(kUsageInformation[0]);

// These 54 characters leave 26 free columns on the row, too few for the 70 blanks that open the
// help text.
constexpr char kUsagePrompt[] =
    "<Press H for immediate help or any other key to exit.>";

// The first line is 70 blanks: it must not fit behind the usage prompt, so
// that H on the usage screen scrolls the prompt away with the rest.
constexpr const char* kHelpText[] = {
    "                                                                      ",
    ("-------------------------------------------------------------------------"
     "------"),
    "                                                                      ",
    "        This program uses one of the special abilities of XtreeGold (tm)",
    "(v2.0 to 3.0): the function 'Open'.",
    "This will help experienced users to easily set up this option without",
    "editing the batch files. For example, if you usualy play your Modules",
    "(.MOD files, Amiga musics) with the option 'Open' from XtreeGold(tm), you "
    "might",
    "want to have more flexibility (i.e. to have a list of your Modules "
    "Players)",
    "to play the music files **whithout** shelling to DOS. Other examples",
    "are given in the intallation section.",
    "",
    "First of all, you MUST type ROUTEPIK /CONFIG to correctly install "
    "RoutePICK.",
    "A batch file called EXT.BAT will be created. Make a backup of your batch "
    "files",
    "in the XtreeGold directory. Then, you will have to copy EXT.BAT to all "
    "your ",
    "custom batch files in the XtreeGold directory. (not on EXE.BAT, COM.BAT "
    "and ",
    "BAT.BAT: this may bug XtreeGold.)",
    "Go back to Xtree and try to use the function Open. RoutePICK will be "
    "loaded and",
    "then will ask you some questions: you will be able to enter more than one",
    "program if you want. Type VARIABLE in upper case for the options if you "
    "want to",
    "enter each time a new parameter for the chosen program. Press 2 times "
    "ENTER to",
    "end the program(s) list. For more information about the function 'Open', "
    "try to",
    "get some help from XtreeGold manual and/or XtreeGold help. If you have "
    "some",
    "troubles to install RoutePICK, read the file READ.ME or contact me.",
};

}  // namespace

void ShowUsage() {
  for (const char* line : kUsageHead) PrintLine(line);
  const bool windows = HostInterpreterRunsBatchFiles();
  for (size_t i = 0; i < kInformationLines; ++i) {
    const size_t from_end = kInformationLines - i;
    PrintLine(windows && from_end <= kPlatformLines
                  ? kWindowsInformation[kPlatformLines - from_end]
                  : kUsageInformation[i]);
  }
  PrintText(kUsagePrompt);
  if (UpperCase(WaitForKey()) == "H") ShowHelp();
}

// Entered behind the usage prompt, the first line scrolls once because it does not fit and the 23
// line ends scroll once each: 24 scrolls, just enough to replace rows 1 to 24.
void ShowHelp() {
  constexpr int kLines = sizeof(kHelpText) / sizeof(kHelpText[0]);
  for (int i = 0; i < kLines - 1; ++i) PrintLine(kHelpText[i]);
  // A line end here would scroll the first help line off the screen, since this one already stands
  // on row 24.
  PrintText(kHelpText[kLines - 1]);
  WaitForKey();
}

}  // namespace routepik
