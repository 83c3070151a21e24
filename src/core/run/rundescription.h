#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/results/resultlist.h"
#include "core/results/resulttable.h"
#include "core/run/runsettings.h"

namespace termsift {

using RunDescription = std::vector<std::pair<std::string, std::string>>;

// The settings of a run as name-value pairs, for the settings sheet of an export: the file lists
// and formats, the level and switches, the correction with its m, the measures' smoothing, the
// filters and, when `results` is given, the totals; last the program's version.
RunDescription DescribeRun(const RunSettings& settings, const TableView& view,
                           const ResultList* results);

// What a result list says of itself, for an export from the results window: the texts, the
// correction with its m, the smoothing, the filters, the totals and the program's version.
RunDescription DescribeResults(const ResultList& results, const TableView& view);

// The texts compared, in one line: the first file of each list, how many more, the formats and
// the level: "a.txt and 2 more files (running text) against ref.txt (frequency list), level 95 %".
std::string DescribeTexts(const RunSettings& settings);

// The format names of the main window, by index.
std::string FormatName(int format);

}  // namespace termsift
