// The confidence limits at 64-bit sizes against two computations that share nothing with them:
// exact big-integer tails where the support is small enough, and tails summed term by term from
// log-gamma values in quadruple precision where it is not.
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/count.h"
#include "core/stats/confidencelimits.h"
#include "core/stats/confidencelimits_exact.h"

namespace termsift {
namespace {

__extension__ using Quad = __float128;

struct Case {
  Count N, n, K;
  long double q;
};

std::string Describe(const Case& c) {
  std::ostringstream text;
  text << "N=" << c.N << " n=" << c.n << " K=" << c.K << " q=" << static_cast<double>(c.q);
  return text.str();
}

mpz_class Big(Count v) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), 1, 1, sizeof v, 0, 0, &v);
  return z;
}

// q exactly, as the fraction its binary digits make.
mpq_class ExactQ(long double q) {
  int exponent = 0;
  const long double fraction = std::frexp(q, &exponent);
  mpq_class value(Big(static_cast<Count>(std::ldexp(fraction, 64))));
  const int shift = 64 - exponent;
  mpz_class power = 1;
  power <<= static_cast<mp_bitcnt_t>(shift);
  value /= power;
  value.canonicalize();
  return value;
}

struct Expected {
  ConfidenceInterval limits;
  double closest = 1;  // least |tail - q| / q of the tails that decided
};

// Limits from the tails as exact fractions: each term C(a, i) C(N - a, b - i), with b the smaller
// of n and K and a the larger (the distribution is symmetric in them), is a big integer of a few
// thousand digits at most, and every comparison with q is exact.
Expected BigIntegerLimits(const Case& c) {
  const Count a = std::max(c.n, c.K);
  const Count b = std::min(c.n, c.K);
  const Count lo = a + b > c.N ? a + b - c.N : 0;
  const Count hi = b;
  mpz_class left, right;
  mpz_bin_ui(left.get_mpz_t(), Big(a).get_mpz_t(), static_cast<unsigned long>(lo));
  mpz_bin_ui(right.get_mpz_t(), Big(c.N - a).get_mpz_t(), static_cast<unsigned long>(b - lo));
  std::vector<mpz_class> terms;
  mpz_class total = 0;
  for (Count i = lo;; ++i) {
    terms.push_back(left * right);
    total += terms.back();
    if (i == hi) break;
    left *= Big(a - i);
    mpz_divexact(left.get_mpz_t(), left.get_mpz_t(), Big(i + 1).get_mpz_t());
    right *= Big(b - i);
    mpz_divexact(right.get_mpz_t(), right.get_mpz_t(), Big(c.N - a - b + i + 1).get_mpz_t());
  }
  const mpq_class q = ExactQ(c.q);
  Expected expected;
  const auto note = [&](const mpz_class& part) {
    const mpq_class share(part, total);
    expected.closest = std::min(expected.closest, std::fabs(mpq_class(share / q - 1).get_d()));
  };
  mpz_class lower = 0;
  for (std::size_t at = 0; at < terms.size(); ++at) {
    note(lower);
    lower += terms[at];
    note(lower);
    if (mpq_class(lower, total) > q) {
      const Count j = lo + at;
      expected.limits.LCL = j == 0 ? 0 : j - 1;
      break;
    }
  }
  mpz_class upper = total;
  expected.limits.UCL = hi + 1;
  for (std::size_t at = 0; at < terms.size(); ++at) {
    note(upper);
    if (mpq_class(upper, total) < q) {
      expected.limits.UCL = lo + at;
      break;
    }
    upper -= terms[at];
  }
  if (expected.limits.UCL == hi + 1) note(upper);
  return expected;
}

Quad LogChoose(Quad a, Quad b) {
  return lgammaq(a + 1) - lgammaq(b + 1) - lgammaq(a - b + 1);
}

// Limits from terms exp(log C(K, i) + log C(N - K, n - i) - log C(N, n)), each from log-gamma
// values, summed over mean +- 13 standard deviations (the rest is below 10^-35).
Expected LogGammaLimits(const Case& c) {
  const long double mean = static_cast<long double>(c.n) * c.K / c.N;
  const long double spread = std::sqrt(mean * (1 - static_cast<long double>(c.K) / c.N) *
                                       (1 - static_cast<long double>(c.n) / c.N));
  const Count lo = static_cast<Count>(std::max(0.0L, mean - 13 * spread - 1));
  const Count hi = std::min({c.n, c.K, static_cast<Count>(mean + 13 * spread + 1)});
  const Quad whole = LogChoose(static_cast<Quad>(c.N), static_cast<Quad>(c.n));
  std::vector<Quad> terms;
  for (Count i = lo; i <= hi; ++i) {
    const Quad log = LogChoose(static_cast<Quad>(c.K), static_cast<Quad>(i)) +
                     LogChoose(static_cast<Quad>(c.N - c.K), static_cast<Quad>(c.n - i)) - whole;
    terms.push_back(expq(log));
  }
  const Quad q = static_cast<Quad>(c.q);
  Expected expected;
  const auto note = [&](Quad tail) {
    expected.closest = std::min(expected.closest, std::fabs(static_cast<double>((tail - q) / q)));
  };
  Quad lower = 0;
  for (std::size_t at = 0; at < terms.size(); ++at) {
    note(lower);
    lower += terms[at];
    note(lower);
    if (lower > q) {
      expected.limits.LCL = lo + at - 1;
      break;
    }
  }
  Quad upper = 0;
  for (std::size_t at = terms.size(); at-- > 0;) {
    note(upper);
    upper += terms[at];
    note(upper);
    if (upper >= q) {
      expected.limits.UCL = lo + at + 1;
      break;
    }
  }
  return expected;
}

long double TailOf(double level) {
  return (100.0L - static_cast<long double>(level)) / 200.0L;
}

TEST(ConfidenceLimitsIndependent, AgreeWithBigIntegerTailsUpToTheLargestCount) {
  std::vector<Case> cases = {
      {kMaxCount, 100, 1000000000000, TailOf(95)}, {kMaxCount, 3000, 30000000000000, TailOf(99)},
      {kMaxCount, kMaxCount / 2, 400, TailOf(95)}, {kMaxCount, 1000, kMaxCount - 1000, TailOf(95)},
      {5000000000, 2000, 4000000000, TailOf(90)},  {4294967296, 4294967295, 1, TailOf(95)},
  };
  std::mt19937_64 random(8);
  const auto logUniform = [&](Count low, Count high) {
    std::uniform_real_distribution<double> exponent(std::log(static_cast<double>(low)),
                                                    std::log(static_cast<double>(high)));
    return std::clamp(static_cast<Count>(std::exp(exponent(random))), low, high);
  };
  for (int k = 0; k < 40; ++k) {
    const Count N = logUniform(4294967296, kMaxCount);
    const bool smallSample = k % 2 == 0;
    const Count n = smallSample ? logUniform(2, 2000) : logUniform(2, N / 2);
    const Count K = smallSample ? logUniform(1, N - n) : logUniform(1, 2000);
    const double levels[] = {90, 95, 99, 99.9, 50};
    cases.push_back({N, n, K, TailOf(levels[k % 5])});
  }
  int compared = 0;
  for (const Case& c : cases) {
    const Expected expected = BigIntegerLimits(c);
    if (expected.closest < 1e-25) continue;
    ++compared;
    EXPECT_EQ(ConfidenceLimits(c.N, c.n, c.K, c.q), expected.limits) << Describe(c);
  }
  EXPECT_GE(compared, 44);
}

TEST(ConfidenceLimitsIndependent, AgreeWithLogGammaTailsOnHugeSamples) {
  const Case cases[] = {
      {kMaxCount, 10000000000, 1000000000000, TailOf(95)},
      {kMaxCount, 1000000000000, 10000000000, TailOf(99)},
      {kMaxCount, kMaxCount / 3, 3000000, TailOf(95)},
      {100000000000000, 50000000000000, 200000, TailOf(90)},
      {20000000000, 6000000000, 1000000, TailOf(95)},
  };
  for (const Case& c : cases) {
    const Expected expected = LogGammaLimits(c);
    ASSERT_GT(expected.closest, 1e-12) << Describe(c);
    EXPECT_EQ(ConfidenceLimits(c.N, c.n, c.K, c.q), expected.limits) << Describe(c);
  }
}

// n/N is exactly the decimal 0.025, which q only approximates: extended precision cannot tell the
// tail P(X >= 1) from q, quadruple precision can, and settles it as the exact fractions do.
TEST(ConfidenceLimitsIndependent, QuadruplePrecisionSettlesANearTieOfALargeSample) {
  const Case c{Count{40} << 22, Count{1} << 22, 1, TailOf(95)};
  EXPECT_LE(detail::ComputeExactQuantiles(c.N, c.n, c.K, c.q).closest, 1e-18L);
  const Expected expected = BigIntegerLimits(c);
  EXPECT_GT(expected.closest, 1e-21);
  EXPECT_EQ(ConfidenceLimits(c.N, c.n, c.K, c.q), expected.limits);
  EXPECT_EQ(detail::ComputeExactQuantilesWide(c.N, c.n, c.K, c.q).limits, expected.limits);
}

}  // namespace
}  // namespace termsift
