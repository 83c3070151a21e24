#include "core/stats/confidencelimits.h"

#include <algorithm>
#include <cmath>

#include "core/stats/confidencelimits_exact.h"

namespace termsift {
namespace {

// A tail this close to q (relative) is in effect equal to the level as typed: q itself carries
// a rounding of that size. The step-by-step walk settles such ties the way it always has, for
// samples up to kLargestWalkedTie, where its n steps take a few milliseconds at most.
const long double kTieShare = std::ldexp(1.0L, -60);
constexpr Count kLargestWalkedTie = Count{1} << 20;

// True when some tail that decided a limit lies within the computation's own error of q, so
// that a rounding could have tipped the decision.
bool TooClose(const detail::ExactQuantiles& exact) {
  return exact.closest <= 4.0L * exact.relativeError;
}

}  // namespace

ConfidenceInterval ConfidenceLimits(Count N, Count n, Count K, long double q) {
  // Levels outside 0 to 100 never get here; should one slip through, stay within the tails'
  // meaning rather than return a limit of 0.
  if (!(q > 0.0L)) q = 0.0L;
  q = std::min(q, 0.5L);

  const detail::ExactQuantiles exact = detail::ComputeExactQuantiles(N, n, K, q);
  if (q == 0.0L || !TooClose(exact)) return exact.limits;
  // A near-tie: quadruple precision settles it at the same cost in steps, whatever n is.
  const detail::ExactQuantiles wide = detail::ComputeExactQuantilesWide(N, n, K, q);
  const bool tie = TooClose(wide) || wide.closest <= kTieShare;
  if (tie && n <= kLargestWalkedTie && n + K <= N) {
    return ConfidenceLimitsReference(N, n, K, q);
  }
  return wide.limits;
}

}  // namespace termsift
