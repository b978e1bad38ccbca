// The program chooser: lists the programs registered for the target's kind
// of file, takes the user's letter (or the only entry) and writes the launch
// script for it.
#ifndef ROUTEPIK_OPENWITH_CHOOSER_H_
#define ROUTEPIK_OPENWITH_CHOOSER_H_

#include <string>

#include "openwith/association_file.h"

namespace routepik {

// How many entries the chooser lists and letters (A, B, ...): entry 1
// always, then every entry up to the first empty program text, at most 20.
// Slots after the last entry read are empty, so this never exceeds the
// number read.
int ShownEntries(const EntryList& programs);

// Reads the association file of target_file in OpenPaths' install
// directory. With two or more entries, lists entries A to T (up to the first
// empty program from B on) and waits for one of their letters, either case;
// every other key is ignored. Options "VARIABLE" (exactly) are asked for in
// a box for this open only. Ends with WriteLaunchScript. Failures are raised.
void ChooseProgram(const std::string& target_file);

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_CHOOSER_H_
