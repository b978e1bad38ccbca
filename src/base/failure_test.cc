/*
 * Compares the message table with a written-out copy, both directly and through Failure objects,
 * and then checks that a raised failure carries its code and the name of the routine that raised
 * it.
 */
#include "base/failure.h"

#include <gtest/gtest.h>

#include <string>

namespace routepik {
namespace {

TEST(Failure, EveryKindCarriesItsCodeAndMessage) {
  struct Case {
    int code;
    const char* message;
  } cases[] = {
      {5, "Illegal function call"},    {7, "Out of memory"},
      {52, "Bad file name or number"}, {53, "File not found"},
      {54, "Bad file mode"},           {55, "File already open"},
      {57, "Device I/O error"},        {61, "Disk full"},
      {62, "Input past end of file"},  {64, "Bad file name"},
      {67, "Too many files"},          {68, "Device unavailable"},
      {70, "Permission denied"},       {71, "Disk not ready"},
      {72, "Disk-media error"},        {75, "Path/File access error"},
      {76, "Path not found"},          {0, "Unprintable error"},
      {99, "Unprintable error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(FailureMessage(c.code), c.message);
    // Building a Failure throws nothing, so its parts can be read here directly.
    const Failure failure(c.code);
    EXPECT_EQ(failure.code(), c.code);
    EXPECT_EQ(failure.message(), c.message);
    EXPECT_STREQ(failure.what(), c.message);
  }
}

// A named function of its own, so that the default argument of RaiseFailure has a known name to
// record.
void RaisingRoutine() { RaiseFailure(kDiskFull); }

TEST(Failure, RaiseFailureThrowsAndNamesTheRaisingRoutine) {
  try {
    RaisingRoutine();
    FAIL() << "nothing raised";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), kDiskFull);
    // Searches for the name instead of comparing the whole text, so a longer form of the
    // function's name passes too.
    EXPECT_NE(f.where().find("RaisingRoutine"), std::string::npos) << f.where();
  }
}

}  // namespace
}  // namespace routepik
