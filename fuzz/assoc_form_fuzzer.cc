// routepik-assoc's readers of outside input: the same bytes as an
// association file, which the check must judge as routepik's reader does
// (it fails exactly when the reader fails, every line read has its line
// number), and as a form to import, whose every accepted line gives the same
// entry back from the form line written for it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "assoc/entry_form.h"
#include "assoc/kind_file.h"
#include "base/failure.h"
#include "console/text_file.h"
#include "fuzz/fuzz_drive.h"
#include "openwith/association_file.h"

namespace {

// The check looks each entry's program up from the file-manager directory
// and on PATH. On the machine's own PATH (thousands of names, every listing
// given its short names) that search took nearly all of an input's time,
// and what it found depended on the machine. The drive as the file-manager
// directory and one small directory on it as PATH keep both outcomes:
// "view" is found, anything else is not.
const std::string& ProgramSearchOnTheDrive() {
  const std::string& dir = routepik::FuzzDrive();
  [[maybe_unused]] static const bool ready = [&dir] {
    const std::string bin = dir + "/BIN";
    if (::mkdir(bin.c_str(), 0755) != 0) std::abort();
    { std::ofstream(bin + "/view") << "#!/bin/sh\n"; }
    if (::chmod((bin + "/view").c_str(), 0755) != 0 ||
        ::setenv("PATH", bin.c_str(), 1) != 0) {
      std::abort();
    }
    return true;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& dir = ProgramSearchOnTheDrive();
  {
    std::ofstream out(dir + "/TXT.DAT", std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const routepik::KindFile f = routepik::LoadKindFile("C:\\", "TXT", dir);
  if (!f.exists || f.line_numbers.size() != f.lines.size()) std::abort();
  bool reader_fails = false;
  try {
    routepik::EntryList programs, options, placements;
    routepik::ReadAssociationFile("C:\\TXT.DAT", &programs, &options,
                                  &placements);
  } catch (const routepik::Failure&) {
    routepik::DiscardAllFiles();
    reader_fails = true;
  }
  if (f.Fails() != reader_fails) std::abort();

  std::istringstream form(bytes);
  std::string line;
  for (bool with_kind : {false, true}) {
    form.clear();
    form.seekg(0);
    while (std::getline(form, line)) {
      std::string why;
      std::optional<routepik::FormEntry> parsed =
          routepik::ParseFormLine(line, with_kind, &why);
      if (!parsed) continue;
      const std::string again_line = routepik::FormLine(
          parsed->entry, with_kind ? &parsed->kind : nullptr);
      std::optional<routepik::FormEntry> again =
          routepik::ParseFormLine(again_line, with_kind, &why);
      if (!again || again->entry != parsed->entry ||
          again->kind != parsed->kind) {
        std::abort();
      }
    }
  }
  return 0;
}
