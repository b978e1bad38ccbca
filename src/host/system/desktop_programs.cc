#include "host/desktop_programs.h"

namespace routepik {
namespace {

class NoDesktopPrograms : public DesktopPrograms {
 public:
  std::vector<DesktopProgram> ForType(const std::string&) override {
    return {};
  }
  bool HasDatabase() const override { return false; }
};

DesktopPrograms*& Installed() {
  static DesktopPrograms* installed = nullptr;
  return installed;
}

}  // namespace

DesktopPrograms& CurrentDesktopPrograms() {
  static NoDesktopPrograms none;
  return Installed() != nullptr ? *Installed() : none;
}

void InstallDesktopPrograms(DesktopPrograms* programs) {
  Installed() = programs;
}

}  // namespace routepik
