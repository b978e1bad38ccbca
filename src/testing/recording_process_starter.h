// A ProcessStarter that starts nothing: it records every request and
// answers with `result`; `on_run`, when set, runs in place of the program
// (tests use it to move a fake clock on).
#ifndef ROUTEPIK_TESTING_RECORDING_PROCESS_STARTER_H_
#define ROUTEPIK_TESTING_RECORDING_PROCESS_STARTER_H_

#include <functional>
#include <vector>

#include "host/process.h"

namespace routepik {

class RecordingProcessStarter : public ProcessStarter {
 public:
  ProcessResult Run(const ProcessRequest& request) override;

  std::vector<ProcessRequest> requests;
  ProcessResult result;
  std::function<void(const ProcessRequest&)> on_run;
};

}  // namespace routepik

#endif  // ROUTEPIK_TESTING_RECORDING_PROCESS_STARTER_H_
