#pragma once

#include <memory>
#include <optional>

#include "core/corpus/input/readobserver.h"
#include "core/results/resultlist.h"
#include "core/stats/dispersion.h"
#include "core/stats/spread.h"

namespace termsift {

struct TRunContext;
class ProgressMeter;

// The spread of the word types over the files of a run's lists, each file counted alone after
// the run counted the lists. A side stays empty when its words come from a table counted
// beforehand or from frequency lists, which hold no texts to tell apart.
struct RunSpread {
  std::optional<SpreadCounter> text;       // over the explored table's word types and tokens
  std::optional<SpreadCounter> reference;  // over the reference table's word types
};

// Counts each file of both lists alone, with the lists' formats, encodings and case setting, once
// the run has counted (and merged) the tables; the progress shows a step per side. When the
// reference corpus contains the text to explore, its files that are also in the explored list are
// left out, as its counts leave out the explored ones. The observer hears of every file before it
// is read; warnings about a file were given when the run counted it and are not repeated.
RunSpread CountRunSpread(const TRunContext& context, ProgressMeter& meter, ReadObserver& observer);

// The spread of every word type of `data`; null when neither side was counted.
std::shared_ptr<const DispersionTable> SpreadOfResults(const TRunContext& context,
                                                       const RunSpread& spread,
                                                       const ResultData& data);

}  // namespace termsift
