/*
 * Repeats write until the text is out, since one call may accept only part: after 3 of 10 bytes,
 * the next starts at offset 3 with 7 left.
 */
#include "host/terminal/fd_output.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace routepik {

int WriteWholly(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, 1000) <= 0) return EAGAIN;
    } else {
      // A write of 0 sets no errno, hence EIO.
      return n < 0 ? errno : EIO;
    }
  }
  return 0;
}

}  // namespace routepik
