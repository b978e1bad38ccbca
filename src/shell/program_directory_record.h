// What the program search remembers of the directories it has listed,
// across the processes of one user's session, so that a bare program name
// costs no listing of a large PATH directory (an htree-indexed /usr/bin
// takes about a millisecond to list) while that directory stays as it was.
//
// For each directory it keeps the names that hold an upper-case ASCII
// letter: a DOS name of printable ASCII without "~" matches, without
// regard to case, only host names of the same letters, and each of those
// but the lower-case spelling holds such a letter, so these names and a
// status call for the lower-case spelling answer what a listing would.
//
// The record is a file of the session's runtime directory,
// $XDG_RUNTIME_DIR/routepik/program-directories, and only when that
// directory is this user's alone (no group or other permission bits, as
// the XDG base directory rules require); otherwise nothing is remembered.
// A directory is recorded only on a file system that changes a
// directory's times with every change of its names, and its record stands
// only while its volume, number, modification time and status change time
// are what they were when it was listed; a listing is recorded only when
// the directory had last changed at least two seconds before (on the file
// system's own clock), so that a change in the same timestamp granule as
// the listing cannot pass unseen (host/directory_times.h).
#ifndef ROUTEPIK_SHELL_PROGRAM_DIRECTORY_RECORD_H_
#define ROUTEPIK_SHELL_PROGRAM_DIRECTORY_RECORD_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace routepik {

// Whether a host name holds an upper-case ASCII letter.
bool IsCasedName(std::string_view host_name);

// The cased names recorded for host_dir, when the record stands for the
// directory whose status is `status`.
std::optional<std::vector<std::string>> RecordedCasedNames(
    FileSystem& fs, const std::string& host_dir, const HostStat& status);

// Records the cased names of host_dir as listed in the state `status`
// (taken before the listing and still the directory's after it). Failing
// to record is not an error: the next process lists the directory again.
void RecordCasedNames(FileSystem& fs, const std::string& host_dir,
                      const HostStat& status,
                      const std::vector<std::string>& cased_names);

// Drops what this process read of the record (a test that swaps the file
// system or the environment).
void ForgetProgramDirectoryRecord();

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_PROGRAM_DIRECTORY_RECORD_H_
