#include "cli/clirun.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "cli/exitstatus.h"
#include "cli/exportoutput.h"
#include "cli/localeseparator.h"
#include "cli/terminalhost.h"
#include "core/common/error.h"
#include "core/common/textfile.h"
#include "core/common/utf.h"
#include "core/results/resultfile.h"
#include "core/results/resultsort.h"
#include "core/results/resulttable.h"
#include "core/run/keywordrun.h"
#include "core/run/rundescription.h"
#include "core/run/runmessages.h"

namespace termsift::cli {

namespace {

namespace fs = std::filesystem;

const char* const kBatchExportCsvName = "BatchKeywords.csv";
const char* const kBatchExportXlsxName = "BatchKeywords.xlsx";

// Where a batch run writes: "-" stays standard output, any other name is made absolute.
fs::path BatchOutputPath(const CliArguments& arguments) {
  if (arguments.output == kStandardOutputName) return fs::path(kStandardOutputName);
  return fs::absolute(arguments.output ? fs::path(*arguments.output)
                                       : fs::path(kBatchOutputFileName));
}

// Where CSV or XLSX goes: --output, else standard output, or with --batch a file in the
// current directory.
fs::path ExportPath(const CliArguments& arguments) {
  if (arguments.output == kStandardOutputName) return fs::path(kStandardOutputName);
  if (arguments.output) return fs::path(*arguments.output);
  if (!arguments.settings.batchMode) return fs::path(kStandardOutputName);
  return fs::absolute(arguments.format == OutputFormat::kXlsx ? kBatchExportXlsxName
                                                              : kBatchExportCsvName);
}

}  // namespace

int RunCli(CliArguments arguments, std::ostream& out, std::ostream& messages,
           bool messagesToTerminal) {
  return ExitStatusOf(messages, [&] {
    RunSettings& settings = arguments.settings;
    settings.decimalSeparator =
        arguments.decimalSeparator ? *arguments.decimalSeparator : LocaleDecimalSeparator();
    // Opened before the run, so that an output that cannot be created is told before counting.
    const bool exporting = arguments.format != OutputFormat::kTsv;
    std::optional<TextFileWriter> resultFile;
    if (!settings.batchMode && !exporting && arguments.output) {
      resultFile.emplace(fs::path(*arguments.output));
    }
    std::optional<ExportOutput> exported;
    if (exporting) {
      exported.emplace(arguments.format, ExportPath(arguments), arguments.view, settings.batchMode);
    }
    // An export of a batch takes the place of the batch output file.
    TerminalHost host(messages, ChatterFor(arguments.quiet, arguments.progress, messagesToTerminal),
                      exported && settings.batchMode ? fs::path() : BatchOutputPath(arguments));
    if (exported && settings.batchMode) {
      host.SetBatchResults([&](std::string_view file, ResultList& fileResults) {
        const std::u16string name = FromUtf8(file);
        exported->Rows(fileResults, settings.decimalSeparator, name);
      });
    }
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
      if (exported) exported->Commit(DescribeRun(settings, arguments.view, nullptr));
      if (reported > 0) return kExitSuccess;
      messages << kNoBatchKeywordsMessage << '\n';
      return kExitFailure;
    }
    if (exported) {
      exported->Rows(results, settings.decimalSeparator, std::nullopt);
      exported->Commit(DescribeRun(settings, arguments.view, &results));
      return kExitSuccess;
    }
    // The window sorts its table by MR, largest first, when it shows new results; so does the
    // file.
    const ResultTable table = MrSortedTable(results, settings.decimalSeparator, arguments.view);
    if (resultFile) {
      WriteResultFile(*resultFile, results.D, results.Subd, table);
    } else {
      WriteResultFile(out, results.D, results.Subd, table);
    }
    return kExitSuccess;
  });
}

}  // namespace termsift::cli
