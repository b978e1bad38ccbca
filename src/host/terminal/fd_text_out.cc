#include "host/fd_text_out.h"

#include "host/endings.h"
#include "host/file_system.h"
#include "host/terminal/fd_output.h"

namespace routepik {
namespace {

// What kBlocks holds back: the size of a pipe's atomic write.
constexpr size_t kBlock = 4096;

}  // namespace

FdTextOut::~FdTextOut() { Flush(); }

void FdTextOut::Write(std::string_view bytes) {
  if (error_ != 0 || bytes.empty()) return;
  if (tied_ != nullptr) tied_->Flush();
  held_ += bytes;
  const bool now = holding_ == Holding::kNothing ||
                   (holding_ == Holding::kLines &&
                    bytes.find('\n') != std::string_view::npos) ||
                   held_.size() >= kBlock;
  if (now) Flush();
}

void FdTextOut::Flush() {
  if (held_.empty() || error_ != 0) return;
  const int rc = WriteWholly(fd_, held_);
  held_.clear();
  if (rc == 0) return;
  error_ = rc;
  if (fd_ == kStandardOutput) OutputWriteFailed();
}

}  // namespace routepik
