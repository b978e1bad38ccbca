// The file into which the routepik a hook starts writes how it ended
// (console/end_status.h).
#ifndef ROUTEPIK_FMOPEN_STATUS_FILE_H_
#define ROUTEPIK_FMOPEN_STATUS_FILE_H_

#include <cstddef>
#include <string>

namespace routepik {

// Made empty, only this user's, before the hook runs, and named to the
// hook in ROUTEPIK_STATUS; removed when its line has been read, when the
// object goes, or by an ending (a temporary file of the host's table).
class StatusFile {
 public:
  StatusFile();
  ~StatusFile();
  StatusFile(const StatusFile&) = delete;
  StatusFile& operator=(const StatusFile&) = delete;

  // Whether routepik was asked to write there.
  bool made() const { return made_; }

  // What routepik wrote (at most one bounded line, with its end), and the
  // file removed.
  std::string TakeLine();

 private:
  static constexpr size_t kMaxLine = 64 * 1024;

  void Remove();

  std::string path_;
  int slot_ = -1;
  bool made_ = false;
};

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_STATUS_FILE_H_
