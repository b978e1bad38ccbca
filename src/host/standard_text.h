// Text that the programs write to standard output and standard error
// beside their screens: the helper programs' messages, usage texts and
// reports, routepik's one-line reasons. It is UTF-8. Where the stream is a
// Windows console, the console takes it as UTF-16 (WriteConsoleW), which
// shows every character whatever code page the console has; a file or a
// pipe, and every stream on POSIX, gets the UTF-8 bytes as they are.
#ifndef ROUTEPIK_HOST_STANDARD_TEXT_H_
#define ROUTEPIK_HOST_STANDARD_TEXT_H_

#include <string_view>

namespace routepik {

// Writes the text to standard output (kStandardOutput of file_system.h) or
// standard error (kStandardError), after what the C library holds for that
// stream, so that the order stays. False when not all of it was written.
bool WriteStandardText(int fd, std::string_view utf8);

// On Windows, std::cout and std::cerr write through WriteStandardText from
// now on, line by line and at each flush (elsewhere the C library's
// streams already write the bytes as they are). A main calls it once,
// before it writes anything.
void SendStandardStreamsThroughHost();

}  // namespace routepik

#endif  // ROUTEPIK_HOST_STANDARD_TEXT_H_
