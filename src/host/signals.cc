/*
 * Puts the terminal back when a signal ends or stops the program, and turns SIGWINCH and SIGCONT
 * into a flag and a pipe byte for the program's flow to pick up. SetTerminalRestore publishes what
 * the handlers write and set; before it, and after ClearTerminalRestore, they leave the terminal
 * alone.
 */
#include "host/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace routepik {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};
constexpr int kNotedSignals[] = {SIGWINCH, SIGCONT};

// The handlers read these; the program's flow writes them only with the
// valid flag down, so a handler never uses a half-made copy.
struct RestoreInfo {
  int fd = -1;
  termios modes{};
  char bytes[512];
  size_t length = 0;
};
RestoreInfo restore_copies[2];
// Index of the copy the handlers may use; -1 when there is nothing to restore.
std::atomic<int> valid_copy{-1};

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t terminal_changed = 0;
bool installed = false;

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

void OnEndingSignal(int sig) {
  int saved_errno = errno;
  RestoreFromHandler();
  valid_copy.store(-1);
  // The handler was reset on entry (SA_RESETHAND), and the signal is not
  // blocked in here (SA_NODEFER): raising it again takes the default
  // course at once.
  raise(sig);
  errno = saved_errno;
}

void Wake() {
  if (wake_pipe[1] >= 0) {
    char byte = 1;
    // The pipe does not block, so a full one drops the byte; the unread bytes already wake the
    // reader.
    [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
  }
}

void OnNotedSignal(int) {
  int saved_errno = errno;
  terminal_changed = 1;
  Wake();
  errno = saved_errno;
}

void OnStop(int) {
  int saved_errno = errno;
  RestoreFromHandler();
  // SIGTSTP is blocked while its own handler runs, so it needs both the default action and the
  // unblocking for the raise to stop the program here.
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Continued: the display puts its modes back on SIGCONT.
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  errno = saved_errno;
}

}  // namespace

void InstallTerminalSignalHandlers() {
  if (installed) return;
  installed = true;
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kEndingSignals) sigaction(sig, &action, nullptr);
  action.sa_handler = OnNotedSignal;
  action.sa_flags = SA_RESTART;
  for (int sig : kNotedSignals) sigaction(sig, &action, nullptr);
  action.sa_handler = OnStop;
  action.sa_flags = 0;
  sigaction(SIGTSTP, &action, nullptr);
}

void SetTerminalRestore(int fd, const termios& modes, std::string_view bytes) {
  // Fills the copy not in use, then publishes it: -1 leads to 0, 0 to 1, 1 to 0. A signal midway
  // still finds the earlier copy whole.
  int next = valid_copy.load() == 0 ? 1 : 0;
  RestoreInfo& info = restore_copies[next];
  info.fd = fd;
  info.modes = modes;
  // Longer sequences are cut: of 600 bytes the first 512 are kept.
  info.length =
      bytes.size() < sizeof info.bytes ? bytes.size() : sizeof info.bytes;
  std::memcpy(info.bytes, bytes.data(), info.length);
  valid_copy.store(next);
}

void ClearTerminalRestore() { valid_copy.store(-1); }

int SignalWakeFd() { return wake_pipe[0]; }

bool TakeTerminalChanged() {
  // Drained before the flag is read: a signal that comes after the drain leaves its byte behind,
  // so the next wait wakes at once.
  if (wake_pipe[0] >= 0) {
    char buf[64];
    while (read(wake_pipe[0], buf, sizeof buf) > 0) {
    }
  }
  if (!terminal_changed) return false;
  terminal_changed = 0;
  return true;
}

}  // namespace routepik
