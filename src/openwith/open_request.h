// src/openwith/ holds the open-with workflow: the command line split, the
// association files, the program chooser, the launch script and teaching
// a new kind of file. It uses screens/, console/ and base/.
//
// The open-with workflow's start: the command line split into OpenPaths, the
// target check, the title screen and the association lookup.
#ifndef ROUTEPIK_OPENWITH_OPEN_REQUEST_H_
#define ROUTEPIK_OPENWITH_OPEN_REQUEST_H_

#include <string>

namespace routepik {

struct OpenPathsRecord {
  std::string target_file;
  std::string file_manager_directory;
  std::string install_directory;
};
// Set once by the split; read by the rest of the workflow.
extern OpenPathsRecord OpenPaths;

// Runs the workflow on the command text (which the split replaces with the
// target file). Arms the error exit first; every failure inside ends there,
// and so does a command line that could not be carried whole
// (CommandLineIsWhole). Where cmd.exe runs the hook script and the launch
// script (HostInterpreterRunsBatchFiles), so do a command line that cuts a
// name in two (CommandLineCutsAName) and a target that holds a sign cmd.exe
// acts on (CmdActsOnPath): in the launch script's line it would run
// another command.
void RunOpenRequest(std::string& command_text);

// Where cmd.exe runs the hook script, the program's arguments are the words
// cmd.exe split its line into, at blanks outside quotes: an argument that
// holds a blank is a long name the hook quoted, which the split would cut
// in two, taking the rest of it for the file-manager directory. False
// elsewhere: the project's interpreter hands a DOS program its whole
// command tail as one argument.
bool CommandLineCutsAName();

// The split: target file, a blank, the file-manager directory, a blank,
// and the rest as the install directory. False when the text has fewer
// than two blanks.
bool SplitOpenPaths(const std::string& command_text, OpenPathsRecord* paths);

// The first step of an open request, before anything is shown: the
// NEXT.BAT of the file-manager directory the command text names is removed
// (RemoveLaunchScriptQuietly), so that no end but a completed choice (a
// signal, a crash, a terminal that cannot be used, a failure, the
// not-found end) leaves an earlier open's script for the hook script to
// run. A text that does not split names no directory: nothing is removed.
// A command line that cuts a name in two (CommandLineCutsAName) has its
// file-manager directory, whose NEXT.BAT the hook calls, in the argument
// after the target: that directory's is removed.
void ClearEarlierLaunchScript(const std::string& command_text) noexcept;

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_OPEN_REQUEST_H_
