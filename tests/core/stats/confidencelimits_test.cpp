/*
 * Checks two ways of computing confidence limits for the number X of tokens of a type that fall in
 * a sample of n, when a corpus of N tokens holds K of them: a fast form and a step-by-step form.
 * The lower limit is one below the first count j with P(X <= j) > q, but at least 0; the upper
 * limit is the first j with P(X >= j) < q. Small corpora are settled by whole-number binomials,
 * larger ones by comparing the two forms or by checking that the tails at the decisions enclose q.
 * Random cases use fixed seeds, so a failure repeats.
 */
#include "core/stats/confidencelimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/stats/confidencelimits_exact.h"
#include "core/stats/confidencelimits_reference.h"

namespace termsift {
namespace {

// Half of what the level leaves out, as a share: 95 gives 0.025, 0 gives 0.5 and 100 gives exactly
// 0.
long double TailOf(double level) {
  return (100.0L - static_cast<long double>(level)) / 200.0L;
}

std::string Describe(std::uint32_t N, std::uint32_t n, std::uint32_t K, double level) {
  std::ostringstream text;
  text << "N=" << N << " n=" << n << " K=" << K << " level=" << level;
  return text.str();
}

// Exact limits by whole-number binomials; every C(a, b) with a <= 60 fits 64 bits, and so does
// every product C(K, i) C(N - K, n - i), being a term of C(N, n).
class ExactSmallDistribution {
 public:
  // Fills Pascal's triangle row by row. The table starts zeroed, so for b = a the entry above is 0
  // and the sum gives 1; row 0 never enters the inner loop.
  ExactSmallDistribution() {
    for (std::size_t a = 0; a < kRows; ++a) {
      binomial_[a][0] = 1;
      for (std::size_t b = 1; b <= a; ++b)
        binomial_[a][b] = binomial_[a - 1][b - 1] + binomial_[a - 1][b];
    }
  }

  struct Answer {
    ConfidenceInterval limits;
    bool tie = false;  // some tail equals q but for q's own rounding
  };

  // Works on counts of samples instead of probabilities. For N = 20, n = 5, K = 4 there are 15504
  // samples; 4368 have X = 0, a share of 0.28 above q = 0.025, so LCL is 0. X >= 3 has 496 (0.032)
  // and X >= 4 has 16 (0.001), so UCL is 4. Needs n and K no larger than N, and N no larger than
  // kLargestN.
  Answer Limits(std::uint32_t N, std::uint32_t n, std::uint32_t K, long double q) const {
    const std::uint64_t total = Choose(N, n);
    // Counts that cannot occur keep 0 ways; the extra slot lets the lower loop read index K + 1.
    std::vector<std::uint64_t> ways(K + 2, 0);
    for (std::uint32_t i = 0; i <= std::min(n, K); ++i) {
      if (n - i <= N - K) ways[i] = Choose(K, i) * Choose(N - K, n - i);
    }
    // UCL stays at K + 1 when no upper tail falls below q, as with q = 0.
    Answer answer{{0, K + 1}};
    // Compares counts, not shares, within 1e-15 of the total. A q of 0 is exact and never a tie.
    const auto tie = [&](std::uint64_t count) {
      return q > 0 &&
             std::fabs(static_cast<long double>(count) - q * static_cast<long double>(total)) <=
                 1e-15L * static_cast<long double>(total);
    };
    std::uint64_t lower = 0;
    for (std::uint32_t j = 0; j <= K + 1; ++j) {
      lower += ways[j];
      answer.tie = answer.tie || tie(lower);
      if (QBelowShare(q, lower, total)) {
        answer.limits.LCL = j == 0 ? 0 : j - 1;
        break;
      }
    }
    // Begins as the number of all samples and is P(X >= j) times the total at the top of each
    // round, so ways[j] may only be taken off after the test.
    std::uint64_t upper = 0;
    for (std::uint32_t i = 0; i <= K; ++i) upper += ways[i];
    for (std::uint32_t j = 0; j <= K; ++j) {
      answer.tie = answer.tie || tie(upper);
      if (ShareBelowQ(upper, total, q)) {
        answer.limits.UCL = j;
        break;
      }
      upper -= ways[j];
    }
    return answer;
  }

  static constexpr std::uint32_t kLargestN = 60;

 private:
  static constexpr std::size_t kRows = kLargestN + 1;
  __extension__ using Wide = unsigned __int128;

  // q = m 2^-shift exactly, with a 64-bit m; needs 64 <= shift < 128, true for q >= 2^-63.
  struct Binary {
    Wide m;
    int shift;
  };
  // The fraction lies in [0.5, 1), so m lies in [2^63, 2^64) and fits 64 bits. For q = 0.5 the
  // exponent is 0, which gives m = 2^63 and shift 64.
  static Binary Split(long double q) {
    int exponent = 0;
    const long double fraction = std::frexp(q, &exponent);
    return {static_cast<Wide>(static_cast<std::uint64_t>(std::ldexp(fraction, 64))), 64 - exponent};
  }
  // Exact q < count / total and count / total < q: ties must not depend on a rounding.
  static bool QBelowShare(long double q, std::uint64_t count, std::uint64_t total) {
    // Handled before Split, whose conversion to unsigned has no place for a negative q.
    if (q <= 0) return count > 0;
    const Binary b = Split(q);
    // Two factors below 2^64, so the product cannot overflow 128 bits.
    const Wide scaled = b.m * total;
    const Wide whole = scaled >> b.shift;
    // A whole number exceeds q * total exactly when it exceeds its floor: with q * total = 387.6,
    // 388 passes and 387 does not.
    return whole < count;
  }
  static bool ShareBelowQ(std::uint64_t count, std::uint64_t total, long double q) {
    if (q <= 0) return false;
    const Binary b = Split(q);
    const Wide scaled = b.m * total;
    const Wide whole = scaled >> b.shift;
    // The part cut off by the shift decides when count equals the floor: 387 is below 387.6 but
    // not below 387 exactly.
    const bool remainder = (scaled & ((Wide{1} << b.shift) - 1)) != 0;
    return count < whole || (count == whole && remainder);
  }

  // Choosing more than there are gives 0 ways; `a` must stay within the table, which is not
  // checked here.
  std::uint64_t Choose(std::uint32_t a, std::uint32_t b) const {
    return b > a ? 0 : binomial_[a][b];
  }
  std::array<std::array<std::uint64_t, kRows>, kRows> binomial_{};
};

// One problem with its level in percent and the limits expected; the random cases leave both
// limits at 0 and use only the inputs.
struct LimitsCase {
  std::uint32_t N;
  std::uint32_t n;
  std::uint32_t K;
  double level;
  std::uint32_t LCL;
  std::uint32_t UCL;
};

// GoogleTest finds this overload by argument type and prints a failing parameter in readable form
// instead of as raw bytes.
void PrintTo(const LimitsCase& c, std::ostream* out) {
  *out << Describe(c.N, c.n, c.K, c.level);
}

class WorkedExamples : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(WorkedExamples, BothFormsGiveTheLimits) {
  const LimitsCase& c = GetParam();
  const ConfidenceInterval expected{c.LCL, c.UCL};
  EXPECT_EQ(ConfidenceLimitsReference(c.N, c.n, c.K, TailOf(c.level)), expected);
  EXPECT_EQ(ConfidenceLimits(c.N, c.n, c.K, TailOf(c.level)), expected);
}

// In the second case, N = 1000, n = 100, K = 1, P(X >= 1) is 0.1 and P(X >= 2) is 0, so the upper
// limit is 2, one more than the type has tokens.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExamples,
    ::testing::Values(LimitsCase{20, 5, 4, 95, 0, 4}, LimitsCase{1000, 100, 1, 95, 0, 2},
                      LimitsCase{1000, 100, 10, 95, 0, 4}, LimitsCase{1000, 100, 100, 95, 4, 17},
                      LimitsCase{1000, 100, 100, 99, 2, 19}, LimitsCase{1000, 100, 100, 90, 5, 16},
                      LimitsCase{1000, 500, 300, 95, 135, 165},
                      LimitsCase{10000, 5000, 2000, 95, 960, 1040},
                      LimitsCase{1000000, 100000, 10000, 95, 941, 1060},
                      LimitsCase{1000000, 100000, 50000, 95, 4871, 5129},
                      LimitsCase{1000000, 10000, 50000, 95, 457, 544},
                      // Level 0 puts both limits around the median.
                      LimitsCase{20, 5, 4, 0, 0, 2}, LimitsCase{1000, 100, 100, 0, 9, 11}));

// The two tails on either side of each decision. For N = 1000, n = K = 100 the limits are 4 and
// 17: P(X <= 4) = 0.0189 and P(X <= 5) = 0.0488 enclose 0.025 from below, P(X >= 16) = 0.0320 and
// P(X >= 17) = 0.0153 from above.
struct TailCase {
  std::uint32_t N;
  std::uint32_t n;
  std::uint32_t K;
  double lowerBelow;
  double lowerAt;
  double upperBelow;
  double upperAt;
};

void PrintTo(const TailCase& c, std::ostream* out) {
  *out << Describe(c.N, c.n, c.K, 95);
}

class DecidingTails : public ::testing::TestWithParam<TailCase> {};

TEST_P(DecidingTails, AreTheTailsAroundQ) {
  const TailCase& c = GetParam();
  const detail::ExactQuantiles exact = detail::ComputeExactQuantiles(c.N, c.n, c.K, 0.025L);
  // The expected tails are given to three or four digits.
  const auto close = [](long double tail, double expected) {
    // The relative part covers the rounding of the table, and the small constant lets an expected
    // 0 match a tail that is only nearly 0.
    return std::fabs(static_cast<double>(tail) - expected) <= 4e-3 * expected + 1e-12;
  };
  EXPECT_PRED2(close, exact.lowerBelow, c.lowerBelow);
  EXPECT_PRED2(close, exact.lowerAt, c.lowerAt);
  EXPECT_PRED2(close, exact.upperBelow, c.upperBelow);
  EXPECT_PRED2(close, exact.upperAt, c.upperAt);
}

INSTANTIATE_TEST_SUITE_P(Table, DecidingTails,
                         ::testing::Values(TailCase{20, 5, 4, 0.0, 0.28173, 0.03199, 0.00103},
                                           TailCase{1000, 100, 100, 0.0189, 0.0488, 0.0320, 0.0153},
                                           TailCase{1000, 100, 1, 0.0, 0.9, 0.1, 0.0}));

// The probability is P(X = 0): five draws without replacement that each miss the 4 tokens among
// 20, 4368/15504 or about 0.28.
TEST(ConfidenceLimitsReference, FirstPhaseOfASmallSampleNeverMovesTheIndex) {
  const detail::ReferenceStart start = detail::ReferencePhase1(20, 5, 4);
  EXPECT_EQ(start.index, 0u);
  EXPECT_EQ(start.firstMove, 0u);
  EXPECT_NEAR(start.probability, 16.0 / 20 * 15 / 19 * 14 / 18 * 13 / 17 * 12 / 16, 1e-15);
}

// The mean is 5000 * 2000 / 10000 = 1000 and the limits at level 95 are 960 and 1040, so a start
// at 312 still lies well below both.
TEST(ConfidenceLimitsReference, FirstPhaseOfAFrequentTypeStartsWellAboveZero) {
  const detail::ReferenceStart start = detail::ReferencePhase1(10000, 5000, 2000);
  EXPECT_EQ(start.firstMove, 2469u);
  EXPECT_EQ(start.index, 312u);
}

// A sample of 8 cannot hold more than 8 tokens of the type, however large K is, so P(X >= 9) is 0
// and the upper limit is at most 9.
TEST(ConfidenceLimits, LargerKThanSampleKeepsTheUpperLimitWithinTheSample) {
  const ExactSmallDistribution exact;
  for (const std::uint32_t K : {10u, 30u, 50u}) {
    const ConfidenceInterval limits = ConfidenceLimits(60, 8, K, TailOf(95));
    EXPECT_LE(limits.UCL, 9u) << K;
    EXPECT_EQ(limits, exact.Limits(60, 8, K, TailOf(95)).limits) << K;
    EXPECT_EQ(ConfidenceLimitsReference(60, 8, K, TailOf(95)), limits) << K;
  }
}

// With q = 0 no tail is below q, so UCL is K + 1, and LCL is one below the smallest possible
// count. For N = 100, n = 70, K = 50 at least 70 + 50 - 100 = 20 tokens fall in the sample, hence
// 19.
TEST(ConfidenceLimits, LevelHundredGivesTheWholeRange) {
  // The step-by-step walk reads rounding noise as tail probability here.
  EXPECT_EQ(ConfidenceLimitsReference(1000000, 100000, 10000, 0.0L),
            (ConfidenceInterval{133, 1236}));
  EXPECT_EQ(ConfidenceLimits(1000000, 100000, 10000, 0.0L), (ConfidenceInterval{0, 10001}));
  EXPECT_EQ(ConfidenceLimits(1000, 100, 1, 0.0L), (ConfidenceInterval{0, 2}));
  // With more tokens of the type than the rest of the corpus has, the lowest count is above 0.
  EXPECT_EQ(ConfidenceLimits(100, 70, 50, 0.0L), (ConfidenceInterval{19, 51}));
}

TEST(ConfidenceLimits, AgreesWithExactBinomialsOnEverySmallCase) {
  // Where a tail equals q in exact arithmetic (P(X >= 2) = 0.05 for N = 25, n = 2, K = 6) the
  // decision rests on roundings far below any real difference; such cases only have to agree
  // between the two forms.
  const ExactSmallDistribution exact;
  const std::array<double, 7> levels{0, 50, 90, 95, 99, 99.9, 100};
  int checked = 0;
  int ties = 0;
  for (const std::uint32_t N : {1u, 7u, 25u, ExactSmallDistribution::kLargestN}) {
    for (std::uint32_t n = 0; n <= N; ++n) {
      for (std::uint32_t K = 0; K <= N; ++K) {
        for (const double level : levels) {
          const long double q = TailOf(level);
          const ExactSmallDistribution::Answer expected = exact.Limits(N, n, K, q);
          const ConfidenceInterval fast = ConfidenceLimits(N, n, K, q);
          // The step-by-step form is compared only where X = 0 is possible and q is above 0; the
          // other cases rest on the binomials alone.
          const bool stepwise = n + K <= N && level < 100;
          if (expected.tie) {
            ++ties;
            if (stepwise) {
              ASSERT_EQ(fast, ConfidenceLimitsReference(N, n, K, q)) << Describe(N, n, K, level);
            }
            continue;
          }
          // Fatal, so that the first wrong case ends the test rather than repeating through
          // thousands of others.
          ASSERT_EQ(fast, expected.limits) << Describe(N, n, K, level);
          if (stepwise) {
            ASSERT_EQ(ConfidenceLimitsReference(N, n, K, q), expected.limits)
                << Describe(N, n, K, level);
          }
          ++checked;
        }
      }
    }
  }
  // The four corpus sizes give 4465 pairs of n and K, times 7 levels 31255 cases. Both bounds make
  // sure that skipped ties do not hollow out the test.
  EXPECT_GT(checked, 25000);
  EXPECT_LT(ties, checked / 20);
}

TEST(ConfidenceLimits, InputsOutsideTheRangeGiveUsableLimits) {
  // Larger sample than corpus: treated as the whole corpus, so X = K.
  EXPECT_EQ(ConfidenceLimits(100, 150, 10, TailOf(95)), (ConfidenceInterval{9, 11}));
  // An empty sample, like a type without tokens below, makes X = 0 certain: P(X >= 1) is 0, below
  // q, so the upper limit is 1.
  EXPECT_EQ(ConfidenceLimits(100, 0, 10, TailOf(95)), (ConfidenceInterval{0, 1}));
  EXPECT_EQ(ConfidenceLimits(100, 10, 0, TailOf(95)), (ConfidenceInterval{0, 1}));
  // Tail probabilities beyond a half or below 0 act as a half and as 0.
  EXPECT_EQ(ConfidenceLimits(1000, 100, 100, 0.9L), ConfidenceLimits(1000, 100, 100, 0.5L));
  EXPECT_EQ(ConfidenceLimits(1000, 100, 100, -1.0L), ConfidenceLimits(1000, 100, 100, 0.0L));
  EXPECT_EQ(ConfidenceLimits(1000, 100, 100, std::numeric_limits<long double>::quiet_NaN()),
            ConfidenceLimits(1000, 100, 100, 0.0L));
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  // K + 1 is 2^32 here, so the sum has to be made in Count; in 32 bits it would wrap to 0.
  EXPECT_EQ(ConfidenceLimits(kMax, 0, kMax, 0.0L), (ConfidenceInterval{0, Count{kMax} + 1}));
}

// Tails at the decisions must bracket q, whatever the size of the corpus.
void ExpectBracketed(const detail::ExactQuantiles& exact, long double q, const std::string& what) {
  // Strict and non-strict comparisons follow the definitions of the limits: a tail equal to q does
  // not yet decide either one. With q = 0.025, 0.0189 and 0.0488 pass as the lower pair, 0.0320
  // and 0.0153 as the upper.
  EXPECT_LE(exact.lowerBelow, q) << what;
  EXPECT_GT(exact.lowerAt, q) << what;
  EXPECT_GE(exact.upperBelow, q) << what;
  EXPECT_LT(exact.upperAt, q) << what;
}

TEST(ConfidenceLimits, HugeCorpusIsSummedAroundTheMode) {
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  const long double q = TailOf(95);
  for (const std::uint32_t n : {2000000000u, 4000000000u, 200000u}) {
    // The last K is the largest that still leaves X = 0 possible for this n.
    for (const std::uint32_t K : {1u, 1000u, 200000000u, kMax - n}) {
      const detail::ExactQuantiles exact = detail::ComputeExactQuantiles(kMax, n, K, q);
      ExpectBracketed(exact, q, Describe(kMax, n, K, 95));
      // n = K = N/2 is symmetric about N/4 up to the half-token shift of an odd N.
      if (n == 2000000000u && K == kMax - n) {
        // Converted before multiplying, since the product of n and K is far beyond 32 bits.
        const double mean =
            static_cast<double>(n) * static_cast<double>(K) / static_cast<double>(kMax);
        EXPECT_NEAR(mean - static_cast<double>(exact.limits.LCL),
                    static_cast<double>(exact.limits.UCL) - mean, 2.5);
      }
    }
  }
}

// Random cases over small and huge corpora: the fast form must give exactly what the step-by-step
// walk gives wherever that walk's rounding is small against q.
struct RandomCases {
  std::mt19937_64 random{20240611};

  // Draws evenly on a logarithmic scale, so each order of magnitude gets its share of cases.
  // Adding 1 to `high` lets truncation reach it, and the clamp catches values that exp and log
  // round out of the range. `low` must be at least 1.
  std::uint64_t LogUniform(std::uint64_t low, std::uint64_t high) {
    std::uniform_real_distribution<double> exponent(std::log(static_cast<double>(low)),
                                                    std::log(static_cast<double>(high) + 1.0));
    return std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::exp(exponent(random))), low,
                                     high);
  }

  // Four draws in ten take a common level. The rest stop at 99.99, which keeps q at 0.00005 or
  // more, away from the level 100 where the step-by-step form reads noise.
  double Level() {
    static constexpr std::array<double, 4> kCommon{90, 95, 99, 99.9};
    if (std::uniform_int_distribution<int>(0, 9)(random) < 4) {
      return kCommon[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
    }
    return std::uniform_real_distribution<double>(0.0, 99.99)(random);
  }

  // The order of the draws keeps each case valid: N exceeds the smallest sample, n is at most N -
  // 1, and K at most N - n, so the range for K is never empty and n + K never exceeds N. The cap
  // on N keeps the casts to 32 bits lossless.
  LimitsCase Next(std::uint64_t smallestSample, std::uint64_t largestSample) {
    const bool small = std::uniform_int_distribution<int>(0, 9)(random) < 3;
    const std::uint64_t N = small ? LogUniform(smallestSample + 1, smallestSample + 20000)
                                  : LogUniform(smallestSample + 1000, 4290000000ULL);
    const std::uint64_t n = LogUniform(smallestSample, std::min(N - 1, largestSample));
    const std::uint64_t K = LogUniform(1, N - n);
    return {static_cast<std::uint32_t>(N),
            static_cast<std::uint32_t>(n),
            static_cast<std::uint32_t>(K),
            Level(),
            0,
            0};
  }
};

void CompareForms(RandomCases& cases, int count, std::uint64_t smallestSample,
                  std::uint64_t largestSample) {
  int compared = 0;
  int failures = 0;
  for (int k = 0; k < count; ++k) {
    const LimitsCase c = cases.Next(smallestSample, largestSample);
    const long double q = TailOf(c.level);
    const std::string what = Describe(c.N, c.n, c.K, c.level);
    ExpectBracketed(detail::ComputeExactQuantiles(c.N, c.n, c.K, q), q, what);
    // Past this bound the walk's own rounding could move a limit, so a difference would say
    // nothing about the fast form; the tails of such a case have been checked above.
    if (detail::ReferenceErrorBound(c.N, c.n, c.K) > q / 1000) continue;
    ++compared;
    const ConfidenceInterval fast = ConfidenceLimits(c.N, c.n, c.K, q);
    const ConfidenceInterval reference = ConfidenceLimitsReference(c.N, c.n, c.K, q);
    // The counter goes up only when the forms differ. The first ten differences are printed, and
    // the total is checked after the loop.
    if (fast != reference && ++failures <= 10) {
      ADD_FAILURE() << what << ": fast " << fast.LCL << ' ' << fast.UCL << ", step by step "
                    << reference.LCL << ' ' << reference.UCL;
    }
  }
  EXPECT_EQ(failures, 0);
  // Guards against skipping too much: of 8000 cases more than 7200 must be compared, of 40 at
  // least 37.
  EXPECT_GT(compared, count * 9 / 10);
}

TEST(ConfidenceLimitsProperty, FastFormMatchesStepByStepForm) {
  RandomCases cases;
  CompareForms(cases, 8000, 2, 200000);
}

TEST(ConfidenceLimitsProperty, FastFormMatchesStepByStepFormOnLargeSamples) {
  RandomCases cases;
  // Another seed than the default, so these cases do not reuse the random sequence of the test
  // above.
  cases.random.seed(77);
  CompareForms(cases, 40, 200000, 2000000);
}

}  // namespace
}  // namespace termsift
