// Ordering of version texts and the header acceptance rule.
#include "files/version_compare.h"

#include <gtest/gtest.h>

namespace phonix {
namespace {

TEST(VersionCompare, Table) {
  struct TCase {
    const char* left;
    const char* right;
    int sign;
  };
  // Digits after the dot rank like a decimal fraction, not a whole number: 4.2 is above 4.15, 3.1
  // equals 3.10 and 1.05 is below 1.5. The last major number does not fit a signed 64-bit integer.
  const TCase cases[] = {
      {"3.1", "3.10", 0},  {"4.2", "4.15", 1},  {"4.2", "4.2", 0},     {"3.0", "3.1", -1},
      {"4", "4.0", 0},     {"", "0.0", 0},      {"ver. 4.2 ", "4.2", 0}, {"10.0", "9.9", 1},
      {"1.05", "1.5", -1},  {"1.0", "3.1", -1},  {"v3.1b", "3.1", 0},   {"04.2", "4.2", 0},
      {"12345678901234567890.1", "2.0", 1},
  };
  for (const TCase& c : cases) {
    const int result = CompareVersions(c.left, c.right);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " vs " << c.right;
    const int reversed = CompareVersions(c.right, c.left);
    // Swapping the sides must flip the sign, and 0 must stay 0.
    EXPECT_EQ((reversed > 0) - (reversed < 0), -c.sign) << c.right << " vs " << c.left;
  }
}

TEST(VersionCompare, HeaderMajor) {
  for (const char* accepted : {"4", "3", "0", "04", "", "1"}) {
    EXPECT_TRUE(HeaderMajorAccepted(accepted)) << accepted;
  }
  // 10 and 40 show that the whole number counts, not its first digit.
  for (const char* refused : {"5", "10", "40", "9"}) EXPECT_FALSE(HeaderMajorAccepted(refused)) << refused;
}

}  // namespace
}  // namespace phonix
