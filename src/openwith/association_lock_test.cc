#include "openwith/association_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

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
