#pragma once

#include <cstdint>

// Internals of the step-by-step limits, open to the fast form and to tests.
namespace termsift::detail {

// Where the first phase of the step-by-step walk leaves the index after growing the sample to n.
struct ReferenceStart {
  std::uint64_t index = 0;      // the start index of the upward walk
  double probability = 1.0;     // P(X = index) for the full sample, as the walk holds it
  std::uint64_t firstMove = 0;  // sample size at which the index first moved, 0 when it never did
};

ReferenceStart ReferencePhase1(std::uint32_t N, std::uint32_t n, std::uint32_t K);

// A bound on the absolute error of the step-by-step walk's tail sums. Every step rounds a few
// times, so the error grows with the n steps of the first phase and the steps of the upward walk,
// which cannot exceed the width of the support.
long double ReferenceErrorBound(std::uint32_t N, std::uint32_t n, std::uint32_t K);

}  // namespace termsift::detail
