#include "stats/confidencelimits_exact.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace termsift::detail {
namespace {

using Ext = long double;

Ext X(std::int64_t v) {
  return static_cast<Ext>(v);
}

Count Saturated(std::int64_t v) {
  return static_cast<Count>(std::max<std::int64_t>(v, 0));
}

// Terms beyond the point where the remaining tail falls below this share of the total are left
// out; far below any q the limits are asked for, and below 1e-30 for the usual levels.
Ext TruncationShare(Ext q) {
  return std::min(1e-30L, q * 1e-20L);
}

// Ratios of neighbouring terms, w(i + 1) / w(i) = (K - i)(n - i) / ((i + 1)(N - K - n + i + 1))
// going up and its inverse going down. The integer factors are carried as extended reals, exact
// below 2^64, so that a step costs one division and no conversions.
class UpwardRatio {
 public:
  UpwardRatio(std::int64_t N, std::int64_t n, std::int64_t K, std::int64_t i)
      : typeLeft_(X(K - i)),
        sampleLeft_(X(n - i)),
        next_(X(i + 1)),
        restNext_(X(N - K - n + i + 1)) {}
  Ext Step() {
    const Ext r = typeLeft_ * sampleLeft_ / (next_ * restNext_);
    typeLeft_ -= 1.0L;
    sampleLeft_ -= 1.0L;
    next_ += 1.0L;
    restNext_ += 1.0L;
    return r;
  }

 private:
  Ext typeLeft_, sampleLeft_, next_, restNext_;
};

class DownwardRatio {
 public:
  DownwardRatio(std::int64_t N, std::int64_t n, std::int64_t K, std::int64_t i)
      : index_(X(i)),
        restIndex_(X(N - K - n + i)),
        typeAbove_(X(K - i + 1)),
        sampleAbove_(X(n - i + 1)) {}
  Ext Step() {
    const Ext r = index_ * restIndex_ / (typeAbove_ * sampleAbove_);
    index_ -= 1.0L;
    restIndex_ -= 1.0L;
    typeAbove_ += 1.0L;
    sampleAbove_ += 1.0L;
    return r;
  }

 private:
  Ext index_, restIndex_, typeAbove_, sampleAbove_;
};

// The significant stretch first .. last of the support, with the weights at both ends relative to
// the mode's and the total of all weights between them.
struct Stretch {
  std::int64_t first = 0;
  std::int64_t last = 0;
  Ext firstWeight = 1.0L;
  Ext lastWeight = 1.0L;
  Ext total = 1.0L;
};

// The hypergeometric distribution is log-concave: going outward from the mode the ratio of
// neighbouring terms only shrinks, so a term w with next ratio r < 1 bounds everything beyond it
// by w r / (1 - r).
template <typename Ratio>
std::int64_t WalkOut(Ratio ratio, std::int64_t from, std::int64_t to, std::int64_t direction,
                     Ext tolerance, Ext& weight, Ext& total) {
  Ext w = 1.0L;
  std::int64_t i = from;
  while (i != to) {
    const Ext r = ratio.Step();
    if (r < 1.0L && w * r <= tolerance * total * (1.0L - r)) break;
    const Ext next = w * r;
    if (next == 0.0L) break;
    w = next;
    total += w;
    i += direction;
  }
  weight = w;
  return i;
}

Stretch SignificantStretch(std::int64_t N, std::int64_t n, std::int64_t K, std::int64_t lo,
                           std::int64_t hi, Ext tolerance) {
  const Ext modeEstimate = std::floor(X(n + 1) * X(K + 1) / X(N + 2));
  const std::int64_t mode = std::clamp(static_cast<std::int64_t>(modeEstimate), lo, hi);
  Stretch stretch;
  stretch.last = WalkOut(UpwardRatio(N, n, K, mode), mode, hi, 1, tolerance, stretch.lastWeight,
                         stretch.total);
  stretch.first = WalkOut(DownwardRatio(N, n, K, mode), mode, lo, -1, tolerance,
                          stretch.firstWeight, stretch.total);
  return stretch;
}

}  // namespace

ExactQuantiles ComputeExactQuantiles(Count N32, Count n32, Count K32, long double q) {
  // A sample cannot be larger than the corpus, nor a word type more frequent than the corpus.
  const std::int64_t N = N32;
  const std::int64_t n = std::min(n32, N32);
  const std::int64_t Kwhole = K32;
  const std::int64_t K = std::min(K32, N32);
  const std::int64_t lo = std::max<std::int64_t>(0, n + K - N);
  const std::int64_t hi = std::min(n, K);

  ExactQuantiles result;
  if (!(q > 0.0L)) {
    // Every index of the support has a lower tail above 0 and every upper tail is at least 0.
    result.limits.LCL = Saturated(std::max<std::int64_t>(0, lo - 1));
    result.limits.UCL = Saturated(Kwhole + 1);
    return result;
  }

  const Stretch stretch = SignificantStretch(N, n, K, lo, hi, TruncationShare(q));
  const Ext threshold = q * stretch.total;
  // The ends are reached once from the mode and the tails are then summed again from the ends,
  // with a few roundings per step each time.
  result.relativeError =
      (16.0L * X(stretch.last - stretch.first + 1) + 64.0L) * std::ldexp(1.0L, -64);

  // Each tail is summed from its own end, so a small tail keeps its full relative precision.
  std::int64_t lowerIndex = stretch.last;
  Ext sum = 0.0L;
  Ext w = stretch.firstWeight;
  UpwardRatio up(N, n, K, stretch.first);
  for (std::int64_t j = stretch.first; j <= stretch.last; ++j) {
    const Ext before = sum;
    sum += w;
    if (sum > threshold) {
      lowerIndex = j;
      result.lowerBelow = before / stretch.total;
      result.lowerAt = sum / stretch.total;
      break;
    }
    w *= up.Step();
  }
  result.limits.LCL = Saturated(std::max<std::int64_t>(0, lowerIndex - 1));

  std::int64_t upperLimit = stretch.first;
  sum = 0.0L;
  w = stretch.lastWeight;
  DownwardRatio down(N, n, K, stretch.last);
  for (std::int64_t j = stretch.last; j >= stretch.first; --j) {
    const Ext before = sum;
    sum += w;
    if (sum >= threshold) {
      upperLimit = j + 1;
      result.upperAt = before / stretch.total;
      result.upperBelow = sum / stretch.total;
      break;
    }
    w *= down.Step();
  }
  result.limits.UCL = Saturated(upperLimit);
  return result;
}

}  // namespace termsift::detail
