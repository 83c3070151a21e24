#pragma once

#include "run/runcontext.h"

namespace termsift {

// The sum of the table's counts, or kMaxCount + 1 for any sum past kMaxCount.
Count CappedTokenTotal(const WordTable& table);

// Adds every word type of the explored table into the reference table with its count, and
// its total to the reference total when the context keeps one.
void MergeExplored(TRunContext& context);

// One statistics pass: totals, confidence level, frequency groups, limits, Minimal Ratios,
// and the results (the result list, or a block of the batch output).
void KeywordStatistics(TRunContext& context);

}  // namespace termsift
