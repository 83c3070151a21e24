#pragma once

#include <cstddef>

#include "core/results/resultlist.h"
#include "core/run/runhost.h"
#include "core/run/runmessages.h"
#include "core/run/runsettings.h"

namespace termsift {

// One keyword run, interactive or batch as the settings say: counts both lists (tidying them in
// place), merges, computes the statistics and fills `results` or writes the batch output file.
// Errors (unreadable files, an unwritable batch file, totals past kMaxCount) are thrown as
// Error after whatever was done before them. When the host asks the run to stop, it throws
// RunCancelled before the next file or step, without the closing "Done!". A batch run checks
// that its output file can be created before it counts anything. Returns how many texts the
// statistics reported on (interactive: 0 or 1; batch: the files that got keyword lines).
std::size_t KeywordRun(RunSettings& settings, ResultList& results, RunHost& host);

}  // namespace termsift
