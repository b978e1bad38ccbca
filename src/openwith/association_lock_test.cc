#include "openwith/association_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "openwith/openwith_test.h"
#include "testing/host_files.h"

namespace routepik {
namespace {

using AssociationLockTest = OpenWithTest;

std::optional<int> FailureOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return std::nullopt;
}

TEST_F(AssociationLockTest, HoldsAHiddenLockFileBesideTheFileUntilDestroyed) {
  const std::string lock = HostPath("UTIL/.TXT.DAT.lock");
  {
    AssociationLock held("C:\\UTIL\\TXT.DAT");
    ASSERT_TRUE(Exists("UTIL/.TXT.DAT.lock"));
    EXPECT_FALSE(FileLockIsFree(lock));
  }
  EXPECT_TRUE(FileLockIsFree(lock));
  // The lock file stays, so that every run locks the same inode.
  EXPECT_TRUE(Exists("UTIL/.TXT.DAT.lock"));
  // No association file is made by locking it.
  EXPECT_FALSE(Exists("UTIL/TXT.DAT"));
}

TEST_F(AssociationLockTest, TheLockFileIsItsOwnersAlone) {
  { AssociationLock held("C:\\UTIL\\TXT.DAT"); }
  EXPECT_EQ(FilePermissionsOf(HostPath("UTIL/.TXT.DAT.lock")), 0600u);
}

// Another holder is waited for on the host's clock: the wait is said once
// after half a second, and a holder that keeps the lock for five seconds
// ends the wait with "Permission denied", a file locked by another program.
TEST_F(AssociationLockTest, WaitsForAnotherHolderFiveSecondsAtMost) {
  const std::string lock = HostPath("UTIL/.TXT.DAT.lock");
  FileLockHolder other(lock);
  ASSERT_TRUE(other.held());
  FakeClock& clock = this->clock();
  const int64_t start = clock.MonotonicMicros();
  std::vector<int64_t> said;
  EXPECT_EQ(FailureOf([&] {
              AssociationLock l("C:\\UTIL\\TXT.DAT", [&] {
                said.push_back(clock.MonotonicMicros() - start);
              });
            }),
            kPermissionDenied);
  const int64_t waited = clock.MonotonicMicros() - start;
  EXPECT_GE(waited, 5'000'000);
  EXPECT_LT(waited, 5'100'000);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_GE(said[0], 500'000);
  EXPECT_LT(said[0], 600'000);
  // Without a word to say, it waits all the same.
  EXPECT_EQ(FailureOf([] { AssociationLock l("C:\\UTIL\\TXT.DAT"); }),
            kPermissionDenied);
  EXPECT_FALSE(FileLockIsFree(lock));
}

// Changes queued for one file take their turns: the bound is of each
// holder, so the wait starts again when the lock changes hands.
TEST_F(AssociationLockTest, TheWaitStartsAgainWhenTheLockChangesHands) {
  const std::string lock = HostPath("UTIL/.TXT.DAT.lock");
  auto first = std::make_unique<FileLockHolder>(lock);
  ASSERT_TRUE(first->held());
  // Long unchanged, so that the next holder's mark cannot look the same.
  std::filesystem::last_write_time(
      lock,
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  std::unique_ptr<AssociationLock> next;
  const int64_t start = clock().MonotonicMicros();
  EXPECT_EQ(FailureOf([&] {
              AssociationLock l("C:\\UTIL\\TXT.DAT", [&] {
                // At half a second another change takes the lock over.
                first.reset();
                next = std::make_unique<AssociationLock>("C:\\UTIL\\TXT.DAT");
              });
            }),
            kPermissionDenied);
  const int64_t waited = clock().MonotonicMicros() - start;
  EXPECT_GE(waited, 5'500'000);
  EXPECT_LT(waited, 5'600'000);
}

TEST_F(AssociationLockTest, TakesTheLockWhenTheOtherHolderLetsGo) {
  const std::string lock = HostPath("UTIL/.TXT.DAT.lock");
  FileLockHolder other(lock);
  ASSERT_TRUE(other.held());
  {
    AssociationLock held("C:\\UTIL\\TXT.DAT", [&] { other.Release(); });
    EXPECT_FALSE(FileLockIsFree(lock));
  }
  EXPECT_TRUE(FileLockIsFree(lock));
}

TEST_F(AssociationLockTest, IsNamedAfterTheHostNameOfTheFile) {
  WriteHost("UTIL/txt.dat", "less\x12\r\n");
  EXPECT_EQ(AssociationLockPath("c:\\util\\TXT.DAT"),
            HostPath("UTIL/.txt.dat.lock"));
  // A relative name is taken from the current directory, as routepik does.
  EXPECT_EQ(AssociationLockPath("UTIL\\MOD.DAT"),
            HostPath("UTIL/.MOD.DAT.lock"));
}

TEST_F(AssociationLockTest, ARunAfterTheFirstLocksTheSameFileAgain) {
  { AssociationLock first("C:\\UTIL\\TXT.DAT"); }
  AssociationLock second("C:\\UTIL\\TXT.DAT");
  EXPECT_FALSE(FileLockIsFree(HostPath("UTIL/.TXT.DAT.lock")));
}

TEST_F(AssociationLockTest, FailsWithTheHostErrorsKind) {
  EXPECT_EQ(FailureOf([] { AssociationLock l("C:\\NOWHERE\\TXT.DAT"); }),
            kPathNotFound);
  EXPECT_EQ(FailureOf([] { AssociationLock l("C:\\UTIL\\T*T.DAT"); }),
            kBadFileName);
  // A link planted under the lock's name is never followed.
  std::error_code error;
  std::filesystem::create_symlink(HostPath("XTG/elsewhere"),
                                  HostPath("UTIL/.TXT.DAT.lock"), error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(FailureOf([] { AssociationLock l("C:\\UTIL\\TXT.DAT"); }),
            kPathNotFound);
  EXPECT_FALSE(Exists("XTG/elsewhere"));
}

}  // namespace
}  // namespace routepik
