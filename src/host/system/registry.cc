#include "host/registry.h"

namespace routepik {

Registry& PlatformRegistry();

namespace {

Registry*& Installed() {
  static Registry* installed = nullptr;
  return installed;
}

}  // namespace

Registry& CurrentRegistry() {
  return Installed() != nullptr ? *Installed() : PlatformRegistry();
}

void InstallRegistry(Registry* registry) { Installed() = registry; }

}  // namespace routepik
