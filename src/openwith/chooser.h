// The program chooser: lists the programs registered for the target's kind
// of file, takes the user's letter (or the only entry) and writes the launch
// script for it.
#ifndef ROUTEPIK_OPENWITH_CHOOSER_H_
#define ROUTEPIK_OPENWITH_CHOOSER_H_

#include <string>

namespace routepik {

// Reads the association file of target_file in OpenPaths' install
// directory. With two or more entries, lists entries A to T (up to the first
// empty program from B on) and waits for one of their letters, either case;
// every other key is ignored. Options "VARIABLE" (exactly) are asked for in
// a box for this open only. Ends with WriteLaunchScript. Failures are raised.
void ChooseProgram(const std::string& target_file);

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_CHOOSER_H_
