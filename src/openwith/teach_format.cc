#include "openwith/teach_format.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "console/dos_command.h"
#include "console/end_status.h"
#include "console/key_wait.h"
#include "console/screen.h"
#include "console/text.h"
#include "openwith/association_file.h"
#include "openwith/association_lock.h"
#include "openwith/count_files.h"
#include "openwith/open_request.h"
#include "screens/box.h"
#include "screens/input_field.h"
#include "screens/title_screen.h"
#include "screens/two_key_prompt.h"

namespace routepik {

namespace {

constexpr int kMaxTaught = 20;
// Labels start at column 15 and take 18 characters for passes 1 to 9, so the field begins at 33;
// its 30 cells end at 62, the last column inside the entry box.
constexpr int kFieldColumn = 33;
constexpr int kFieldWidth = 30;

constexpr std::string_view kQuestionLines[] = {
    "Sorry, RoutePICK doesn't know this file format for the moment.",
    "       Would you like to add this format to the list?         ",
    "                             [Y/N]                            ",
};
constexpr std::string_view kProgramStatus =
    "Please, enter the program which reads this file (i.e "
    "C:\\PLAYERS\\MODPLAY.EXE)";
constexpr std::string_view kOptionsStatus =
    "Enter the command line options OR type VARIABLE OR nothing for no "
    "options   ";
constexpr std::string_view kPlacementQuestion =
    "Are the options [A]fter or [B]efore the file name?";
constexpr std::string_view kPlacementStatus =
    "Select A or B (A: [Prog] [FileName] [Options]    B: [Prog] [Options] "
    "[FileName])";
constexpr std::string_view kThanksLines[] = {
    "Thank you! Now, I know how to handle this file!",
    "        Try again to see if it works.          ",
};
constexpr std::string_view kDeclined = "Ok! Try again...";

// Each text covers its box's interior or its status row exactly.
static_assert(kQuestionLines[0].size() == 62 &&
              kQuestionLines[1].size() == 62 && kQuestionLines[2].size() == 62);
// These two take turns on row 25 within a pass; equal lengths let one overwrite the other
// completely.
static_assert(kProgramStatus.size() == 76 && kOptionsStatus.size() == 76);
static_assert(kPlacementQuestion.size() == 50);
static_assert(kPlacementStatus.size() == 80);
static_assert(kThanksLines[0].size() == 47 && kThanksLines[1].size() == 47);
static_assert(kDeclined.size() == 16);

// Leaves 11 on 1 as the current pair, so a caller that goes on drawing in a box must set 1 on 11
// again.
void ShowStatus(std::string_view text) {
  SetColor(11, 1);
  MoveCursor(25, 1);
  PrintText(text);
}

// The name with blanks over the field's fill characters.
std::string PaddedToField(const std::string& text) {
  const size_t width = kFieldWidth;
  return text.size() >= width ? text
                              : text + std::string(width - text.size(), ' ');
}

// The letter the writer turns back into a code character read from a file.
std::string PlacementLetterOf(const std::string& code) {
  if (code == CharOf(OptionsAfter)) return "A";
  if (code == CharOf(OptionsBefore)) return "B";
  return "";
}

void DeleteLaunchScript() {
  RunCommand("DEL " + OpenPaths.file_manager_directory + "\\NEXT.BAT");
}

// The closing title screen also wipes the entry box, which the next pass of CollectEntries draws
// afresh.
std::string AskPlacement() {
  DrawTitleScreen();
  SetColor(1, 11);
  DrawShadowBox(14, 10, 65, 12);
  MoveCursor(11, 15);
  PrintLine(kPlacementQuestion);
  ShowStatus(kPlacementStatus);
  SetColor(1, 11);
  std::string placement = AskTwoKeys("A", "B");
  DrawTitleScreen();
  return placement;
}

// The empty name is tested only after the options, so the closing pass still asks for them, and
// for a placement if some were typed.
void CollectEntries(EntryList* programs, EntryList* options,
                    EntryList* placements) {
  int n = 0;
  do {
    ++n;
    SetColor(1, 11);
    DrawShadowBox(14, 10, 63, 13);
    ShowStatus(kProgramStatus);
    SetColor(1, 11);
    MoveCursor(11, 15);
    PrintText("Program name #" + NumberText(n) + ": ");
    MoveCursor(12, 15);
    // The number takes two characters up to 9 and three from 10 on: 14+2+1+31 and 14+3+1+30 both
    // give the 48 columns inside the box.
    PrintText("Options for  #" + NumberText(n) + ":" +
              std::string(n < 10 ? 31 : 30, ' '));
    const auto slot = static_cast<size_t>(n);
    (*programs)[slot] = InputField(11, kFieldColumn, kFieldWidth, "");
    MoveCursor(11, kFieldColumn);
    PrintLine(PaddedToField((*programs)[slot]));
    ShowStatus(kOptionsStatus);
    SetColor(1, 11);
    (*options)[slot] = InputField(12, kFieldColumn, kFieldWidth, "");
    if (!(*options)[slot].empty()) (*placements)[slot] = AskPlacement();
  } while (!(*programs)[static_cast<size_t>(n)].empty() && n != kMaxTaught);
}

void ThankAndWrite(const EntryList& programs, const EntryList& options,
                   const EntryList& placements) {
  DrawTitleScreen();
  SetColor(1, 11);
  DrawShadowBox(14, 10, 62, 13);
  MoveCursor(11, 15);
  PrintLine(kThanksLines[0]);
  MoveCursor(12, 15);
  PrintLine(kThanksLines[1]);
  const std::string file_name = AssociationKind(OpenPaths.target_file) + ".DAT";
  const std::string path =
      AssociationFileName(OpenPaths.install_directory, OpenPaths.target_file);
  // Another run may have taught this kind while the user typed: under the
  // lock, a file that is there now keeps its programs and gets the new
  // ones after them; a malformed one fails here and stays as it is. While
  // another holder keeps the lock, the thanks box is what the user sees;
  // one that keeps it too long ends the teaching at the error exit.
  AssociationLock lock(path, PresentScreen);
  if (AboutFile(FailedUse::kFinding, path, [&] { return CountFiles(path); }) ==
      0) {
    WriteAssociationFile(programs, options, placements, file_name,
                         OpenPaths.install_directory);
    return;
  }
  EntryList merged_programs, merged_options, merged_placements;
  const auto read = static_cast<size_t>(
      std::min(AboutFile(FailedUse::kReading, path,
                         [&] {
                           return ReadAssociationFile(path, &merged_programs,
                                                      &merged_options,
                                                      &merged_placements);
                         }),
               kMaxTaught));
  size_t n = 0;
  for (size_t i = 1; i <= read; ++i) {
    ++n;
    merged_programs[n] = merged_programs[i];
    merged_options[n] = merged_options[i];
    merged_placements[n] = PlacementLetterOf(merged_placements[i]);
  }
  for (size_t i = 1; i <= kMaxTaught && n < kMaxTaught; ++i) {
    if (i > 1 && programs[i].empty()) break;
    ++n;
    merged_programs[n] = programs[i];
    merged_options[n] = options[i];
    merged_placements[n] = placements[i];
  }
  for (size_t i = n + 1; i <= kEntrySlots; ++i) {
    merged_programs[i].clear();
    merged_options[i].clear();
    merged_placements[i].clear();
  }
  WriteAssociationFile(merged_programs, merged_options, merged_placements,
                       file_name, OpenPaths.install_directory);
}

void Decline() {
  // Deleting first means that a failure while waiting for the key leaves no script behind.
  DeleteLaunchScript();
  DrawTitleScreen();
  SetColor(1, 11);
  DrawShadowBox(32, 10, 49, 12);
  MoveCursor(11, 33);
  PrintLine(kDeclined);
  SoundBell();
  WaitForKey();
}

}  // namespace

void TeachFormat() {
  SetColor(1, 11);
  DrawShadowBox(8, 10, 71, 14);
  for (int i = 0; i < 3; ++i) {
    MoveCursor(11 + i, 9);
    PrintLine(kQuestionLines[i]);
  }
  const std::string path =
      AssociationFileName(OpenPaths.install_directory, OpenPaths.target_file);
  if (AskTwoKeys("Y", "N") == "N") {
    Decline();
    NoteEnd({kEndDeclined, path});
    return;
  }
  DeleteLaunchScript();
  DrawTitleScreen();
  EntryList programs, options, placements;
  CollectEntries(&programs, &options, &placements);
  // Whatever fails from here on (the lock, the writing) fails to change
  // the association file, unless it is named more closely.
  AboutFile(FailedUse::kWriting, path,
            [&] { ThankAndWrite(programs, options, placements); });
  NoteEnd({kEndTaught, path});
}

}  // namespace routepik
