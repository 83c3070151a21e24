#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/corpus/counts/wordtable.h"
#include "core/corpus/zmer.h"
#include "core/results/resultlist.h"
#include "core/run/batchsummary.h"
#include "core/run/filespread.h"
#include "core/run/progressmeter.h"
#include "core/run/runhost.h"
#include "core/run/runsettings.h"

namespace termsift {

// The state one keyword run shares with the steps it calls.
struct TRunContext {
  RunSettings& settings;
  RunHost& host;
  ResultList& results;
  WordTable explored;
  WordTable reference;
  std::vector<std::string> batchOutput;  // the batch step's lines for the batch output file, UTF-8
  FileList currentFiles;                 // batch run: the explored line being processed
  // The reference table's token total (as SaturatedTokenTotal gives it), kept by a batch run so
  // that no step sums the whole table; without it every pass sums the table.
  std::optional<std::uint64_t> referenceTotal;
  BatchSummary* summary = nullptr;  // batch run with a summary: hears of every batch line
  // The tail probability of the level, read once before the run counted anything; without it
  // every pass reads the level.
  std::optional<long double> tailProbability;
  ProgressMeter* meter = nullptr;     // shows the statistics' progress when set
  const RunSpread* spread = nullptr;  // the files counted one by one, when the settings asked
  // Where each word type of the explored table stands in the reference table, in the explored
  // table's order: left by MergeExplored, taken by the statistics pass that follows it, so that
  // no word is looked up twice.
  std::vector<std::uint32_t> exploredPositions{};
};

}  // namespace termsift
