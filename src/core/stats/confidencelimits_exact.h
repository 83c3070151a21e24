#pragma once

#include <cstdint>

#include "core/stats/confidencelimits.h"

// Internals of the fast limits, open to tests.
namespace termsift::detail {

// The exact quantiles together with the tail probabilities that decided them, so that a caller
// can tell how close each decision came to q.
struct ExactQuantiles {
  ConfidenceInterval limits;
  // With j the smallest index whose lower tail exceeds q (LCL = j - 1, not below 0):
  long double lowerBelow = 0;     // P(X <= j - 1), not above q
  long double lowerAt = 1;        // P(X <= j), above q
  long double upperBelow = 1;     // P(X >= UCL - 1), not below q
  long double upperAt = 0;        // P(X >= UCL), below q
  long double relativeError = 0;  // bound on the relative error of these tails against q
  long double closest = 1;        // the least |tail - q| / q of these four, in the sum's precision
};

// Sums the distribution outward from its mode over the support max(0, n + K - N) .. min(n, K)
// until the rest cannot matter against q. Takes 0 <= q <= 0.5; q = 0 gives the limits of the
// whole support, max(0, lo - 1) and K + 1, without summing.
// Extended precision; counts up to kMaxCount are exact in it.
ExactQuantiles ComputeExactQuantiles(Count N, Count n, Count K, long double q);

// The same in quadruple precision (software arithmetic, several times slower), for the tails
// that extended precision leaves too close to q to decide.
ExactQuantiles ComputeExactQuantilesWide(Count N, Count n, Count K, long double q);

}  // namespace termsift::detail
