#include "testing/recording_process_starter.h"

namespace routepik {

ProcessResult RecordingProcessStarter::Run(const ProcessRequest& request) {
  requests.push_back(request);
  if (on_run) on_run(request);
  return result;
}

}  // namespace routepik
