#include "testing/recording_process_starter.h"

#include "host/dos_directory.h"

namespace routepik {

ProcessResult RecordingProcessStarter::Run(const ProcessRequest& request) {
  requests.push_back(request);
  if (on_run) on_run(request);
  // As a program that had run may have changed directories.
  ForgetDosViews();
  return result;
}

std::string RecordingProcessStarter::RunInPlace(
    const std::vector<std::string>& words) {
  in_place.push_back(words);
  return in_place_reason;
}

}  // namespace routepik
