#include "host/terminal/key_input.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdint>
#include <string>

namespace routepik {
namespace {

// The keys of a pipe: bytes are typed into it, and it is closed when the
// input is to end. On Windows the key input takes a handle for its fd.
class TypedPipe {
 public:
#ifdef _WIN32
  TypedPipe() {
    if (!CreatePipe(&read_, &write_, nullptr, 0)) read_ = write_ = nullptr;
  }
  ~TypedPipe() {
    if (read_ != nullptr) CloseHandle(read_);
    EndInput();
  }
  int read_end() const {
    return static_cast<int>(reinterpret_cast<intptr_t>(read_));
  }
  void Type(const std::string& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(write_, bytes.data(),
                          static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
  }
  void EndInput() {
    if (write_ != nullptr) CloseHandle(write_);
    write_ = nullptr;
  }

 private:
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
#else
  TypedPipe() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~TypedPipe() {
    if (fds_[0] >= 0) close(fds_[0]);
    EndInput();
  }
  int read_end() const { return fds_[0]; }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
#endif
};

// Every key waiting, each followed by "|".
std::string Keys(KeyInput* input) {
  std::string keys;
  while (input->HasKey()) keys += input->NextKey() + "|";
  return keys;
}

// Keys typed at something that hides the screen are dropped; Escape, q, Q
// and Ctrl+C among them ask to leave, other keys (Alt+q too) do not.
TEST(KeyInputTest, DroppedKeysThatAskToLeave) {
  struct Case {
    const char* typed;
    bool leave;
  } cases[] = {
      {"ax\x1b[A", false}, {"\x1bq", false}, {"q", true},
      {"Q", true},         {"\x03", true},   {"\x1b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypedPipe keyboard;
    KeyInput input(keyboard.read_end(), KeyDecoder::Charset::kUtf8);
    input.set_dropping_keys(true);
    keyboard.Type(c.typed);
    input.Read();
    keyboard.EndInput();
    input.Read();
    input.FlushLoneEsc();  // the input has ended: a lone ESC is Escape
    EXPECT_FALSE(input.HasKey());
    EXPECT_EQ(input.leave_asked(), c.leave);
  }
}

TEST(KeyInputTest, KeysThenTheEnd) {
  TypedPipe keyboard;
  KeyInput input(keyboard.read_end(), KeyDecoder::Charset::kUtf8);
  keyboard.Type("ab\x1b[A");
  input.Read();
  EXPECT_FALSE(input.Ended());
  EXPECT_EQ(Keys(&input), std::string("a|b|") + '\0' + "H|");
  keyboard.EndInput();
  input.Read();
  EXPECT_TRUE(input.Ended());
  // Ended: waiting returns at once.
  KeyInput::Ready ready = input.Wait(-1);
  EXPECT_FALSE(ready.input);
}

// A lone ESC is the Escape key once nothing followed it in time, or at
// once when the input has ended; the wait for its rest is bounded.
TEST(KeyInputTest, LoneEscBecomesTheEscapeKey) {
  for (bool end : {false, true}) {
    SCOPED_TRACE(end ? "input ended" : "input open");
    TypedPipe keyboard;
    KeyInput input(keyboard.read_end(), KeyDecoder::Charset::kUtf8);
    keyboard.Type("\x1b");
    if (end) keyboard.EndInput();
    input.Read();
    EXPECT_FALSE(input.HasKey());
    if (!end) input.Wait(-1);
    input.FlushLoneEsc();
    EXPECT_EQ(Keys(&input), "\x1b|");
  }
}

TEST(KeyInputTest, DroppedKeysWhileSet) {
  TypedPipe keyboard;
  KeyInput input(keyboard.read_end(), KeyDecoder::Charset::kUtf8);
  input.set_dropping_keys(true);
  keyboard.Type("ab");
  input.Read();
  EXPECT_EQ(Keys(&input), "");
  // A lone ESC decoded at the end is dropped too.
  keyboard.Type("\x1b");
  input.Read();
  input.Wait(-1);
  input.FlushLoneEsc();
  EXPECT_EQ(Keys(&input), "");
  input.set_dropping_keys(false);
  keyboard.Type("c");
  input.Read();
  EXPECT_EQ(Keys(&input), "c|");
}

TEST(KeyInputTest, NoDescriptorHasEnded) {
  KeyInput input(-1, KeyDecoder::Charset::kUtf8);
  EXPECT_TRUE(input.Ended());
  input.Read();
  EXPECT_FALSE(input.HasKey());
}

}  // namespace
}  // namespace routepik
