// src/assoc/ holds routepik-assoc. It uses fmopen/, shell/, install/,
// openwith/, console/, base/ and the host's interfaces.
//
// routepik-assoc: lists, checks, adds, edits and removes the associations
// of routepik's install directory, and exports and imports them, in words
// a person can read. Every file is read as routepik reads it and written in
// the format it reads, whole and atomically, under the AssociationLock that
// a teaching routepik takes too.
//
// Exit codes: 0 done (check: clean or warnings only), 1 refused or failed
// (check: a kind would fail), with a message on the error stream; 2 a usage
// error.
#ifndef ROUTEPIK_ASSOC_ASSOC_COMMAND_H_
#define ROUTEPIK_ASSOC_ASSOC_COMMAND_H_

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace routepik {

// What the commands talk to besides the disk.
struct AssocIo {
  std::ostream* out;  // UTF-8 text for people or scripts
  std::ostream* err;  // messages
  // A line the user types (without its line end); nullopt at the end of
  // the input.
  std::function<std::optional<std::string>()> read_answer;
  // Runs the editor on a host file and gives its exit code, or -1 when it
  // could not be started (having said why on err).
  std::function<int(const std::string& host_path)> run_editor;
};

// args: the words after the program name, UTF-8.
int RunAssocCommand(const std::vector<std::string>& args, AssocIo& io);

// The editor of edit: $VISUAL, else $EDITOR, else editor, else vi, split
// into words at blanks, found on PATH (a word with a slash as it stands),
// started with the file as its last argument; no shell sees the words.
int RunEditor(const std::string& host_path, std::ostream& err);

// Runs routepik-assoc with its arguments (without the program name) on the
// standard streams, with the real editor; gives its exit code.
int RoutepikAssoc(const std::vector<std::string>& args);

}  // namespace routepik

#endif  // ROUTEPIK_ASSOC_ASSOC_COMMAND_H_
