#include "cli/clirun.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "cli/exitstatus.h"
#include "cli/localeseparator.h"
#include "cli/terminalhost.h"
#include "core/common/error.h"
#include "core/common/textfile.h"
#include "core/results/resultfile.h"
#include "core/results/resultsort.h"
#include "core/results/resulttable.h"
#include "core/run/keywordrun.h"

namespace termsift::cli {

namespace {

namespace fs = std::filesystem;

const char* const kNothingProcessed = "No file to explore got keywords.";

// The window sorts its table by MR, largest first, when it shows new results; so does the file.
ResultTable SortedTable(ResultList& results, char16_t decimalSeparator) {
  SortByNumericKey(*results.Data, -1, true);
  ResultTable table;
  table.Fill(results, decimalSeparator);
  return table;
}

// Where a batch run writes: "-" stays standard output, any other name is made absolute.
fs::path BatchOutputPath(const CliArguments& arguments) {
  if (arguments.output == kStandardOutputName) return fs::path(kStandardOutputName);
  return fs::absolute(arguments.output ? fs::path(*arguments.output)
                                       : fs::path(kBatchOutputFileName));
}

}  // namespace

int RunCli(CliArguments arguments, std::ostream& out, std::ostream& messages,
           bool messagesToTerminal) {
  return ExitStatusOf(messages, [&] {
    RunSettings& settings = arguments.settings;
    settings.decimalSeparator =
        arguments.decimalSeparator ? *arguments.decimalSeparator : LocaleDecimalSeparator();
    // Opened before the run, so that an output that cannot be created is told before counting.
    std::optional<TextFileWriter> resultFile;
    if (!settings.batchMode && arguments.output) resultFile.emplace(fs::path(*arguments.output));
    TerminalHost host(messages, ChatterFor(arguments.quiet, arguments.progress, messagesToTerminal),
                      BatchOutputPath(arguments));
    if (arguments.summary) {
      host.SetBatchSummaryPath(*arguments.summary == kStandardOutputName
                                   ? fs::path(kStandardOutputName)
                                   : fs::absolute(fs::path(*arguments.summary)));
    }
    ResultList results;
    const std::size_t reported = KeywordRun(settings, results, host);
    if (host.RunEndedEarly()) {
      return kExitFailure;
    }
    if (settings.batchMode) {
      if (reported > 0) return kExitSuccess;
      messages << kNothingProcessed << '\n';
      return kExitFailure;
    }
    const ResultTable table = SortedTable(results, settings.decimalSeparator);
    if (resultFile) {
      WriteResultFile(*resultFile, results.D, results.Subd, table);
    } else {
      WriteResultFile(out, results.D, results.Subd, table);
    }
    return kExitSuccess;
  });
}

}  // namespace termsift::cli
