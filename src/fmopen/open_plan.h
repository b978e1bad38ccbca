// What fm-open does with a file, decided before anything runs.
#ifndef ROUTEPIK_FMOPEN_OPEN_PLAN_H_
#define ROUTEPIK_FMOPEN_OPEN_PLAN_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/clicked_file.h"

namespace routepik {

struct OpenPlan {
  // Empty when the file is routed; otherwise why not, a line for the
  // terminal (names quoted through QuotedName or ConsoleText).
  std::string refusal;
  // Whether the fallback opener may take the file instead (it exists).
  bool may_fall_back = false;
  // A program file that fm-open runs itself (--run-programs): nothing
  // else of the plan is filled in but host_path.
  bool run_program = false;
  std::string host_path;  // the file as a host opener is given it
  std::string dos_path;   // CP437, with short names: %1 of the batch file
  std::string host_dir;   // the file-manager directory
  // Host path of the extension's batch file: its own in the file-manager
  // directory, else the install directory's hook script EXT.BAT, which
  // runs as its copy would.
  std::string batch_path;
  std::string batch_name;  // "TXT.BAT", the name the file manager runs
  // Whether the batch file starts routepik (StartsRoutepik): then an
  // earlier open's NEXT.BAT goes before it runs, and what routepik tells
  // of its end is read afterwards. The command word that starts it.
  bool starts_routepik = false;
  std::string routepik_word;
  // The routed file as the interpreter checks it when the program starts:
  // dos_path, the host path it leads to now, and which file it is.
  ClickedFile clicked;
};

// What opening file from the file-manager directory fm_dir does. A
// program file (IsProgramFile) is refused, or run when run_programs.
OpenPlan PlanFileManagerOpen(const std::string& file, const std::string& fm_dir,
                             bool run_programs = false);

// The extension whose batch file opens a file (CP437, upper case): that of
// its host name, the file manager's, when DOS can spell it; else that of
// its DOS name (which a short name the volume stores may cut: "photo
// 2024.jpeg" runs JPEG.BAT, and routepik, handed PHOTO2~1.JPE, reads the
// kind JPE); "" when it has none.
std::string BatchFileExtension(const std::string& host_name,
                               const std::string& dos_name);

// Whether an argument of fm-open (a FILE or the file-manager directory)
// is a DOS path, by one rule on every platform: one that names an
// existing host file or directory is that host path; otherwise one that
// begins with a drive letter, a colon and a backslash or slash is a DOS
// path; anything else is a host path, relative to the current directory,
// in which a backslash is part of a name.
bool IsDosPathArgument(const std::string& text);

// Whether a file is a program: an executable regular file that is an ELF
// binary or a script that begins with "#!". A file that only looks
// executable (every file of a vfat mount) is none.
bool IsProgramFile(const std::string& host_path);

// An absolute host path with "." and ".." taken out and slashes single;
// symbolic links stay, so the path is the one the user sees.
std::string AbsoluteHostPath(const std::string& path);

// Whether a command word names routepik: ROUTEPIK, ROUTEPIK.EXE or
// ROUTEPIK.COM in any directory, in any case.
bool IsRoutepikWord(std::string_view word);

// Whether a batch file's lines start routepik: a line whose command word
// (after "@" and "CALL") is a routepik word.
bool StartsRoutepik(const std::vector<std::string>& lines);
// That command word as the first such line writes it ("" when none).
std::string RoutepikWordOf(const std::vector<std::string>& lines);

// The host directory that a file-manager directory argument names (by
// the rule of IsDosPathArgument), or nullopt when it is no directory.
std::optional<std::string> FileManagerHostDirectory(const std::string& dir);

}  // namespace routepik

#endif  // ROUTEPIK_FMOPEN_OPEN_PLAN_H_
