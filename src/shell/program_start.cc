#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/dos_chars.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "console/dos_name.h"
#include "console/end_status.h"
#include "console/text.h"
#include "host/dos_directory.h"
#include "host/environment.h"
#include "host/file_replacement.h"
#include "host/file_system.h"
#include "host/process.h"
#include "shell/batch_file.h"
#include "shell/command_line.h"
#include "shell/interpreter.h"
#include "shell/messages.h"
#include "shell/program_search.h"

namespace routepik {
namespace {

bool IsNulDevice(const std::string& target) {
  std::string upper = UpperCase(target);
  // The colon goes first because ':' also counts as a separator below: "C:\TMP\nul:" becomes
  // "C:\TMP\NUL" and then "NUL", whereas cutting at the last colon would leave nothing. "NUL.TXT"
  // does not match.
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  size_t sep = upper.find_last_of("\\/:");
  if (sep != std::string::npos) upper = upper.substr(sep + 1);
  return upper == "NUL";
}

bool IsConsoleDevice(const std::string& target) {
  std::string upper = UpperCase(target);
  return upper == "CON" || upper == "CON:";
}

}  // namespace

Interpreter::RedirectionScope::RedirectionScope(Interpreter& interpreter)
    : interpreter_(interpreter),
      output_(interpreter.output_),
      output_fd_(interpreter.output_fd_),
      input_fd_(interpreter.input_fd_) {}

// The fields are restored before the files close, so the interpreter is never left holding a
// closed descriptor.
Interpreter::RedirectionScope::~RedirectionScope() {
  interpreter_.output_ = output_;
  interpreter_.output_fd_ = output_fd_;
  interpreter_.input_fd_ = input_fd_;
  for (int fd : opened_) interpreter_.fs_.Close(fd);
}

bool Interpreter::RefusedOntoClickedFile(
    const std::vector<Redirection>& redirections) {
  if (!clicked_) return false;
  for (const Redirection& r : redirections) {
    if (IsNulDevice(r.target) || IsConsoleDevice(r.target)) continue;
    bool onto = IsClickedWord(r.target);
    if (!onto && !r.target.empty()) {
      // Any other name of the file: another spelling, a link, a second
      // hard link; the name as the redirection would open it.
      try {
        HostStat st;
        onto = fs_.Stat(HostPathOf(FullDosPath(r.target)), &st) == 0 &&
               st.exists && st.volume == clicked_->volume &&
               st.file_index == clicked_->file_index;
      } catch (const Failure&) {
      }
    }
    if (!onto) continue;
    const char* sign = r.kind == Redirection::kInput    ? "<"
                       : r.kind == Redirection::kAppend ? ">>"
                                                        : ">";
    refused_redirection_ = sign + r.target;
    WriteLine(kOntoClickedFilePrefix + *refused_redirection_ +
              kOntoClickedFileSuffix);
    last_exit_code_ = 1;
    if (batch_depth_ > 0) batches_ended_ = true;
    return true;
  }
  return false;
}

// Returns nullptr on success, otherwise the message to show. Redirections apply from left to right
// and the last one wins: "> A > B" creates both files but writes to B. After a failure the earlier
// ones stay in force until the scope ends.
const char* Interpreter::Redirect(const std::vector<Redirection>& redirections,
                                  RedirectionScope& scope) {
  for (const Redirection& r : redirections) {
    bool input = r.kind == Redirection::kInput;
    if (IsNulDevice(r.target)) {
      if (input) {
        input_fd_ = NulDescriptor();
      } else {
        output_ = OutputKind::kNul;
      }
      continue;
    }
    if (!input && IsConsoleDevice(r.target)) {
      output_ = OutputKind::kConsole;
      continue;
    }
    int fd = -1;
    try {
      if (r.target.empty()) RaiseFailure(kBadFileName);
      DosPath path = FullDosPath(r.target);
      if (HasWildcards(path)) RaiseFailure(kBadFileName);
      std::string host = HostPathOf(path);
      if (input) {
        fd = fs_.Open(host, OpenMode::kRead);
      } else {
        // Output goes where the name leads only inside the drive map, and
        // never into a read-only file; the file is written in place, as
        // the program's output arrives.
        std::string target;
        HostStat st;
        // The result is first a status: 0 lets the open below replace it with a descriptor, while
        // a negative one other than access denied ends in the general message.
        fd = CheckWriteTarget(fs_, host, &target, &st);
        if (HostErrorOf(fd) == HostError::kAccessDenied) {
          return kAccessDeniedMessage;
        }
        if (fd == 0) {
          fd = fs_.Open(target, r.kind == Redirection::kAppend
                                    ? OpenMode::kCreateOrAppend
                                    : OpenMode::kCreateOrTruncate);
        }
      }
    } catch (const Failure&) {
      fd = -1;
    }
    if (fd < 0) return input ? kFileNotFoundMessage : kFileCreationErrorMessage;
    // Recorded at once, so the file is closed even if a later redirection fails. The descriptor
    // from NulDescriptor is not recorded and stays open.
    scope.opened_.push_back(fd);
    if (input) {
      input_fd_ = fd;
    } else {
      output_ = OutputKind::kFile;
      output_fd_ = fd;
    }
  }

  return nullptr;
}

bool Interpreter::IsClickedWord(const std::string& word) const {
  return clicked_ && FoldDosName(word) == FoldDosName(clicked_->dos_path);
}

bool Interpreter::ClickedFileStands(const std::vector<std::string>& words) {
  if (std::none_of(words.begin(), words.end(),
                   [this](const std::string& w) { return IsClickedWord(w); })) {
    return true;
  }
  auto is_clicked = [this](const std::string& host) {
    HostStat st;
    // Volume and file index identify the file itself, so another file put under the same name
    // counts as changed.
    return fs_.Stat(host, &st) == 0 && st.exists && st.regular &&
           st.volume == clicked_->volume &&
           st.file_index == clicked_->file_index;
  };
  // Both ways to the file must still reach it: the DOS path, by which the
  // menu chose the program and which a DOS program is given, and the host
  // path, which a host program is given.
  bool stands = is_clicked(clicked_->host_path);
  if (stands) {
    try {
      stands = is_clicked(HostPathOf(FullDosPath(clicked_->dos_path)));
    } catch (const Failure&) {
      stands = false;
    }
  }
  if (stands) return true;
  WriteLine(std::string(kClickedFileChangedPrefix) + clicked_->dos_path +
            kClickedFileChangedSuffix);
  last_exit_code_ = 1;
  if (batch_depth_ > 0) batches_ended_ = true;
  return false;
}

void Interpreter::StartProgram(const std::string& word, const std::string& tail,
                               BatchState* batch, bool called) {
  std::optional<FoundProgram> found = FindProgram(word);
  if (!found) {
    last_start_ = StartTry{word, StartTry::Result::kNotFound};
    WriteLine(kBadCommandMessage);
    return;
  }
  if (found->kind == ProgramKind::kBatch) {
    std::vector<std::string> parameters{word};
    for (std::string& w : SplitWords(tail)) parameters.push_back(std::move(w));
    if (batch != nullptr && !called) {
      batch->chain.emplace(found->host_path, std::move(parameters));
    } else {
      RunBatchFile(found->host_path, parameters);
    }
    return;
  }

  const std::vector<std::string> words = SplitWords(tail);
  if (!ClickedFileStands(words)) return;

  ProcessRequest request;
  request.program = found->host_path;
  if (found->kind == ProgramKind::kDosProgram) {
    if (!tail.empty()) request.arguments.push_back(Cp437ToUtf8(tail));
    request.tail_as_is = true;
  } else {
    request.arguments = HostArguments(tail);
    // The file that was clicked, by the path it was clicked under, rather
    // than by what its DOS name resolves to at this moment.
    for (size_t i = 0; i < words.size() && i < request.arguments.size(); ++i) {
      if (IsClickedWord(words[i])) request.arguments[i] = clicked_->host_path;
    }
  }
  request.input = input_fd_;
  if (output_ == OutputKind::kFile) request.output = output_fd_;
  if (output_ == OutputKind::kNul) request.output = NulDescriptor();

  // The file in which routepik tells how it ended is for the DOS program
  // that is routepik, never for a host program: one that opened a file
  // through fm-open again would have that routepik write its end there.
  const std::optional<std::string> status_file =
      found->kind == ProgramKind::kDosProgram
          ? std::nullopt
          : GetEnvironment(kEndStatusVariable);
  if (status_file) SetEnvironment(kEndStatusVariable, std::nullopt);
  // So is the clicked file's name that fm-open hands routepik.
  const std::optional<std::string> listed_name =
      found->kind == ProgramKind::kDosProgram
          ? std::nullopt
          : GetEnvironment(kListedNameVariable);
  if (listed_name) SetEnvironment(kListedNameVariable, std::nullopt);
  console_.BeforeProgram();
  ProcessResult result = CurrentProcessStarter().Run(request);
  console_.AfterProgram();
  if (status_file) SetEnvironment(kEndStatusVariable, status_file);
  if (listed_name) SetEnvironment(kListedNameVariable, listed_name);
  last_start_ = StartTry{word, StartTry::Result::kNotStarted};
  switch (result.start_error) {
    case HostError::kNone:
      last_exit_code_ = result.exit_code;
      last_start_->result = StartTry::Result::kStarted;
      ++programs_started_;
      break;
    case HostError::kOutOfMemory:
    case HostError::kBusy:
      WriteLine(kInsufficientMemoryMessage);
      break;
    case HostError::kAccessDenied:
      WriteLine(kAccessDeniedMessage);
      break;
    case HostError::kNotFound:
    case HostError::kNotExecutable:
      last_start_->result = StartTry::Result::kNotFound;
      WriteLine(kBadCommandMessage);
      break;
    default:
      WriteLine(kBadCommandMessage);
      break;
  }
}

}  // namespace routepik
