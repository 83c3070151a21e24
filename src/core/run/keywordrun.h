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
// RunCancelled after the chunk, file, step or frequency group under way, without the closing
// "Done!". Before it counts anything it reads the confidence level (a level below 50 the host
// may refuse: then the run ends there, without "Done!"), warns of a file that is both in the
// explored and in the reference list unless the reference is said to contain the explored
// text, and a batch run checks that its output file can be created. The host hears the
// progress of every step. Returns how many texts the statistics reported on (interactive: 0 or
// 1; batch: the files that got keyword lines).
std::size_t KeywordRun(RunSettings& settings, ResultList& results, RunHost& host);

}  // namespace termsift
