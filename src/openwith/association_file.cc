#include "openwith/association_file.h"

#include "base/failure.h"
#include "console/text.h"
#include "console/text_file.h"

namespace routepik {

namespace {

constexpr int kFileNumber = 1;

bool IsPlacementCode(char ch) {
  const int code = static_cast<unsigned char>(ch);
  return code == OptionsAfter || code == OptionsBefore || code == NoPlacement;
}

int PlacementCodeOf(const std::string& placement) {
  if (placement == "A") return OptionsAfter;
  if (placement == "B") return OptionsBefore;
  return NoPlacement;
}

}  // namespace

std::string AssociationKind(const std::string& target_file) {
  constexpr size_t kKindLength = 3;
  const std::string last = RightPart(target_file, kKindLength);
  const size_t dot = last.rfind('.');
  if (dot == std::string::npos ||
      last.find_first_of("\\/", dot) != std::string::npos) {
    return last;
  }
  return last.substr(dot + 1);
}

std::string AssociationFileName(const std::string& install_directory,
                                const std::string& target_file) {
  return install_directory + "\\" + AssociationKind(target_file) + ".DAT";
}

void WriteAssociationFile(const EntryList& programs, const EntryList& options,
                          const EntryList& placements,
                          const std::string& file_name,
                          const std::string& directory) {
  OpenForWriting(directory + "\\" + file_name, kFileNumber);
  size_t i = 1;
  // With all slots filled, the last round writes slot 20 and raises i to 21, which ends the loop.
  do {
    WriteText(kFileNumber, programs[i]);
    WriteText(kFileNumber, CharOf(PlacementCodeOf(placements[i])));
    WriteLine(kFileNumber, options[i]);
    ++i;
    // The slot count is tested first, so slot 21 is never looked at.
  } while (i != kEntrySlots && !programs[i].empty());
  CloseFile(kFileNumber);
}

bool SplitAssociationLine(const std::string& line, std::string* program,
                          std::string* placement, std::string* options) {
  // For "P\x11Q\x10o" the search stops at 1, giving program "P", placement "\x11" and options
  // "Q\x10o".
  size_t code_at = 0;
  while (code_at < line.size() && !IsPlacementCode(line[code_at])) ++code_at;
  if (code_at == line.size()) return false;
  *program = line.substr(0, code_at);
  *placement = line.substr(code_at, 1);
  *options = line.substr(code_at + 1);
  return true;
}

int ReadAssociationFile(const std::string& path, EntryList* programs,
                        EntryList* options, EntryList* placements) {
  OpenForReading(path, kFileNumber);
  int n = 1;
  for (;;) {
    // Reading comes before any test for the end, so an empty file fails here.
    const std::string line = ReadLine(kFileNumber);
    const auto slot = static_cast<size_t>(n);
    if (!SplitAssociationLine(line, &(*programs)[slot], &(*placements)[slot],
                              &(*options)[slot])) {
      // The file is still open when this is raised.
      RaiseFailure(kIllegalFunctionCall);
    }
    ++n;
    // After 21 lines n is 22, one past the last slot of the lists.
    if (n == kEntrySlots + 1 || AtEndOfFile(kFileNumber)) break;
  }
  CloseFile(kFileNumber);
  return n - 1;
}

}  // namespace routepik
