#include "base/text_out.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace routepik {
namespace {

TEST(TextOut, WritesEachKindOfPieceAsItStands) {
  StringOut out;
  const std::string name = "TXT";
  out << "kind " << name << ' ' << std::string_view(".txt\0x", 4) << ": " << 3
      << " entries\n";
  EXPECT_EQ(out.str(), "kind TXT .txt: 3 entries\n");
  out.str("");
  out << "again";
  EXPECT_EQ(out.str(), "again");
}

TEST(TextOut, NumbersInPlainDecimalDigits) {
  struct Case {
    std::string (*write)();
    const char* shown;
  } cases[] = {
      {[] {
         StringOut o;
         o << 0;
         return o.str();
       },
       "0"},
      {[] {
         StringOut o;
         o << -42;
         return o.str();
       },
       "-42"},
      {[] {
         StringOut o;
         o << 1234567;
         return o.str();
       },
       "1234567"},
      {[] {
         StringOut o;
         o << INT_MIN;
         return o.str();
       },
       "-2147483648"},
      {[] {
         StringOut o;
         o << LLONG_MIN;
         return o.str();
       },
       "-9223372036854775808"},
      {[] {
         StringOut o;
         o << ULLONG_MAX;
         return o.str();
       },
       "18446744073709551615"},
      {[] {
         StringOut o;
         o << size_t{1513};
         return o.str();
       },
       "1513"},
      {[] {
         StringOut o;
         o << int64_t{-7};
         return o.str();
       },
       "-7"},
      {[] {
         StringOut o;
         o << 20u;
         return o.str();
       },
       "20"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.write(), c.shown);
}

TEST(TextOut, DiscardOutKeepsNothing) {
  DiscardOut out;
  out << "lines " << 5 << "\n";
  out.Flush();
}

}  // namespace
}  // namespace routepik
