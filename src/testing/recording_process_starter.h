// A ProcessStarter that starts nothing: it records every request and
// answers with `result`; `on_run`, when set, runs in place of the program
// (tests use it to move a fake clock on). A run in place of this process
// is recorded in `in_place` and answered with `in_place_reason`, as a
// program that could not be started is.
#ifndef ROUTEPIK_TESTING_RECORDING_PROCESS_STARTER_H_
#define ROUTEPIK_TESTING_RECORDING_PROCESS_STARTER_H_

#include <functional>
#include <string>
#include <vector>

#include "host/process.h"

namespace routepik {

class RecordingProcessStarter : public ProcessStarter {
 public:
  ProcessResult Run(const ProcessRequest& request) override;
  std::string RunInPlace(const std::vector<std::string>& words) override;

  std::vector<ProcessRequest> requests;
  ProcessResult result;
  std::function<void(const ProcessRequest&)> on_run;
  std::vector<std::vector<std::string>> in_place;
  std::string in_place_reason = "recorded, not run";
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_RECORDING_PROCESS_STARTER_H_
