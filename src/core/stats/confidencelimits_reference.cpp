/*
 * Finds both limits by carrying a single hypergeometric probability through two recurrences. The
 * first grows the sample one token at a time up to n, raising the index whenever the probability
 * sinks below the floor. The second starts from that index and probability, walks the index upward
 * at the full sample size and sums the terms until the upper tail is below q or the index passes
 * K. Terms below the start index are not in the sum.
 */
#include "core/stats/confidencelimits_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/stats/confidencelimits.h"

namespace termsift {
namespace detail {
namespace {

// Every new value is formed in extended precision with exact integer operands, then stored as a
// double; the walk's results depend on exactly these roundings.
using Ext = long double;

// Below this the index moves on, which keeps the running probability within the double range.
constexpr double kFloor = 1e-280;

Ext X(std::int64_t v) {
  return static_cast<Ext>(v);
}

Count Saturated(std::int64_t v) {
  return static_cast<Count>(std::max<std::int64_t>(v, 0));
}

}  // namespace

// With N = 10, K = 3, n = 2 the index stays 0 and c becomes 7/10 * 6/9 = 0.4667, which is P(X =
// 0).
ReferenceStart ReferencePhase1(Count N32, Count n32, Count K32) {
  const std::int64_t N = N32;
  const std::int64_t n = n32;
  const std::int64_t K = K32;
  ReferenceStart start;
  double c = 1.0;
  std::int64_t i = 0;
  for (std::int64_t d = 1; d <= n; ++d) {
    Ext next = static_cast<Ext>(c) * X(N - K + 1 + i - d) / X(N + 1 - d);
    // d - i is at least 1 here, because the index moves at most once per sample size.
    if (i >= 1) next = next * X(d) / X(d - i);
    c = static_cast<double>(next);
    if (static_cast<Ext>(c) < static_cast<Ext>(kFloor)) {
      c = static_cast<double>(X(d - i) * static_cast<Ext>(c) / X(i + 1) * X(K - i) /
                              X(N - K - d + i + 1));
      ++i;
      if (start.firstMove == 0) start.firstMove = static_cast<std::uint64_t>(d);
    }
  }
  start.index = static_cast<std::uint64_t>(i);
  start.probability = c;
  return start;
}

long double ReferenceErrorBound(Count N, Count n, Count K) {
  const std::int64_t lo = n + K > N ? static_cast<std::int64_t>(n + K - N) : 0;
  const auto hi = static_cast<std::int64_t>(std::min(n, K));
  const std::int64_t walkSteps = std::max<std::int64_t>(0, hi - lo) + 2;
  // N = 10, n = 2, K = 3 gives walkSteps = 4 and a bound of 112 * 2^-53.
  return (8.0L * n + 8.0L * static_cast<long double>(walkSteps) + 64.0L) * std::ldexp(1.0L, -53);
}

}  // namespace detail

ConfidenceInterval ConfidenceLimitsReference(Count N32, Count n32, Count K32, long double q) {
  using detail::Ext;
  using detail::X;
  const std::int64_t N = N32;
  const std::int64_t n = n32;
  const std::int64_t K = K32;
  const detail::ReferenceStart start = detail::ReferencePhase1(N32, n32, K32);
  auto i = static_cast<std::int64_t>(start.index);
  double c = start.probability;
  double s = 0.0;
  bool lclOpen = true;
  bool uclOpen = true;
  ConfidenceInterval limits;
  for (;;) {
    s = static_cast<double>(static_cast<Ext>(s) + static_cast<Ext>(c));
    if (lclOpen && static_cast<Ext>(s) > q) {
      limits.LCL = i == 0 ? 0 : detail::Saturated(i - 1);
      lclOpen = false;
    }
    // s already holds c, so adding c back gives P(X >= i).
    if (uclOpen && q > (1.0L - static_cast<Ext>(s)) + static_cast<Ext>(c)) {
      limits.UCL = detail::Saturated(i);
      uclOpen = false;
    }
    c = static_cast<double>(X(n - i) * static_cast<Ext>(c) / X(i + 1) * X(K - i) /
                            X(N - n - K + i + 1));
    ++i;
    if (i == K + 1) break;
    // s does not hold the new c yet, so this is P(X >= i) + P(X = i); once that is below q, i
    // meets the condition for UCL.
    if (q > (1.0L - static_cast<Ext>(s)) + static_cast<Ext>(c)) break;
  }
  if (uclOpen) limits.UCL = detail::Saturated(i);
  return limits;
}

}  // namespace termsift
