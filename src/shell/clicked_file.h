// The file that fm-open hands on, recorded for the interpreter that starts
// the chosen program, so that the program gets the very file that was
// clicked and never another that has come to answer to its DOS path while
// the menu was shown (a new name taking its short name, a case twin, the
// file replaced).
//
// fm-open records it in the environment variable ROUTEPIK_CLICKED for the
// interpreter it runs the hook script in; an interpreter takes it out of
// the environment when it is made (interpreter.h), so that no program it
// starts sees it. The value is
//
//   VOLUME:INDEX:N:DOS-PATH:M:HOST-PATH
//
// VOLUME and INDEX are the file's volume and file index (HostStat), N and M
// the lengths in bytes of the DOS path (UTF-8, as the environment carries
// text) and of the host path, all in decimal digits; each path is exactly
// that many bytes, so that a name holding ":", digits or any other byte
// reads back as it was written. Nothing may follow the host path.
#ifndef ROUTEPIK_SHELL_CLICKED_FILE_H_
#define ROUTEPIK_SHELL_CLICKED_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace routepik {

inline constexpr char kClickedFileVariable[] = "ROUTEPIK_CLICKED";

struct ClickedFile {
  std::string dos_path;   // CP437, as the hook script gets it in %1
  std::string host_path;  // absolute
  uint64_t volume = 0;
  uint64_t file_index = 0;
};

std::string EncodeClickedFile(const ClickedFile& file);
// nullopt for a value that is not one EncodeClickedFile writes (a DOS path
// that is not UTF-8 of CP437 text among them).
std::optional<ClickedFile> DecodeClickedFile(std::string_view value);

// Reads the variable and removes it from the environment of this process
// and of what it starts; nullopt when it is not set or cannot be read.
std::optional<ClickedFile> TakeClickedFile();

}  // namespace routepik

#endif  // ROUTEPIK_SHELL_CLICKED_FILE_H_
