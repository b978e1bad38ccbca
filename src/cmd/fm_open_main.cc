// fm-open FILE [FMDIR]: the file manager's Open (fmopen/fm_open.h).
#include <string>
#include <vector>

#include "fmopen/fm_open.h"
#include "host/host.h"

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return routepik::FileManagerOpen(args);
}
