#include "clirun.h"

#include <exception>
#include <filesystem>

#include "common/error.h"
#include "localeseparator.h"
#include "results/resultfile.h"
#include "results/resultsort.h"
#include "results/resulttable.h"
#include "run/keywordrun.h"
#include "terminalhost.h"

namespace termsift::cli {

namespace {

namespace fs = std::filesystem;

// The window sorts its table by MR, largest first, when it shows new results; so does the file.
void WriteResults(ResultList& results, const CliArguments& arguments, std::ostream& out) {
  SortByNumericKey(*results.Data, -1, true);
  ResultTable table;
  table.Fill(results, arguments.settings.decimalSeparator);
  if (arguments.output) {
    WriteResultFile(fs::path(*arguments.output), results.D, results.Subd, table);
  } else {
    WriteResultFile(out, results.D, results.Subd, table);
    out.flush();
  }
}

}  // namespace

int RunCli(CliArguments arguments, std::ostream& out, std::ostream& messages, bool showProgress) {
  try {
    arguments.settings.decimalSeparator =
        arguments.decimalSeparator ? *arguments.decimalSeparator : LocaleDecimalSeparator();
    const fs::path batchOutput = fs::absolute(arguments.output ? fs::path(*arguments.output)
                                                               : fs::path(kBatchOutputFileName));
    TerminalHost host(messages, showProgress, batchOutput);
    if (arguments.summary) {
      host.SetBatchSummaryPath(fs::absolute(fs::path(*arguments.summary)));
    }
    ResultList results;
    KeywordRun(arguments.settings, results, host);
    if (host.RunEndedEarly()) {
      return kExitFailure;
    }
    if (!arguments.settings.batchMode) {
      WriteResults(results, arguments, out);
    }
    return kExitSuccess;
  } catch (const Error& error) {
    messages << error.what() << '\n';
  } catch (const std::exception& error) {
    messages << "termsift-cli: " << error.what() << '\n';
  }
  return kExitFailure;
}

}  // namespace termsift::cli
