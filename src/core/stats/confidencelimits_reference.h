#pragma once

#include <cstdint>

#include "core/common/count.h"

// Internals of the step-by-step limits, open to the fast form and to tests.
namespace termsift::detail {

using termsift::Count;

// Where the first phase of the step-by-step walk leaves the index after growing the sample to n.
struct ReferenceStart {
  std::uint64_t index = 0;      // the start index of the upward walk
  double probability = 1.0;     // P(X = index) for the full sample, as the walk holds it
  std::uint64_t firstMove = 0;  // sample size at which the index first moved, 0 when it never did
};

ReferenceStart ReferencePhase1(Count N, Count n, Count K);

// A bound on the absolute error of the step-by-step walk's tail sums. Every step rounds a few
// times, so the error grows with the n steps of the first phase and the steps of the upward walk,
// which cannot exceed the width of the support.
long double ReferenceErrorBound(Count N, Count n, Count K);

}  // namespace termsift::detail
