#include "stats/confidencelimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stats/confidencelimits_exact.h"
#include "stats/confidencelimits_reference.h"

namespace termsift {
namespace {

// The step-by-step walk is trusted only while its rounding error is small against q; beyond that
// its answers are noise and the exact quantiles stand.
constexpr long double kSoundShare = 1e-3L;

bool Near(long double tail, long double q, long double tolerance) {
  return std::fabs(tail - q) <= tolerance;
}

}  // namespace

ConfidenceInterval ConfidenceLimits(Count N, Count n, Count K, long double q) {
  // Levels outside 0 to 100 never get here; should one slip through, stay within the tails'
  // meaning rather than return a limit of 0.
  if (!(q > 0.0L)) q = 0.0L;
  q = std::min(q, 0.5L);

  const detail::ExactQuantiles exact = detail::ComputeExactQuantiles(N, n, K, q);
  if (q == 0.0L || std::uint64_t{n} + K > N) return exact.limits;
  const long double bound = detail::ReferenceErrorBound(N, n, K);
  if (bound > q * kSoundShare) return exact.limits;

  // Where a tail lies so close to q that the walk's own rounding could tip the decision, the walk
  // decides, so that both forms agree wherever the walk is sound. Its lower tails err relative to
  // their size, its upper tails (one minus a sum) by the bound itself.
  const long double own = exact.relativeError;
  const long double lowerTolerance = (bound + own) * q * 2.0L;
  const long double upperTolerance = bound + own * q * 2.0L;
  if (Near(exact.lowerBelow, q, lowerTolerance) || Near(exact.lowerAt, q, lowerTolerance) ||
      Near(exact.upperBelow, q, upperTolerance) || Near(exact.upperAt, q, upperTolerance)) {
    return ConfidenceLimitsReference(N, n, K, q);
  }
  return exact.limits;
}

}  // namespace termsift
