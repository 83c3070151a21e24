#pragma once

#include "run/runcontext.h"

namespace termsift {

// Adds every word type of the explored table into the reference table with its count.
void MergeExplored(TRunContext& context);

// One statistics pass: totals, confidence level, frequency groups, limits, Minimal Ratios,
// and the results (the result list, or the word lines of a batch block). False when it reported
// instead that the text to explore is larger than the reference corpus.
bool KeywordStatistics(TRunContext& context);

}  // namespace termsift
