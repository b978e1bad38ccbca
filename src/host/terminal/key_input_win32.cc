// The keys of an input handle on Windows. A pipe is read as far as it
// holds bytes (PeekNamedPipe), so that no read waits; a file or a device
// that is no console is read as it comes, its end being the end of the
// input; a console's key events give the characters they type.
#include <windows.h>
// The file system's RemoveDirectory, not the Win32 macro of that name.
#undef RemoveDirectory

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/cp437.h"
#include "host/file_system.h"
#include "host/terminal/key_input.h"
#include "host/terminal/size_notice.h"

namespace routepik {
namespace {

int64_t MonotonicMicros() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return now.QuadPart / frequency.QuadPart * 1'000'000 +
         now.QuadPart % frequency.QuadPart * 1'000'000 / frequency.QuadPart;
}

HANDLE HandleOf(int fd) {
  if (fd == kStandardInput) return GetStdHandle(STD_INPUT_HANDLE);
  return reinterpret_cast<HANDLE>(intptr_t{fd});
}

enum class Kind { kPipe, kConsole, kFile };

Kind KindOf(HANDLE handle) {
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return Kind::kConsole;
  return GetFileType(handle) == FILE_TYPE_PIPE ? Kind::kPipe : Kind::kFile;
}

// How long a wait on a pipe sleeps between looks: a pipe's handle cannot
// be waited on for data.
constexpr DWORD kPipeLookMs = 10;

}  // namespace

KeyInput::KeyInput(int fd, KeyDecoder::Charset charset)
    : fd_(fd), decoder_(charset), ended_(fd < 0) {}

void KeyInput::Read() {
  if (ended_) return;
  const HANDLE handle = HandleOf(fd_);
  const Kind kind = KindOf(handle);
  for (int rounds = 0; rounds < 64 && !ended_; ++rounds) {
    const size_t room = std::min<size_t>(4096, decoder_.Room());
    if (room == 0) return;
    char buf[4096];
    DWORD got = 0;
    if (kind == Kind::kConsole) {
      DWORD waiting = 0;
      if (!GetNumberOfConsoleInputEvents(handle, &waiting) || waiting == 0) {
        return;
      }
      INPUT_RECORD records[32];
      if (!ReadConsoleInputW(handle, records, 32, &got)) return;
      std::string bytes;
      for (DWORD i = 0; i < got; ++i) {
        const INPUT_RECORD& r = records[i];
        if (r.EventType == KEY_EVENT && r.Event.KeyEvent.bKeyDown &&
            r.Event.KeyEvent.uChar.UnicodeChar != 0) {
          AppendUtf8(static_cast<char32_t>(r.Event.KeyEvent.uChar.UnicodeChar),
                     &bytes);
        }
      }
      if (bytes.empty()) continue;
      decoder_.Feed(bytes);
    } else {
      if (kind == Kind::kPipe) {
        DWORD available = 0;
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) {
          ended_ = true;  // the writer has gone
          return;
        }
        if (available == 0) return;
      }
      if (!ReadFile(handle, buf, static_cast<DWORD>(room), &got, nullptr) ||
          got == 0) {
        ended_ = true;
        return;
      }
      decoder_.Feed(std::string_view(buf, got));
    }
    last_byte_us_ = MonotonicMicros();
    DropKeys();
  }
}

void KeyInput::FlushLoneEsc() {
  if (!decoder_.EscPending()) return;
  if (ended_ ||
      MonotonicMicros() - last_byte_us_ >= KeyDecoder::kEscDelayMs * 1000) {
    decoder_.Flush();
    DropKeys();
  }
}

KeyInput::Ready KeyInput::Wait(int timeout_ms, int) {
  Ready ready;
  if (decoder_.HasKey() || ended_) return ready;
  if (decoder_.EscPending()) {
    const int64_t left =
        KeyDecoder::kEscDelayMs * 1000 - (MonotonicMicros() - last_byte_us_);
    const int left_ms =
        static_cast<int>(std::max<int64_t>(0, (left + 999) / 1000));
    timeout_ms = timeout_ms < 0 ? left_ms : std::min(timeout_ms, left_ms);
  }
  const HANDLE handle = HandleOf(fd_);
  switch (KindOf(handle)) {
    case Kind::kConsole:
      ready.input =
          WaitForSingleObject(handle, timeout_ms < 0
                                          ? INFINITE
                                          : static_cast<DWORD>(timeout_ms)) ==
          WAIT_OBJECT_0;
      break;
    case Kind::kFile:
      ready.input = true;
      break;
    case Kind::kPipe: {
      const int64_t deadline =
          timeout_ms < 0 ? -1 : MonotonicMicros() + int64_t{timeout_ms} * 1000;
      for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) ||
            available > 0) {
          ready.input = true;
          break;
        }
        if (deadline >= 0 && MonotonicMicros() >= deadline) break;
        Sleep(kPipeLookMs);
      }
      break;
    }
  }
  return ready;
}

void KeyInput::DropKeys() {
  if (!dropping_keys_) return;
  while (decoder_.HasKey()) {
    if (LeavesNotice(decoder_.NextKey())) leave_asked_ = true;
  }
}

}  // namespace routepik
