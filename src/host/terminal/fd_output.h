// Writing a whole text to a descriptor of the terminal or the stream, as
// both displays do.
#ifndef ROUTEPIK_HOST_TERMINAL_FD_OUTPUT_H_
#define ROUTEPIK_HOST_TERMINAL_FD_OUTPUT_H_

#include <string_view>

namespace routepik {

// Writes all of bytes to fd, going on after an interruption and waiting up
// to a second each time a non-blocking descriptor is full. Returns 0, or
// the errno that stopped it (EAGAIN after such a second, EIO when nothing
// could be written): what stood after that point was not written.
int WriteWholly(int fd, std::string_view bytes);

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_FD_OUTPUT_H_
