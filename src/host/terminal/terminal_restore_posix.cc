#include "host/terminal/terminal_restore.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "host/endings.h"

namespace routepik {
namespace {

// The ending reads these; the program's flow writes them only with the
// valid flag down, so an ending never uses a half-made copy.
struct RestoreInfo {
  int fd = -1;
  termios modes{};
  char bytes[512];
  size_t length = 0;
};
RestoreInfo restore_copies[2];
std::atomic<int> valid_copy{-1};

void RestoreFromHandler() {
  int which = valid_copy.load();
  if (which < 0) return;
  const RestoreInfo& info = restore_copies[which];
  size_t done = 0;
  while (done < info.length) {
    ssize_t n = write(info.fd, info.bytes + done, info.length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  tcsetattr(info.fd, TCSANOW, &info.modes);
}

}  // namespace

void SetTerminalRestore(int fd, const termios& modes, std::string_view bytes) {
  InstallEndingTable();
  int next = valid_copy.load() == 0 ? 1 : 0;
  RestoreInfo& info = restore_copies[next];
  info.fd = fd;
  info.modes = modes;
  info.length =
      bytes.size() < sizeof info.bytes ? bytes.size() : sizeof info.bytes;
  std::memcpy(info.bytes, bytes.data(), info.length);
  valid_copy.store(next);
  SetEndingHook(EndingStep::kGiveTerminalBack, RestoreFromHandler);
}

void ClearTerminalRestore() { valid_copy.store(-1); }

SavedTerminalRestore CurrentTerminalRestore() {
  SavedTerminalRestore saved;
  // Only the program's flow writes the copies: the valid one stays whole
  // while it is read here.
  const int which = valid_copy.load();
  if (which < 0) return saved;
  const RestoreInfo& info = restore_copies[which];
  saved.armed = true;
  saved.fd = info.fd;
  saved.modes = info.modes;
  saved.bytes.assign(info.bytes, info.length);
  return saved;
}

void PutBackTerminalRestore(const SavedTerminalRestore& saved) {
  if (saved.armed) {
    SetTerminalRestore(saved.fd, saved.modes, saved.bytes);
  } else {
    ClearTerminalRestore();
  }
}

}  // namespace routepik
