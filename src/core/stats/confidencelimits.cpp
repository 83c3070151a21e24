#include "stats/confidencelimits.h"

#include <algorithm>
#include <cmath>

#include "stats/confidencelimits_exact.h"

namespace termsift {
namespace {

// A tail that even quadruple precision cannot tell from q is in effect equal to it (a ratio such
// as n/N that is exactly the decimal level). The step-by-step walk settles such ties the way it
// always has, for samples up to this size, where its n steps take a few milliseconds at most.
constexpr Count kLargestWalkedTie = Count{1} << 20;

// True when some tail that decided a limit lies within the computation's own error of q, so
// that a rounding could have tipped the decision.
bool TooClose(const detail::ExactQuantiles& exact, long double q) {
  const long double tolerance = 4.0L * exact.relativeError * q;
  for (const long double tail :
       {exact.lowerBelow, exact.lowerAt, exact.upperBelow, exact.upperAt}) {
    if (std::fabs(tail - q) <= tolerance) return true;
  }
  return false;
}

}  // namespace

ConfidenceInterval ConfidenceLimits(Count N, Count n, Count K, long double q) {
  // Levels outside 0 to 100 never get here; should one slip through, stay within the tails'
  // meaning rather than return a limit of 0.
  if (!(q > 0.0L)) q = 0.0L;
  q = std::min(q, 0.5L);

  const detail::ExactQuantiles exact = detail::ComputeExactQuantiles(N, n, K, q);
  if (q == 0.0L || !TooClose(exact, q)) return exact.limits;
  // A near-tie: quadruple precision settles it at the same cost in steps, whatever n is.
  const detail::ExactQuantiles wide = detail::ComputeExactQuantilesWide(N, n, K, q);
  if (TooClose(wide, q) && n <= kLargestWalkedTie && n + K <= N) {
    return ConfidenceLimitsReference(N, n, K, q);
  }
  return wide.limits;
}

}  // namespace termsift
