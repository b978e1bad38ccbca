// Text files under file numbers 1 to 255, one mode each, a 512-byte buffer
// per open file. Files written are replaced whole: the data goes to a file
// beside the target, which CloseFile renames into place, so a failure before
// the close leaves the old file (or none), never part of one.
//
// ReadLine: CR ends a line and a directly following LF is consumed; a
// character 26 ends the data; the last line needs no line end. A lone LF
// (not after a CR) ends a line too, so that a file edited with a host
// editor reads line by line; a line never holds a CR or an LF.
#ifndef ROUTEPIK_CONSOLE_TEXT_FILE_H_
#define ROUTEPIK_CONSOLE_TEXT_FILE_H_

#include <string>
#include <string_view>

// InstallFileSystem and CurrentFileSystem, the disk's seam, are declared
// with the file system itself.
#include "host/file_system.h"

namespace routepik {

// How a file written is put in place by CloseFile. kDurable: synced to the
// disk first, so that it outlives a crash of the machine (association
// files, the hook script). kTransient: without the sync, for a file that is
// read at once and written anew before any later use (the launch script);
// it is just as whole for every program that reads it, and a failed write
// or close fails as for any file.
enum class Durability { kDurable, kTransient };

void OpenForReading(std::string_view name, int number);
// Shows the screen as drawn so far (PresentScreen) before anything else.
void OpenForWriting(std::string_view name, int number,
                    Durability durability = Durability::kDurable);
void WriteText(int number, std::string_view text);
void WriteLine(int number, std::string_view text);
std::string ReadLine(int number);
bool AtEndOfFile(int number);
// Writes out and closes; a number that is not open is ignored.
void CloseFile(int number);

// Closes every open file as CloseFile does (the normal ends).
void CloseAllFiles();
// Drops every open file: files being written are removed with nothing
// renamed into place (ends through a failure).
void DiscardAllFiles();

}  // namespace routepik

#endif  // ROUTEPIK_CONSOLE_TEXT_FILE_H_
