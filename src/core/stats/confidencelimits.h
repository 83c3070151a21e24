#pragma once

#include <cstdint>

namespace termsift {

struct ConfidenceInterval {
  std::uint32_t LCL = 0;
  std::uint32_t UCL = 0;
  bool operator==(const ConfidenceInterval&) const = default;
};

// Confidence limits of the count X of a word type of reference frequency K in a sample of n of
// the N reference tokens (hypergeometric), with tail probability q (0 <= q <= 0.5):
//   LCL = (smallest j with P(X <= j) > q) - 1, not below 0;
//   UCL = smallest j with P(X >= j) < q, or K + 1 when there is none.
// The exact quantiles, computed outward from the mode; cost grows with the spread of X, not n.
ConfidenceInterval ConfidenceLimits(std::uint32_t N, std::uint32_t n, std::uint32_t K,
                                    long double q);

// The step-by-step two-phase recurrence over the whole sample (n steps); the reference the fast
// form agrees with. Needs n + K <= N.
ConfidenceInterval ConfidenceLimitsReference(std::uint32_t N, std::uint32_t n, std::uint32_t K,
                                             long double q);

}  // namespace termsift
