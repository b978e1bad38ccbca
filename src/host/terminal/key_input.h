// The keys of an input descriptor, as both displays read them: the bytes
// waiting on it read without blocking and fed to a key decoder
// (key_decoder.h), which queues the keys; the end of the input noted; a
// lone ESC taken for the Escape key once KeyDecoder::kEscDelayMs have
// passed with nothing after it.
#ifndef ROUTEPIK_HOST_TERMINAL_KEY_INPUT_H_
#define ROUTEPIK_HOST_TERMINAL_KEY_INPUT_H_

#include <cstdint>
#include <string>

#include "host/terminal/key_decoder.h"

namespace routepik {

class KeyInput {
 public:
  // Reads fd; a negative fd is an input that has already ended.
  KeyInput(int fd, KeyDecoder::Charset charset);

  // Reads what fd has ready now, never waiting: no more than leaves room
  // in the decoder's queue (KeyDecoder::Room), so that keys typed far
  // ahead wait in the kernel. The input has ended when fd hangs up, fails,
  // is no descriptor, or is readable with nothing to read.
  void Read();
  // The bytes fed so far end inside a sequence (a lone ESC, an unfinished
  // UTF-8 character) and the input has ended or kEscDelayMs have passed
  // since the last byte: they are decoded as they stand.
  void FlushLoneEsc();

  struct Ready {
    bool input = false;  // fd is readable (or hung up)
    bool wake = false;   // the wake handle is readable
  };
  // Sleeps until fd or the wake handle (when not negative) is readable or
  // timeout_ms have passed (negative: no timeout), and no longer than
  // until a pending ESC is due. Returns at once when a key is queued or
  // the input has ended. Reads nothing.
  Ready Wait(int timeout_ms, int wake_handle = -1);

  // While set, the keys decoded from new bytes, and those queued before
  // them, are dropped (keys typed at something that hides the screen);
  // Escape, q, Q or Ctrl+C among them asks to leave (leave_asked).
  void set_dropping_keys(bool dropping) { dropping_keys_ = dropping; }
  bool leave_asked() const { return leave_asked_; }

  bool Ended() const { return ended_; }
  bool HasKey() const { return decoder_.HasKey(); }
  // The oldest queued key, "" when none.
  std::string NextKey() { return decoder_.NextKey(); }
  // For a cursor position report asked of the terminal.
  KeyDecoder& decoder() { return decoder_; }
  int fd() const { return fd_; }

 private:
  void DropKeys();

  int fd_;
  KeyDecoder decoder_;
  bool ended_;
  bool dropping_keys_ = false;
  bool leave_asked_ = false;
  int64_t last_byte_us_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_TERMINAL_KEY_INPUT_H_
