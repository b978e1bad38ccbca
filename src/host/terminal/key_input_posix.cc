#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "host/terminal/key_input.h"
#include "host/terminal/size_notice.h"

namespace routepik {
namespace {

int64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

}  // namespace

KeyInput::KeyInput(int fd, KeyDecoder::Charset charset)
    : fd_(fd), decoder_(charset), ended_(fd < 0) {}

void KeyInput::Read() {
  // Bounded, so that a flood of input cannot hold the program here.
  for (int rounds = 0; rounds < 64 && !ended_; ++rounds) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    // POLLIN is tested before the hang-up flags, so bytes left in a closed pipe are still read and
    // the end is noted only after them.
    if (!(p.revents & POLLIN)) {
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ended_ = true;
      return;
    }
    char buf[4096];
    const size_t room = std::min(sizeof buf, decoder_.Room());
    if (room == 0) return;
    // Asks for no more than room, so the bytes beyond it stay in the kernel for a later Read.
    const ssize_t n = read(fd_, buf, room);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
      last_byte_us_ = MonotonicMicros();
      DropKeys();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      ended_ = true;  // readable with nothing to read: at its end, hung up
    }
  }
}

void KeyInput::FlushLoneEsc() {
  if (!decoder_.EscPending()) return;
  // Nothing more can follow the last byte of an input that has ended.
  if (ended_ ||
      MonotonicMicros() - last_byte_us_ >= KeyDecoder::kEscDelayMs * 1000) {
    decoder_.Flush();
    DropKeys();
  }
}

KeyInput::Ready KeyInput::Wait(int timeout_ms, int wake_handle) {
  Ready ready;
  if (decoder_.HasKey() || ended_) return ready;
  if (decoder_.EscPending()) {
    const int64_t left =
        KeyDecoder::kEscDelayMs * 1000 - (MonotonicMicros() - last_byte_us_);
    // Rounded up: 1,500 microseconds left give (1500 + 999) / 1000 = 2 ms. Rounded down, poll
    // could return before the ESC is due and FlushLoneEsc would leave it pending. An overdue ESC
    // gives 0.
    const int left_ms =
        static_cast<int>(std::max<int64_t>(0, (left + 999) / 1000));
    timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_handle, POLLIN, 0}};
  const nfds_t count = wake_handle >= 0 ? 2 : 1;
  if (poll(fds, count, timeout_ms) <= 0) return ready;
  ready.input = fds[0].revents != 0;
  ready.wake = count == 2 && fds[1].revents != 0;
  return ready;
}

void KeyInput::DropKeys() {
  if (!dropping_keys_) return;
  while (decoder_.HasKey()) {
    if (LeavesNotice(decoder_.NextKey())) leave_asked_ = true;
  }
}

}  // namespace routepik
