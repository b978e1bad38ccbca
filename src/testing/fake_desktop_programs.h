// Desktop programs given by a test: installed while the object lives
// (host/desktop_programs.h), the host's own (none) put back at its end.
#ifndef ROUTEPIK_TESTING_FAKE_DESKTOP_PROGRAMS_H_
#define ROUTEPIK_TESTING_FAKE_DESKTOP_PROGRAMS_H_

#include <map>
#include <string>
#include <vector>

#include "host/desktop_programs.h"

namespace routepik {

class FakeDesktopPrograms : public DesktopPrograms {
 public:
  FakeDesktopPrograms() { InstallDesktopPrograms(this); }
  ~FakeDesktopPrograms() override { InstallDesktopPrograms(nullptr); }
  FakeDesktopPrograms(const FakeDesktopPrograms&) = delete;
  FakeDesktopPrograms& operator=(const FakeDesktopPrograms&) = delete;

  std::vector<DesktopProgram> ForType(const std::string& mime_type) override {
    asked.push_back(mime_type);
    auto found = programs.find(mime_type);
    return found == programs.end() ? std::vector<DesktopProgram>{}
                                   : found->second;
  }

  bool HasDatabase() const override { return has_database; }

  // The programs of each type, the default first where there is one.
  std::map<std::string, std::vector<DesktopProgram>> programs;
  std::vector<std::string> asked;
  // False stands for a host without the database (Windows).
  bool has_database = true;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_FAKE_DESKTOP_PROGRAMS_H_
