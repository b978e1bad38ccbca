// How a run of the program ended, told to whoever asks: when the
// environment variable ROUTEPIK_STATUS names a file, the run writes one
// line there as it ends (fm-open sets it for the hook it runs, and reads
// the line to say what happened). The exit codes do not change.
//
// The line is a word that names the end, then its fields, each after one
// tab, then a line feed. Texts are CP437 as the program holds them; the
// last field takes the rest of the line, so that it may hold tabs:
//
//   chosen TAB letter TAB association file TAB program   an entry chosen
//   not-found                                            "File not found..."
//   error TAB use TAB file TAB failure message            the error exit
//   locked TAB association file                           the error exit: its
//                                                         lock kept by another
//   taught TAB association file                           a kind taught
//   declined TAB association file                         teaching declined
//   terminal TAB small                                    the size notice left
//   terminal TAB unusable                                 no usable terminal
//   failure TAB failure message                           the failure report
//   ended                                                 any other end
//
// The association file is a DOS path, empty when it is not known yet. The
// file of an error is the one the failure was about, a DOS path as the
// program names it (the target, the association file, NEXT.BAT), and its
// use what the program was doing with it: find, read or write; both are
// empty when the failure was about no file (the command line, a DOS
// command).
#ifndef ROUTEPIK_CONSOLE_END_STATUS_H_
#define ROUTEPIK_CONSOLE_END_STATUS_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

namespace routepik {

inline constexpr char kEndStatusVariable[] = "ROUTEPIK_STATUS";

// The words of the ends.
inline constexpr char kEndChosen[] = "chosen";
inline constexpr char kEndNotFound[] = "not-found";
inline constexpr char kEndError[] = "error";
inline constexpr char kEndLocked[] = "locked";
inline constexpr char kEndTaught[] = "taught";
inline constexpr char kEndDeclined[] = "declined";
inline constexpr char kEndTerminal[] = "terminal";
inline constexpr char kEndFailure[] = "failure";
inline constexpr char kEndEnded[] = "ended";
inline constexpr char kTerminalSmall[] = "small";
inline constexpr char kTerminalUnusable[] = "unusable";

// The words of what a failure at the error exit did with its file.
inline constexpr char kUseFind[] = "find";
inline constexpr char kUseRead[] = "read";
inline constexpr char kUseWrite[] = "write";

// Records the error exit for this failure: "locked" when another program
// kept the lock of the file it names, else "error" with the file's use,
// the file and the message.
void NoteErrorEnd(const Failure& failure);

// Records the end the run is taking; a later call replaces it. Nothing is
// written yet.
void NoteEnd(std::vector<std::string> fields);
// Forgets the end recorded (a new run starts).
void ForgetEnd();
// The line of the recorded end ("ended" when none was), line feed included.
std::string EndStatusLine();
// Writes EndStatusLine() into the file ROUTEPIK_STATUS names, replacing
// what it held, when the variable is set and not empty. A file that cannot
// be written is passed by: the program's own end stands.
void WriteEndStatus();

// The fields of a status line (its line feed dropped); the last field
// keeps the tabs of the rest of the line when max_fields is reached.
std::vector<std::string> EndStatusFields(std::string_view line,
                                         size_t max_fields);

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_END_STATUS_H_
