#pragma once

#include <cstdint>

#include "common/count.h"

namespace termsift {

struct ConfidenceInterval {
  Count LCL = 0;
  Count UCL = 0;
  bool operator==(const ConfidenceInterval&) const = default;
};

// Confidence limits of the count X of a word type of reference frequency K in a sample of n of
// the N reference tokens (hypergeometric), with tail probability q (0 <= q <= 0.5):
//   LCL = (smallest j with P(X <= j) > q) - 1, not below 0;
//   UCL = smallest j with P(X >= j) < q, or K + 1 when there is none.
// The exact quantiles, computed outward from the mode; cost grows with the spread of X, not n.
ConfidenceInterval ConfidenceLimits(Count N, Count n, Count K, long double q);

// The step-by-step two-phase recurrence over the whole sample (n steps); the reference the fast
// form agrees with. Needs n + K <= N.
ConfidenceInterval ConfidenceLimitsReference(Count N, Count n, Count K, long double q);

}  // namespace termsift
