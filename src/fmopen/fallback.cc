#include "fmopen/fallback.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/console_text.h"
#include "base/cp437.h"
#include "base/failure.h"
#include "base/host_error.h"
#include "fmopen/end_report.h"
#include "fmopen/hook_run.h"
#include "host/environment.h"
#include "host/file_system.h"
#include "host/host_path.h"
#include "host/process.h"
#include "openwith/launch_script.h"

namespace routepik {
namespace {

constexpr char kFallbackVariable[] = "ROUTEPIK_FALLBACK";
constexpr size_t kTextProbe = 4096;

bool IsSet(const char* name) {
  const std::optional<std::string> value = GetEnvironment(name);
  return value && !value->empty();
}

// Whether run-mailcap finds a view rule for the file; what it prints is
// for people and goes nowhere.
bool MailcapViews(const std::string& run_mailcap,
                  const std::string& host_path) {
  FileSystem& fs = CurrentFileSystem();
  const int null = fs.Open(NullDevicePath(), OpenMode::kReadWrite);
  if (null < 0) return false;
  ProcessRequest request;
  request.program = run_mailcap;
  request.arguments = {"--action=view", "--norun", host_path};
  request.output = null;
  request.error = null;
  std::fflush(nullptr);
  const ProcessResult result = CurrentProcessStarter().Run(request);
  fs.Close(null);
  return result.start_error == HostError::kNone && result.exit_code == 0;
}

}  // namespace

std::vector<std::string> FallbackWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool IsTextFile(const std::string& host_path) {
  FileSystem& fs = CurrentFileSystem();
  const int fd = fs.Open(host_path, OpenMode::kRead);
  if (fd < 0) return false;
  std::string head;
  char buf[kTextProbe];
  for (int64_t n; head.size() < kTextProbe &&
                  (n = fs.Read(fd, buf, kTextProbe - head.size())) > 0;) {
    head.append(buf, static_cast<size_t>(n));
  }
  fs.Close(fd);
  if (head.find('\0') != std::string::npos) return false;
  size_t at = 0;
  while (at < head.size()) {
    const size_t start = at;
    char32_t ch;
    if (!DecodeUtf8(head, &at, &ch)) {
      // Only a character that the probe's end cut short may be broken.
      const unsigned char lead = static_cast<unsigned char>(head[start]);
      return head.size() == kTextProbe && at == head.size() && lead >= 0xC2 &&
             lead <= 0xF4;
    }
  }
  return true;
}

std::vector<std::string> FallbackFor(const std::string& host_path) {
  if (const std::optional<std::string> text =
          GetEnvironment(kFallbackVariable)) {
    return FallbackWords(*text);
  }
  if ((IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) &&
      FindProgramOnPath("xdg-open")) {
    return {"xdg-open"};
  }
  if (const std::optional<std::string> run_mailcap =
          FindProgramOnPath("run-mailcap")) {
    if (FindProgramOnPath("see") && MailcapViews(*run_mailcap, host_path)) {
      return {"see"};
    }
  }
  if (IsTextFile(host_path)) {
    std::vector<std::string> pager =
        FallbackWords(GetEnvironment("PAGER").value_or(""));
    if (!pager.empty()) return pager;
    if (FindProgramOnPath("less")) return {"less"};
  }
  return {};
}

std::string NoFallbackReason() {
  return "no opener takes it instead: ROUTEPIK_FALLBACK names the program "
         "for files routepik does not open";
}

bool OpenerIsBatchFile(const std::vector<std::string>& words) {
  if (words.empty() || !HostRunsBatchFiles()) return false;
  const std::string program = FindProgramOnPath(words[0]).value_or(words[0]);
  if (program.size() < 4) return false;
  std::string extension = program.substr(program.size() - 4);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".bat" || extension == ".cmd";
}

int RunFallback(const std::vector<std::string>& words,
                const std::string& host_path, bool in_place) {
  // No quoting keeps cmd.exe from acting on "%" and "!", and a batch file
  // that uses its parameter unquoted acts on the rest.
  if (CmdActsOnPath(host_path) && OpenerIsBatchFile(words)) {
    return EndWithReason(
        "the fallback opener " + QuotedName(words[0]) +
        " is a batch file, and cmd.exe, which runs it, would act on a "
        "character of " +
        QuotedName(host_path) + " (& | < > ^ ( ) % !): not starting it");
  }
  std::vector<std::string> line = words;
  // A relative path that begins with "-" would be taken for an option.
  line.push_back(host_path[0] == '-' ? "./" + host_path : host_path);
  const std::optional<std::string> kept = GetEnvironment(kFallbackVariable);
  SetEnvironment(kFallbackVariable, "");
  std::fflush(nullptr);
  std::string reason;
  if (in_place) {
    reason = CurrentProcessStarter().RunInPlace(line);
  } else if (const std::optional<std::string> program =
                 FindProgramOnPath(line[0])) {
    ProcessRequest request;
    request.program = *program;
    request.arguments.assign(line.begin() + 1, line.end());
    ProcessResult result;
    {
      const EndingsPassedOn passed_on;
      result = CurrentProcessStarter().Run(request);
    }
    if (result.start_error == HostError::kNone) {
      SetEnvironment(kFallbackVariable, kept);
      return result.exit_code;
    }
    reason = FailureMessage(
        FailureOfHostResult(HostErrorResult(result.start_error)));
  } else {
    reason = "not found";
  }
  SetEnvironment(kFallbackVariable, kept);
  return EndWithReason(
      "cannot start the fallback opener " + QuotedName(line[0]) + ": " + reason,
      kExitFallbackNotStarted);
}

}  // namespace routepik
