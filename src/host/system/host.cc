#include "host/host.h"

#include "host/clock.h"
#include "host/dos_directory.h"
#include "host/endings.h"
#include "host/system/platform_host.h"

namespace routepik {
namespace {

Host* installed_host = nullptr;

}  // namespace

void InstallHost(Host* host) {
  installed_host = host;
  // Another machine: nothing listed on the last one holds.
  ForgetDosViews();
  ForgetListedNames();
  InstallEndingTable();
  PreparePlatformForHost(host);
}

Host& CurrentHost() {
  return installed_host != nullptr ? *installed_host : PlatformHost();
}

Clock& CurrentClock() { return CurrentHost().clock(); }

}  // namespace routepik
