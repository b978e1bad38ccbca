// Association files: one per kind of file, in the install directory, named
// after the kind of the target path (AssociationKind). One line per entry:
// the program text, one placement code character, the options text, CR LF.
#ifndef ROUTEPIK_OPENWITH_ASSOCIATION_FILE_H_
#define ROUTEPIK_OPENWITH_ASSOCIATION_FILE_H_

#include <array>
#include <string>

namespace routepik {

// Placement codes: where the options go in the launch command.
constexpr int OptionsAfter = 16;   // written for the placement "A"
constexpr int OptionsBefore = 17;  // written for the placement "B"
constexpr int NoPlacement = 18;    // written for anything else

// The entry slots are numbered 1 to 21; slot i of the programs, options and
// placements lists together is entry i. Index 0 is never used.
constexpr int kEntrySlots = 21;
using EntryList = std::array<std::string, kEntrySlots + 1>;

// The kind of a target path: the last three characters of the path (the
// whole path when shorter), except that when those hold a dot with no
// separator (\ or /) after it, the kind is what follows the last such dot,
// so that MAIN.C is of kind C and README.MD of kind MD, where three
// characters would name a file DOS refuses (N.C.DAT, .MD.DAT). XMOD stays
// of kind MOD, as SONG.MOD is. Nothing is folded or trimmed.
std::string AssociationKind(const std::string& target_file);

// install_directory + "\" + AssociationKind(target_file) + ".DAT".
std::string AssociationFileName(const std::string& install_directory,
                                const std::string& target_file);

// Replaces directory + "\" + file_name with entries 1, 2, ...: entry 1
// always, then up to the first empty program text, never slot 21. The
// placement "A" is written as OptionsAfter, "B" as OptionsBefore, anything
// else (case-sensitive) as NoPlacement. Raises the disk failures; a failure
// leaves the old file or none, never part of one.
void WriteAssociationFile(const EntryList& programs, const EntryList& options,
                          const EntryList& placements,
                          const std::string& file_name,
                          const std::string& directory);

// Splits one line read from an association file at its first placement
// code character (16, 17 or 18): the text before it is the program, the
// character itself the placement, the rest of the line the options (further
// code characters included). False, with nothing set, for a line that holds
// no code character (an empty one too).
bool SplitAssociationLine(const std::string& line, std::string* program,
                          std::string* placement, std::string* options);

// Reads at most 21 lines into slots 1, 2, ... of the three lists (which
// start empty; placements receive the code character itself) and returns
// how many were read (1 to 21). Each line is split at its first code
// character. Raises the disk failures; an empty file gives
// kInputPastEndOfFile and a line without a code character (an empty one
// too) kIllegalFunctionCall.
int ReadAssociationFile(const std::string& path, EntryList* programs,
                        EntryList* options, EntryList* placements);

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_ASSOCIATION_FILE_H_
