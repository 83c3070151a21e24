/*
 * Counts the word types of the given files and writes them as a frequency list, to a file or to
 * the output stream. Parsing joins the names from the command line with those read from name
 * lists, keeping their order, and refuses unusable combinations before any counting. The run opens
 * its output file first, fills one word table under a progress meter, checks the result and only
 * then writes the list. An observer made for the reading carries out of it whether a skipped name
 * stood for something that exists, which selects the final message.
 */
#include "cli/countcommand.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "cli/cliarguments.h"
#include "cli/clirun.h"
#include "cli/exitstatus.h"
#include "cli/outputclash.h"
#include "cli/terminalhost.h"
#include "core/common/error.h"
#include "core/corpus/formats/frequencylistfile.h"
#include "core/run/keywordstatistics.h"
#include "core/run/progressmeter.h"
#include "core/run/runchecks.h"

namespace termsift::cli {

// The same synopsis opens kCountHelpText; an option added to one belongs in the other.
const char* const kCountUsageLine =
    "Usage: termsift-cli count [--format N] [--encoding NAME] [--ignore-case] [--sort count] "
    "[--output LIST] [--files-from NAMES] FILE...";

const char* const kCountHelpText =
    R"(Usage: termsift-cli count [--format N] [--encoding NAME] [--ignore-case] [--sort count]
                          [--output LIST] [--files-from NAMES] FILE...

Counts the word types of the files exactly as a keyword run counts a reference corpus of that
format, and writes them as a frequency list (format 5): one "word TAB count" line per word type,
UTF-8 with byte-order mark and CR LF line ends. A keyword run that takes this list as its
reference, with --reference-format 5, gives the same output as the run on the files themselves.

  --format N       format of the files, 0 to 5 (default 0), as for --reference-format;
                   with 5 the files are frequency lists, and their counts are added up: this
                   merges the lists of consecutive shards of a corpus, given in shard order
  --encoding NAME  encoding of the files, as for --reference-encoding (default auto)
  --ignore-case    fold letter case while reading (formats 0 to 4), as a run with --ignore-case
  --sort count     largest count first, ties in the order of first occurrence (default: the
                   order in which the word types first occur, which a run keeps)
  --output LIST    where the list goes (default: standard output)
  FILE             a file to count; "-" is standard input (once), so that the command works
                   in a pipe: zcat *.gz | termsift-cli count --output list.txt -
                   Compressed files (gzip, xz, zstd, bzip2) are read as the text they hold
  --files-from NAMES  the files named in the file NAMES, one a line ("-": standard input),
                   UTF-8 with LF or CR LF line ends, taking the option's place among
                   the FILEs: for more files than a command line takes
  --progress       draw the progress line on standard error even when it is not a terminal
  --quiet          write nothing on standard error but errors
  --help           show this text

A word type that holds a TAB, CR or LF cannot be a line of the list; it is refused with a
message naming it, and nothing is written. Exit status: 0 success, 1 an error, 2 a usage error.
)";

namespace {

const char* const kNoWordToCountMessage = "Warning: the files hold no word; the list is empty.";

// Reads the arguments from left to right, then checks what can be judged only when all are known.
// The files named by --files-from are read here already, so a list that cannot be read ends the
// command before counting starts.
CountArguments Parse(const std::vector<std::string>& arguments) {
  CountArguments result;
  FileList listFiles;  // the files that list names, read already
  // Tells a name list without names from no FILE at all: the first is no usage error and is left
  // to RunCount, which reports that there is nothing to count.
  bool listed = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // Moves `at` onto the value, so a branch calls it once and keeps the result if it needs it
    // twice.
    const auto value = [&]() -> const std::string& { return OptionValue(arguments, at); };
    if (!argument.starts_with("--")) {
      result.files.push_back(argument);
    } else if (argument == "--files-from") {
      const std::string& listFile = value();
      listFiles.push_back(listFile);
      // The names are added at the place of the option: a.txt, --files-from n.txt, b.txt, with x
      // and y listed in n.txt, gives a.txt, x, y, b.txt. The order matters, as the list keeps word
      // types in the order of their first occurrence.
      AddListedFiles(listFile, result.files);
      listed = true;
    } else if (argument == "--format") {
      result.format = ReadFormat(argument, value());
    } else if (argument == "--encoding") {
      result.encoding = ReadEncoding(argument, value());
    } else if (argument == "--ignore-case") {
      result.caseSensitive = false;
    } else if (argument == "--sort") {
      const std::string& order = value();
      // The default order has no name of its own; it is had by leaving --sort out.
      if (order != "count") {
        throw UsageError("--sort takes only 'count', not '" + order + "'");
      }
      result.byCount = true;
    } else if (argument == "--output") {
      result.output = value();
      if (result.output->empty()) {
        throw UsageError("--output needs a file name");
      }
    } else if (argument == "--progress") {
      result.progress = true;
    } else if (argument == "--quiet") {
      result.quiet = true;
    } else if (argument == "--help") {
      result.help = true;
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  // Files and name lists are checked together, since both may read standard input: "--files-from -
  // -" would need it twice.
  CheckStandardInputOnce({&result.files, &listFiles});
  if (result.files.empty() && !listed && !result.help) {
    throw UsageError("count needs at least one FILE");
  }
  // The name lists count as inputs beside the files to be counted, so --output is compared with
  // both.
  if (result.output && !result.help) {
    FileList inputs = result.files;
    inputs.insert(inputs.end(), listFiles.begin(), listFiles.end());
    RefuseClashingOutputs({{"--output", *result.output}}, inputs);
  }
  return result;
}

// Tells the host what reading does, and remembers whether a name passed over named something.
class CountObserver : public MeteredReadObserver {
 public:
  using MeteredReadObserver::MeteredReadObserver;
  // Once set, the flag stays set. A missing file leaves it as it was; any other reason, such as a
  // name that is no regular file, sets it. The base class is still called, so the name is reported
  // as usual.
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    namedSomething = namedSomething || reason != PassOverReason::kNoSuchFile;
    MeteredReadObserver::EntryPassedOver(entry, reason);
  }
  bool namedSomething = false;
};

}  // namespace

CountArguments ParseCountArguments(const std::vector<std::string>& arguments) {
  return Parse(arguments);
}

int RunCount(const CountArguments& arguments, std::ostream& out, std::ostream& messages,
             bool messagesToTerminal) {
  return ExitStatusOf(messages, [&] {
    TerminalHost host(messages, ChatterFor(arguments.quiet, arguments.progress, messagesToTerminal),
                      std::filesystem::path());
    // Made before counting, so that an output that cannot be created is told first.
    std::optional<TextFileWriter> listFile;
    if (arguments.output) {
      listFile.emplace(std::filesystem::path(*arguments.output));
    }
    // A copy, because the arguments are const and the list can shrink: it is empty after counting
    // when every name was passed over.
    FileList files = arguments.files;
    WordTable table;
    ProgressMeter meter(host);
    // Declared outside the lambda because the observer that gathers the answer is gone when the
    // lambda returns.
    bool namedSomething = false;
    ReportingOutOfMemory(meter, [&] {
      // Needs its name: it lives until the lambda ends and so spans the whole of the counting,
      // where an unnamed object would be gone after its own statement.
      const ChunkMeterScope metered(&meter);
      CountObserver observer(host, meter);
      // Tidied once and used twice, so that the totals the meter starts with and the files zmer
      // reads come from the same list.
      const TidiedList tidied = Tidied(files);
      meter.StartCounting(kCountingFiles, tidied.files, SizesOf(tidied.facts));
      zmer(table, files, arguments.format, arguments.caseSensitive, observer, arguments.encoding,
           &tidied);
      // Ends the progress step before the messages below are written.
      meter.FinishStep();
      namedSomething = observer.namedSomething;
    });
    if (files.empty()) {
      // Every name was passed over, each with its reason: an empty list would only hide it.
      messages << (namedSomething ? kNoRegularFileToCountMessage : kNothingToCountMessage) << '\n';
      return kExitFailure;
    }
    // A list that no run could take as its reference is not written.
    if (SaturatedTokenTotal(table) > kMaxCount) {
      // A total of exactly kMaxCount still passes. The check stands before both ways of writing,
      // so a refused list sends nothing to `out`.
      throw Error(ReferenceTooLarge());
    }
    // Only a warning: the empty list is still written and the status is success. --quiet drops it,
    // but not the message above for a run left without files, which is a failure.
    if (table.size() == 0 && !arguments.quiet) {
      messages << kNoWordToCountMessage << '\n';
    }
    if (listFile) {
      WriteFrequencyList(table, arguments.byCount, *listFile);
    } else {
      WriteFrequencyList(table, arguments.byCount, out);
    }
    return kExitSuccess;
  });
}

}  // namespace termsift::cli
