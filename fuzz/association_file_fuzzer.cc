// Association files as a user may edit them by hand: reading either gives
// 1 to 21 entries whose pieces join back into the lines read, or fails.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/failure.h"
#include "console/text_file.h"
#include "fuzz/fuzz_drive.h"
#include "openwith/association_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = routepik::FuzzDrive();
  {
    std::ofstream out(dir + "/MOD.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data),
              static_cast<std::streamsize>(size));
  }
  routepik::EntryList programs, options, placements;
  try {
    int n = routepik::ReadAssociationFile("C:\\MOD.DAT", &programs, &options,
                                          &placements);
    if (n < 1 || n > 21) std::abort();
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
      if (placements[i].size() != 1) std::abort();
      char code = placements[i][0];
      if (code != 16 && code != 17 && code != 18) std::abort();
      for (char c : programs[i]) {
        if (c == 16 || c == 17 || c == 18) std::abort();
      }
    }
  } catch (const routepik::Failure&) {
    routepik::DiscardAllFiles();
  }
  return 0;
}
