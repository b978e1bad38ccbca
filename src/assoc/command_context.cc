#include "assoc/command_context.h"

#include "assoc/entry_form.h"
#include "assoc/kind.h"
#include "assoc/terminal_text.h"
#include "base/console_text.h"
#include "base/failure.h"
#include "console/dos_name.h"
#include "console/text.h"
#include "host/file_system.h"

namespace routepik {

int EntryOfLetter(const std::string& text) {
  if (text.size() == 1) {
    // Either case counts: a and A give 1, T gives 20. U fails the range and AB the length, and
    // both reach the throw.
    const char c = static_cast<char>(UpperCase(text)[0]);
    if (c >= 'A' && c < 'A' + kMaxEntries) return c - 'A' + 1;
  }
  throw UsageError{"\"" + QuotedName(text) +
                   "\" is no entry letter: the entries are A to T"};
}

// Does not check its range: entry must be 1 or more, and 3 gives C.
char LetterOf(int entry) { return static_cast<char>('A' + entry - 1); }

int CommandContext::Refuse(const std::string& message) {
  err() << "routepik-assoc: " << message << "\n";
  return kRefused;
}

// Sets *status only when it returns false. Finding no directory is a usage error (2); one that has
// no host path or is not there is a refusal (1).
bool CommandContext::Locate(int* status) {
  std::string why;
  std::optional<InstallDirectory> found = FindInstallDirectory(a_.dir, &why);
  if (!found) {
    err() << "routepik-assoc: " << why << "\n";
    *status = kUsage;
    return false;
  }
  dir_ = *found;
  for (const std::string& warning : dir_.warnings) {
    err() << "routepik-assoc: warning: " << warning << "\n";
  }
  HostStat st;
  std::string host;
  try {
    host = HostPathOf(FullDosPath(dir_.dos_path));
  } catch (const Failure& failure) {
    *status = Refuse(ShownText(dir_.dos_path) + ": " + failure.message());
    return false;
  }
  if (CurrentFileSystem().Stat(host, &st) < 0 || !st.directory) {
    *status = Refuse("the install directory " + ShownText(dir_.dos_path) +
                     " does not exist");
    return false;
  }
  return true;
}

std::optional<std::string> CommandContext::Kind(const std::string& word) {
  std::string why;
  std::optional<std::string> kind = KindOfWord(word, &why);
  if (!kind) Refuse(QuotedName(word) + ": " + why);
  return kind;
}

KindFile CommandContext::Load(const std::string& kind) {
  if (!programs_) programs_.emplace(dir_.file_manager_host_dir);
  return LoadKindFile(dir_.dos_path, kind, *programs_);
}

std::string CommandContext::Where(const KindFile& f, int line) const {
  return ShownText(f.FileName()) +
         (line > 0 ? ":" + std::to_string(line) : std::string()) + ": ";
}

void CommandContext::PrintProblems(std::ostream& to, const KindFile& f,
                                   const std::string& indent) const {
  for (const Problem& p : f.problems) {
    to << indent << Where(f, p.line)
       << (p.severity == Problem::kError ? "error: " : "warning: ") << p.text
       << "\n";
  }
}

std::unique_ptr<AssociationLock> CommandContext::LockForChange(
    const std::string& path) {
  set_subject(path);
  bool waited = false;
  // Runs while the lock is being waited for. The flag it sets lets the catch below tell a wait
  // that ran out from a lock that failed at once.
  auto say_wait = [&] {
    waited = true;
    std::string lock_file;
    try {
      lock_file = " (" + QuotedName(AssociationLockPath(path)) + ")";
    } catch (const Failure&) {
    }
    err() << "routepik-assoc: waiting for " << ShownText(path)
          << ": another program holds its lock" << lock_file << "; "
          << kLockWaitMicros / 1'000'000 << " seconds at most\n";
    // The notice must appear during the wait, not after it.
    err().flush();
  };
  try {
    return std::make_unique<AssociationLock>(path, say_wait);
  } catch (const Failure& failure) {
    // Past the notice only the wait itself fails with this.
    if (!waited || failure.code() != kPermissionDenied) throw;
  }
  // Reached only when the wait ran out; other failures go on to RunAssocCommand, which names the
  // subject set above.
  Refuse(ShownText(path) + ": another program still holds its lock after " +
         std::to_string(kLockWaitMicros / 1'000'000) +
         " seconds: nothing is changed");
  return nullptr;
}

}  // namespace routepik
