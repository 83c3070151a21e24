#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "core/concordance/concordancesort.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/filelist.h"

namespace termsift::cli {

// What `termsift-cli concordance` was asked to do.
struct ConcordanceArguments {
  std::string word;
  FileList files;
  int format = 0;
  std::string encoding{kAutoEncoding};  // --encoding
  bool caseSensitive = true;
  std::size_t context = 50;
  ConcordanceOrder order = ConcordanceOrder::kPosition;
  bool help = false;
};

// Reads the arguments after "concordance": options, then WORD, then the files. Throws
// UsageError.
ConcordanceArguments ParseConcordanceArguments(const std::vector<std::string>& arguments);

// Finds the hits of the word as a run counts them and writes one line a hit, TSV with a header,
// to `out`; returns the exit status (1 when there is no hit).
int RunConcordance(const ConcordanceArguments& arguments, std::ostream& out, std::ostream& messages,
                   bool showProgress);

// The text of `termsift-cli concordance --help`.
extern const char* const kConcordanceHelpText;

}  // namespace termsift::cli
