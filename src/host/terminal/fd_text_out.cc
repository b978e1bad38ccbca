#include "host/fd_text_out.h"

#include <cerrno>

#include "host/endings.h"
#include "host/file_system.h"
#include "host/process.h"
#include "host/standard_text.h"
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
  // A Windows console shows the text right only as UTF-16, which the
  // standard streams' own writer gives it; elsewhere the bytes go as they
  // are, and the host's error is kept.
  const bool console_text =
      HostRunsBatchFiles() && (fd_ == kStandardOutput || fd_ == kStandardError);
  const int rc = console_text ? (WriteStandardText(fd_, held_) ? 0 : EIO)
                              : WriteWholly(fd_, held_);
  held_.clear();
  if (rc == 0) return;
  error_ = rc;
  if (fd_ == kStandardOutput) OutputWriteFailed();
}

}  // namespace routepik
