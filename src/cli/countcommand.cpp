#include "cli/countcommand.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <numeric>

#include "cli/cliarguments.h"
#include "cli/clirun.h"
#include "cli/exitstatus.h"
#include "cli/terminalhost.h"
#include "core/common/error.h"
#include "core/common/rowtext.h"
#include "core/common/textfile.h"
#include "core/common/utf.h"
#include "core/common/wordfield.h"
#include "core/run/progressmeter.h"
#include "core/run/runchecks.h"

namespace termsift::cli {

const char* const kCountHelpText =
    R"(Usage: termsift-cli count [--format N] [--ignore-case] [--sort count] [--output LIST] FILE...

Counts the word types of the files exactly as a keyword run counts a reference corpus of that
format, and writes them as a frequency list (format 5): one "word TAB count" line per word type,
UTF-8 with byte-order mark and CR LF line ends. A keyword run that takes this list as its
reference, with --reference-format 5, gives the same output as the run on the files themselves.

  --format N       format of the files, 0 to 5 (default 0), as for --reference-format;
                   with 5 the files are frequency lists, and their counts are added up: this
                   merges the lists of consecutive shards of a corpus, given in shard order
  --ignore-case    fold letter case while reading (formats 0 to 4), as a run with --ignore-case
  --sort count     largest count first, ties in the order of first occurrence (default: the
                   order in which the word types first occur, which a run keeps)
  --output LIST    where the list goes (default: standard output)
  FILE             a file to count; "-" is standard input (once), so that the command works
                   in a pipe: zcat *.gz | termsift-cli count --output list.txt -
                   Compressed files (gzip, xz, zstd, bzip2) are read as the text they hold
  --progress       draw the progress line on standard error even when it is not a terminal
  --quiet          write nothing on standard error but errors
  --help           show this text

A word type that holds a TAB, CR or LF cannot be a line of the list; it is refused with a
message naming it, and nothing is written. Exit status: 0 success, 1 an error, 2 a usage error.
)";

namespace {

CountArguments Parse(const std::vector<std::string>& arguments) {
  CountArguments result;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    const auto value = [&]() -> const std::string& {
      if (at + 1 == arguments.size()) {
        throw UsageError(argument + " needs a value");
      }
      return arguments[++at];
    };
    if (!argument.starts_with("--")) {
      result.files.push_back(argument);
    } else if (argument == "--format") {
      const std::string& format = value();
      if (format.size() != 1 || format[0] < '0' || format[0] > '5') {
        throw UsageError("--format needs a format from 0 to 5, not '" + format + "'");
      }
      result.format = format[0] - '0';
    } else if (argument == "--ignore-case") {
      result.caseSensitive = false;
    } else if (argument == "--sort") {
      const std::string& order = value();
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
  CheckStandardInputOnce({&result.files});
  if (result.files.empty() && !result.help) {
    throw UsageError("count needs at least one FILE");
  }
  return result;
}

// The word type as a message shows it, with TAB, CR and LF spelled out.
std::string Visible(std::u16string_view word) {
  std::string text;
  for (const char16_t unit : word) {
    if (unit == u'\t') {
      text += "<TAB>";
    } else if (unit == u'\r') {
      text += "<CR>";
    } else if (unit == u'\n') {
      text += "<LF>";
    } else {
      text += ToUtf8(std::u16string_view(&unit, 1));
    }
  }
  return text;
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Refuses a word type that a line of the list cannot give back to the list's reader.
void CheckWritable(std::u16string_view word) {
  for (std::size_t at = 0; at < word.size(); ++at) {
    const char16_t unit = word[at];
    if (unit == u'\t' || unit == u'\r' || unit == u'\n') {
      throw Error("The word type \"" + Visible(word) +
                  "\" holds a TAB, CR or LF and cannot be written to a frequency list.");
    }
    if (IsHighSurrogate(unit) && at + 1 < word.size() && IsLowSurrogate(word[at + 1])) {
      ++at;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      throw Error("The word type \"" + ToUtf8(word) +
                  "\" holds an unpaired surrogate and cannot be written to a frequency list.");
    }
  }
}

}  // namespace

CountArguments ParseCountArguments(const std::vector<std::string>& arguments) {
  return Parse(arguments);
}

void WriteFrequencyList(const WordTable& table, bool byCount,
                        const std::optional<std::string>& output, std::ostream& out) {
  for (const WordTable::Entry& entry : table) {
    CheckWritable(entry.word);
  }
  std::vector<std::size_t> order(table.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (byCount) {
    std::stable_sort(order.begin(), order.end(), [&table](std::size_t a, std::size_t b) {
      return table[a].cell.H > table[b].cell.H;
    });
  }
  std::string row;
  const auto rowOf = [&row](const WordTable::Entry& entry) -> const std::string& {
    row.clear();
    AppendRow(row, {WordField(entry.word), std::to_string(entry.cell.H)});
    return row;
  };
  if (output) {
    TextFileWriter file{std::filesystem::path(*output)};
    for (const std::size_t position : order) {
      file.AddRows(rowOf(table[position]));
    }
    file.Commit();
  } else {
    out << kUtf8ByteOrderMark;
    for (const std::size_t position : order) {
      out << rowOf(table[position]);
    }
    out.flush();
  }
}

int RunCount(const CountArguments& arguments, std::ostream& out, std::ostream& messages,
             bool messagesToTerminal) {
  return ExitStatusOf(messages, [&] {
    TerminalHost host(messages, ChatterFor(arguments.quiet, arguments.progress, messagesToTerminal),
                      std::filesystem::path());
    FileList files = arguments.files;
    WordTable table;
    ProgressMeter meter(host);
    {
      const ChunkMeterScope metered(&meter);
      MeteredReadObserver observer(host, meter);
      meter.StartCounting(kCountingFiles, Tidied(files));
      zmer(table, files, arguments.format, arguments.caseSensitive, observer);
      meter.FinishStep();
    }
    if (files.empty()) {
      // Every name was passed over: an empty list would only hide the mistake.
      messages << "None of the files to count exists.\n";
      return kExitFailure;
    }
    WriteFrequencyList(table, arguments.byCount, arguments.output, out);
    return kExitSuccess;
  });
}

}  // namespace termsift::cli
