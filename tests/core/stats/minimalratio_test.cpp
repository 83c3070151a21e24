/*
 * Checks how a count compares with its confidence limits: the ratio is taken to the limit that was
 * crossed, and is 1 between the limits, ends included.
 */
#include "core/stats/minimalratio.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace termsift {
namespace {

struct RatioCase {
  std::uint32_t k, LCL, UCL;
  double mr;
};

TEST(MinimalRatioTest, FollowsTheLimits) {
  // With LCL = 0 no count can lie below the interval, so a count of 0 gives 1 and not 0/0.
  const RatioCase cases[] = {
      {20, 4, 17, 20.0 / 17}, {17, 4, 17, 1.0}, {10, 4, 17, 1.0}, {4, 4, 17, 1.0}, {2, 4, 17, 0.5},
      {0, 4, 17, 0.0},        {0, 0, 2, 1.0},   {1, 0, 2, 1.0},   {3, 0, 2, 1.5},  {7, 7, 7, 1.0},
  };
  for (const RatioCase& c : cases) {
    EXPECT_EQ(MinimalRatio(c.k, c.LCL, c.UCL), c.mr) << c.k << " " << c.LCL << " " << c.UCL;
  }
}

TEST(MinimalRatioTest, RoundsTheExtendedQuotientOnce) {
  const long double exact = 4294967295.0L / 3.0L;
  EXPECT_EQ(MinimalRatio(4294967295u, 0, 3), static_cast<double>(exact));
}

}  // namespace
}  // namespace termsift
