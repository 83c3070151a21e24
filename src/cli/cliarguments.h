#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/results/resulttable.h"
#include "core/run/runsettings.h"

namespace termsift::cli {

// A command line that cannot be understood; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the keyword output is written as: the result file (or batch file), CSV or XLSX.
enum class OutputFormat { kTsv, kCsv, kXlsx };

struct CliArguments {
  RunSettings settings;  // the decimal separator is set only when given
  std::optional<char16_t> decimalSeparator;
  std::optional<std::string> output;
  std::optional<std::string> summary;  // batch run: where the summary of its keywords goes
  OutputFormat format = OutputFormat::kTsv;
  TableView view;         // the measures after the six columns, and the rows written
  bool progress = false;  // --progress: the progress line also off a terminal
  bool quiet = false;     // --quiet: errors only on standard error
  bool help = false;
  bool version = false;
};

// Reads the arguments after the program name. Throws UsageError.
//   ParseArguments({"--reference", "a.txt", "b.txt", "--explore", "c.txt", "--all"})
CliArguments ParseArguments(const std::vector<std::string>& arguments);

// Throws UsageError when the lists name standard input ("-") more than once: it can be read only
// once.
void CheckStandardInputOnce(std::initializer_list<const FileList*> lists);

// Adds the names listed in the file `listFile` ("-": standard input), one a line, to `list`.
// Throws Error when the file cannot be read, UsageError when the name is empty.
void AddListedFiles(const std::string& listFile, FileList& list);

// The first line of --help, shown after a usage error.
extern const char* const kUsageLine;
// The text of --help.
extern const char* const kHelpText;

// The value after the option at `at`, moving `at` onto it; a UsageError when none follows.
const std::string& OptionValue(const std::vector<std::string>& arguments, std::size_t& at);

// The format index 0 to 5 that `value` of `option` names; a UsageError otherwise.
int ReadFormat(const std::string& option, const std::string& value);

// `value` of `option` when it is "auto" or the name of an encoding ICU knows; a UsageError
// naming it otherwise.
std::string ReadEncoding(const std::string& option, const std::string& value);

}  // namespace termsift::cli
