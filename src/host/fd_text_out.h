// Text written to a descriptor of this process (standard output or error),
// held back in a buffer as the descriptor suits.
#ifndef ROUTEPIK_HOST_FD_TEXT_OUT_H_
#define ROUTEPIK_HOST_FD_TEXT_OUT_H_

#include <string>
#include <string_view>

#include "base/text_out.h"

namespace routepik {

// How much a FdTextOut holds back before it writes.
enum class Holding {
  kNothing,  // each piece is written at once (messages)
  kLines,    // up to the end of a line (a terminal)
  kBlocks,   // some kilobytes (a pipe, a file)
};

class FdTextOut : public TextOut {
 public:
  // When tied is given, it is flushed before this writes, so that what
  // both write reaches a shared terminal in the order it was written.
  FdTextOut(int fd, Holding holding, TextOut* tied = nullptr)
      : fd_(fd), holding_(holding), tied_(tied) {}
  // Flushes.
  ~FdTextOut() override;

  void Write(std::string_view bytes) override;
  void Flush() override;

  // 0, or the error number of the first write that failed. A write to
  // standard output that failed calls OutputWriteFailed (host/endings.h)
  // first, which may end the process. After a failure the rest is
  // dropped.
  int error() const { return error_; }

 private:
  int fd_;
  Holding holding_;
  TextOut* tied_;
  std::string held_;
  int error_ = 0;
};

}  // namespace routepik

#endif  // ROUTEPIK_HOST_FD_TEXT_OUT_H_
