/*
 * Tests that a tail probability corrected for many comparisons has the right value, and that
 * limits computed with it stay right. The corrected tail goes from CorrectedTailProbability into
 * ConfidenceLimits, whose intervals at that tail are compared with ConfidenceLimitsReference;
 * MinimalRatio then judges a count against the interval. The expected tails are written out as
 * decimals, so they do not depend on the code under test.
 */
#include "core/stats/correction.h"

#include <gtest/gtest.h>

#include "core/stats/confidencelimits.h"
#include "core/stats/minimalratio.h"

namespace termsift {
namespace {

TEST(Correction, CorrectsTheTailOfEachLimit) {
  struct Case {
    Correction correction;
    Count m;
    long double expected;  // (1 - (1 - 0.05)^(1/m))/2 in 50-digit decimals for Sidak
  };
  const Case cases[] = {
      {Correction::kNone, 1000, 0.025L},
      {Correction::kBonferroni, 1000, 0.000025L},
      {Correction::kBonferroni, 0, 0.025L},
      {Correction::kSidak, 1000, 0.00002564598945450890407524962304119902371681826239L},
      {Correction::kSidak, 20000, 0.000001282330715313888387745840546156449018298223295L},
      {Correction::kSidak, 1, 0.025L},
  };
  for (const Case& c : cases) {
    const long double q = CorrectedTailProbability(0.025L, c.correction, c.m);
    // The quotient makes the tolerance relative. With a tail of about 1.3e-6, an absolute 1e-15
    // would let a relative error of nearly 1e-9 pass.
    EXPECT_NEAR(static_cast<double>(q / c.expected), 1.0, 1e-15)
        << CorrectionName(c.correction) << " m=" << c.m;
  }
}

TEST(Correction, NamesReadBack) {
  for (const Correction c : {Correction::kNone, Correction::kBonferroni, Correction::kSidak}) {
    EXPECT_EQ(ReadCorrection(CorrectionName(c)), c);
  }
  // An unknown spelling gives nullopt and does not fall back to kNone.
  EXPECT_EQ(ReadCorrection("Bonferroni"), std::nullopt);
  EXPECT_EQ(CorrectionTitle(Correction::kSidak), "\u0160id\u00E1k");
}

TEST(Correction, AKeywordAtNinetyFivePerCentIsNoneAfterBonferroni) {
  const Count N = 1000000, n = 100000, K = 100, m = 5000;
  const ConfidenceInterval plain = ConfidenceLimits(N, n, K, 0.025L);
  // One above the plain upper limit is the smallest count that stands out on the high side at
  // 0.025. Divided by 5000 the tail is 5e-6, the interval widens, and the same count falls inside
  // it, where the ratio is exactly 1.
  const Count k = plain.UCL + 1;
  EXPECT_GT(MinimalRatio(k, plain.LCL, plain.UCL), 1.0);
  const long double q = CorrectedTailProbability(0.025L, Correction::kBonferroni, m);
  const ConfidenceInterval corrected = ConfidenceLimits(N, n, K, q);
  EXPECT_EQ(corrected, ConfidenceLimitsReference(N, n, K, q));
  EXPECT_GT(corrected.UCL, k);
  EXPECT_EQ(MinimalRatio(k, corrected.LCL, corrected.UCL), 1.0);
}

TEST(Correction, LimitsStayExactAtAVeryLowTail) {
  // alpha' = 10^-12 per pair of tails, as 2.5 * 10^10 word types under Bonferroni would give.
  const long double q = CorrectedTailProbability(0.025L, Correction::kBonferroni, 25000000000u);
  EXPECT_NEAR(static_cast<double>(q / 1e-12L), 1.0, 1e-15);
  const Count N = 5000000, n = 400000;
  for (const Count K : {Count{1}, Count{40}, Count{1000}, Count{60000}, Count{1000000}}) {
    EXPECT_EQ(ConfidenceLimits(N, n, K, q), ConfidenceLimitsReference(N, n, K, q)) << K;
  }
}

}  // namespace
}  // namespace termsift
