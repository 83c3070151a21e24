#pragma once

#include <cstdint>
#include <string>

#include "core/run/runcontext.h"

namespace termsift {

// The message of a reference table whose tokens pass kMaxCount.
std::string ReferenceTooLarge();

// The sum of the table's counts, saturated at the largest 64-bit value so that it never wraps.
std::uint64_t SaturatedTokenTotal(const WordTable& table);

// Adds every word type of the explored table into the reference table with its count, and its
// total to the reference total when the context keeps one.
void MergeExplored(TRunContext& context);

// One statistics pass: totals, confidence level, frequency groups, limits, Minimal Ratios,
// and the results (the result list, or the word lines of a batch block). False when it reported
// instead that the text to explore is larger than the reference corpus.
bool KeywordStatistics(TRunContext& context);

}  // namespace termsift
