#include "core/stats/confidencelimits_exact.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace termsift::detail {
namespace {

// Quadruple precision (113-bit mantissa), for the decisions that extended precision cannot settle.
__extension__ using Quad = __float128;

template <typename Real>
Real R(std::int64_t v) {
  return static_cast<Real>(v);
}

Count Saturated(std::int64_t v) {
  return static_cast<Count>(std::max<std::int64_t>(v, 0));
}

// What a precision needs: its rounding unit, and the share of the total below which the rest of a
// tail is left out (far below what that precision can tell apart from q).
template <typename Real>
struct Precision;

template <>
struct Precision<long double> {
  static long double Unit() { return std::ldexp(1.0L, -64); }
  static long double TruncationShare(long double q) { return std::min(1e-30L, q * 1e-20L); }
};

template <>
struct Precision<Quad> {
  static long double Unit() { return std::ldexp(1.0L, -113); }
  static long double TruncationShare(long double q) { return std::min(1e-45L, q * 1e-40L); }
};

// Ratios of neighbouring terms, w(i + 1) / w(i) = (K - i)(n - i) / ((i + 1)(N - K - n + i + 1))
// going up and its inverse going down. The integer factors (below 2^53) are carried as reals,
// exact in both precisions, so that a step costs one division and no conversions.
template <typename Real>
class UpwardRatio {
 public:
  UpwardRatio(std::int64_t N, std::int64_t n, std::int64_t K, std::int64_t i)
      : typeLeft_(R<Real>(K - i)),
        sampleLeft_(R<Real>(n - i)),
        next_(R<Real>(i + 1)),
        restNext_(R<Real>(N - K - n + i + 1)) {}
  Real Step() {
    const Real r = typeLeft_ * sampleLeft_ / (next_ * restNext_);
    typeLeft_ -= 1;
    sampleLeft_ -= 1;
    next_ += 1;
    restNext_ += 1;
    return r;
  }

 private:
  Real typeLeft_, sampleLeft_, next_, restNext_;
};

template <typename Real>
class DownwardRatio {
 public:
  DownwardRatio(std::int64_t N, std::int64_t n, std::int64_t K, std::int64_t i)
      : index_(R<Real>(i)),
        restIndex_(R<Real>(N - K - n + i)),
        typeAbove_(R<Real>(K - i + 1)),
        sampleAbove_(R<Real>(n - i + 1)) {}
  Real Step() {
    const Real r = index_ * restIndex_ / (typeAbove_ * sampleAbove_);
    index_ -= 1;
    restIndex_ -= 1;
    typeAbove_ += 1;
    sampleAbove_ += 1;
    return r;
  }

 private:
  Real index_, restIndex_, typeAbove_, sampleAbove_;
};

// The significant stretch first .. last of the support, with the weights at both ends relative to
// the mode's and the total of all weights between them.
template <typename Real>
struct Stretch {
  std::int64_t first = 0;
  std::int64_t last = 0;
  Real firstWeight = 1;
  Real lastWeight = 1;
  Real total = 1;
};

// The hypergeometric distribution is log-concave: going outward from the mode the ratio of
// neighbouring terms only shrinks, so a term w with next ratio r < 1 bounds everything beyond it
// by w r / (1 - r).
template <typename Real, typename Ratio>
std::int64_t WalkOut(Ratio ratio, std::int64_t from, std::int64_t to, std::int64_t direction,
                     Real tolerance, Real& weight, Real& total) {
  Real w = 1;
  std::int64_t i = from;
  while (i != to) {
    const Real r = ratio.Step();
    if (r < 1 && w * r <= tolerance * total * (1 - r)) break;
    const Real next = w * r;
    if (next == 0) break;
    w = next;
    total += w;
    i += direction;
  }
  weight = w;
  return i;
}

template <typename Real>
Stretch<Real> SignificantStretch(std::int64_t N, std::int64_t n, std::int64_t K, std::int64_t lo,
                                 std::int64_t hi, Real tolerance) {
  const long double modeEstimate =
      std::floor(static_cast<long double>(n + 1) * static_cast<long double>(K + 1) /
                 static_cast<long double>(N + 2));
  const std::int64_t mode = std::clamp(static_cast<std::int64_t>(modeEstimate), lo, hi);
  Stretch<Real> stretch;
  stretch.last = WalkOut(UpwardRatio<Real>(N, n, K, mode), mode, hi, 1, tolerance,
                         stretch.lastWeight, stretch.total);
  stretch.first = WalkOut(DownwardRatio<Real>(N, n, K, mode), mode, lo, -1, tolerance,
                          stretch.firstWeight, stretch.total);
  return stretch;
}

template <typename Real>
ExactQuantiles Quantiles(Count Nwhole, Count nwhole, Count Kwhole, long double q) {
  // A sample cannot be larger than the corpus, nor a word type more frequent than the corpus.
  const auto N = static_cast<std::int64_t>(Nwhole);
  const auto n = static_cast<std::int64_t>(std::min(nwhole, Nwhole));
  const auto K = static_cast<std::int64_t>(std::min(Kwhole, Nwhole));
  const std::int64_t lo = std::max<std::int64_t>(0, n + K - N);
  const std::int64_t hi = std::min(n, K);

  ExactQuantiles result;
  if (!(q > 0.0L)) {
    // Every index of the support has a lower tail above 0 and every upper tail is at least 0.
    result.limits.LCL = Saturated(std::max<std::int64_t>(0, lo - 1));
    result.limits.UCL = Kwhole + 1;
    return result;
  }

  const long double truncation = Precision<Real>::TruncationShare(q);
  const Stretch<Real> stretch =
      SignificantStretch<Real>(N, n, K, lo, hi, static_cast<Real>(truncation));
  const Real threshold = static_cast<Real>(q) * stretch.total;
  // The ends are reached once from the mode and the tails are then summed again from the ends,
  // with a few roundings per step each time; the left-out rest adds its share.
  result.relativeError =
      (16.0L * static_cast<long double>(stretch.last - stretch.first + 1) + 64.0L) *
          Precision<Real>::Unit() +
      truncation / q;

  // Each tail is summed from its own end, so a small tail keeps its full relative precision.
  Real lowerBelow = 0;
  Real lowerAt = 1;
  Real upperBelow = 1;
  Real upperAt = 0;
  std::int64_t lowerIndex = stretch.last;
  Real sum = 0;
  Real w = stretch.firstWeight;
  UpwardRatio<Real> up(N, n, K, stretch.first);
  for (std::int64_t j = stretch.first; j <= stretch.last; ++j) {
    const Real before = sum;
    sum += w;
    if (sum > threshold) {
      lowerIndex = j;
      lowerBelow = before / stretch.total;
      lowerAt = sum / stretch.total;
      break;
    }
    w *= up.Step();
  }
  result.limits.LCL = Saturated(std::max<std::int64_t>(0, lowerIndex - 1));

  std::int64_t upperLimit = stretch.first;
  sum = 0;
  w = stretch.lastWeight;
  DownwardRatio<Real> down(N, n, K, stretch.last);
  for (std::int64_t j = stretch.last; j >= stretch.first; --j) {
    const Real before = sum;
    sum += w;
    if (sum >= threshold) {
      upperLimit = j + 1;
      upperAt = before / stretch.total;
      upperBelow = sum / stretch.total;
      break;
    }
    w *= down.Step();
  }
  result.limits.UCL = Saturated(upperLimit);
  result.lowerBelow = static_cast<long double>(lowerBelow);
  result.lowerAt = static_cast<long double>(lowerAt);
  result.upperBelow = static_cast<long double>(upperBelow);
  result.upperAt = static_cast<long double>(upperAt);

  // Measured before the tails are rounded to extended precision, which could make them equal q.
  const Real qReal = static_cast<Real>(q);
  Real closest = 1;
  for (const Real tail : {lowerBelow, lowerAt, upperBelow, upperAt}) {
    const Real distance = tail > qReal ? tail - qReal : qReal - tail;
    if (distance < closest) closest = distance;
  }
  result.closest = static_cast<long double>(closest / qReal);
  return result;
}

}  // namespace

ExactQuantiles ComputeExactQuantiles(Count N, Count n, Count K, long double q) {
  return Quantiles<long double>(N, n, K, q);
}

ExactQuantiles ComputeExactQuantilesWide(Count N, Count n, Count K, long double q) {
  return Quantiles<Quad>(N, n, K, q);
}

}  // namespace termsift::detail
