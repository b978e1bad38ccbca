// Arbitrary file contents read line by line: ReadLine and AtEndOfFile agree
// and reading always ends with "Input past end of file".
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/failure.h"
#include "console/text_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = routepik::FuzzDrive();
  {
    std::ofstream out(dir + "/IN.TXT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data),
              static_cast<std::streamsize>(size));
  }
  routepik::OpenForReading("C:\\IN.TXT", 1);
  size_t consumed = 0;
  while (!routepik::AtEndOfFile(1)) {
    consumed += routepik::ReadLine(1).size() + 1;
    if (consumed > size + 1) std::abort();
  }
  try {
    routepik::ReadLine(1);
    std::abort();
  } catch (const routepik::Failure& f) {
    if (f.code() != routepik::kInputPastEndOfFile) std::abort();
  }
  routepik::CloseFile(1);
  return 0;
}
