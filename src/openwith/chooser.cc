#include "openwith/chooser.h"

#include "base/failure.h"
#include "console/end_status.h"
#include "console/key_wait.h"
#include "console/screen.h"
#include "console/text.h"
#include "openwith/association_file.h"
#include "openwith/launch_script.h"
#include "openwith/open_request.h"
#include "screens/box.h"
#include "screens/input_field.h"
#include "screens/title_screen.h"

namespace routepik {

namespace {

// At most 20 entries are offered, lettered A to T; slot 21 is never shown.
constexpr int kMaxShown = 20;
constexpr int kFirstListRow = 3;
constexpr int kListColumn = 5;

struct ColorPair {
  int fg, bg;
};
// Odd entries, then even ones.
constexpr ColorPair kListColors[2] = {{7, 1}, {11, 1}};

char LetterOf(int entry) { return static_cast<char>(64 + entry); }

// Draws the list and returns how many entries it shows.
int ListEntries(const EntryList& programs, const EntryList& options,
                const EntryList& placements) {
  const int shown = ShownEntries(programs);
  for (int k = 1; k <= shown; ++k) {
    const ColorPair color = kListColors[(k - 1) % 2];
    SetColor(color.fg, color.bg);
    MoveCursor(k + kFirstListRow - 1, kListColumn);
    const auto slot = static_cast<size_t>(k);
    PrintText(std::string(1, LetterOf(k)) + ") " + programs[slot]);
    if (placements[slot] == CharOf(OptionsAfter)) {
      PrintLine(" [File] " + options[slot]);
    } else {
      PrintLine(" " + options[slot] + " [File] ");
    }
  }
  return shown;
}

}  // namespace

// The step comes before the test, so entry 1 counts even when its program is empty. With slots 1
// and 2 filled and 3 empty, k stops at 3 and 2 is returned; at k = 21 the bound ends the loop
// before slot 21 is read.
int ShownEntries(const EntryList& programs) {
  int k = 1;
  do {
    ++k;
  } while (k != kMaxShown + 1 && !programs[static_cast<size_t>(k)].empty());
  return k - 1;
}

namespace {

int WaitForEntryLetter(int shown) {
  SetColor(11, 1);
  MoveCursor(25, 1);
  PrintText(std::string("Please, choose the program ") + "[A to " +
            LetterOf(shown) + "]");
  for (;;) {
    // Upper-casing comes first, so "b" and "B" both give 66 and slot 2.
    const int code = FirstCode(UpperCase(WaitForKey()));
    if (code >= 65 && code <= 64 + shown) return code - 64;
  }
}

std::string AskOptionsForThisOpen() {
  DrawTitleScreen();
  SetColor(1, 11);
  DrawShadowBox(20, 10, 60, 12);
  MoveCursor(11, 21);
  PrintText("Options: ");
  SetColor(11, 1);
  MoveCursor(25, 1);
  PrintText("Enter the command line for this file");
  // The nine-character label fills columns 21 to 29, so the field takes 30 to 59 and stops short
  // of the border at 60.
  return InputField(11, 30, 30, "");
}

}  // namespace

void ChooseProgram(const std::string& target_file) {
  DrawTitleScreen();
  EntryList programs, options, placements;
  const std::string path =
      AssociationFileName(OpenPaths.install_directory, target_file);
  const int read = AboutFile(FailedUse::kReading, path, [&] {
    return ReadAssociationFile(path, &programs, &options, &placements);
  });
  int chosen = 1;
  if (read >= 2) {
    chosen = WaitForEntryLetter(ListEntries(programs, options, placements));
  }
  const auto slot = static_cast<size_t>(chosen);
  const std::string chosen_options =
      options[slot] == "VARIABLE" ? AskOptionsForThisOpen() : options[slot];
  AboutFile(FailedUse::kWriting, LaunchScriptName(), [&] {
    WriteLaunchScript(programs[slot], chosen_options, placements[slot]);
  });
  NoteEnd({kEndChosen, std::string(1, LetterOf(chosen)), path, programs[slot]});
}

}  // namespace routepik
