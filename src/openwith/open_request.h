// src/openwith/ holds the open-with workflow: the command line split, the
// association files, the program chooser, the launch script and teaching
// a new kind of file. It uses console/ and screens/.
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
// target file). Arms the error exit first; every failure inside ends there.
void RunOpenRequest(std::string& command_text);

}  // namespace routepik

#endif  // ROUTEPIK_OPENWITH_OPEN_REQUEST_H_
