#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/corpus/counts/wordtable.h"
#include "core/corpus/zmer.h"

namespace termsift::cli {

// What `termsift-cli count` was asked to do.
struct CountArguments {
  FileList files;
  int format = 0;
  std::string encoding{kAutoEncoding};  // --encoding
  bool caseSensitive = true;
  bool byCount = false;  // --sort count: largest count first, ties in table order
  std::optional<std::string> output;
  bool progress = false;  // --progress
  bool quiet = false;     // --quiet
  bool help = false;
};

// Reads the arguments after "count". Throws UsageError.
CountArguments ParseCountArguments(const std::vector<std::string>& arguments);

// Counts the files as a run counts a reference list of that format and writes the list;
// returns the exit status. Progress as for RunCli.
int RunCount(const CountArguments& arguments, std::ostream& out, std::ostream& messages,
             bool messagesToTerminal);

// The first line of `termsift-cli count --help`, shown after a usage error of count.
extern const char* const kCountUsageLine;
// The text of `termsift-cli count --help`.
extern const char* const kCountHelpText;

}  // namespace termsift::cli
