#pragma once

#include <cstdint>

#include "core/common/count.h"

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
// The exact quantiles, summed outward from the mode in extended precision, and again in quadruple
// precision when a tail lies within the first sum's error bound of q. The cost grows with the
// spread of X (about the square root of n K / N), not with N or n. A tail within about 10^-28
// of q (relative), in effect equal to it, is settled by the step-by-step walk for n up to 2^20
// and by the quadruple sum above that.
ConfidenceInterval ConfidenceLimits(Count N, Count n, Count K, long double q);

// The step-by-step two-phase recurrence over the whole sample (n steps); the fast form agrees
// with it wherever its rounding error is small against the distance of the tails from q.
// Needs n + K <= N.
ConfidenceInterval ConfidenceLimitsReference(Count N, Count n, Count K, long double q);

}  // namespace termsift
