// POSIX has no registry: no classes to read, none to write.
#include "base/host_error.h"
#include "host/registry.h"

namespace routepik {
namespace {

class NoRegistry : public Registry {
 public:
  bool HasRegistry() const override { return false; }
  bool KeyExists(RegistryRoot, const std::string&) override { return false; }
  std::optional<std::string> Value(RegistryRoot, const std::string&,
                                   const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> ValueNames(RegistryRoot,
                                      const std::string&) override {
    return {};
  }
  std::vector<std::string> SubKeys(RegistryRoot, const std::string&) override {
    return {};
  }
  int SetValue(RegistryRoot, const std::string&, const std::string&,
               const std::string&) override {
    return -static_cast<int>(HostError::kAccessDenied);
  }
  int DeleteKey(RegistryRoot, const std::string&) override { return 0; }
};

}  // namespace

Registry& PlatformRegistry() {
  static NoRegistry none;
  return none;
}

}  // namespace routepik
