// fm-open FILE [FMDIR]: the file manager's Open (fmopen/fm_open.h).
#include <string>
#include <vector>

#include "fmopen/fm_open.h"
#include "host/endings.h"
#include "host/host.h"

int main(int argc, char** argv) {
  routepik::InstallHost(&routepik::PlatformHost());
  // Its output is text for a pipe as much as for a terminal.
  routepik::EndWhenOutputReaderGoes(true);
  std::vector<std::string> args = routepik::ProgramArguments(argc, argv);
  return routepik::FileManagerOpen(args);
}
