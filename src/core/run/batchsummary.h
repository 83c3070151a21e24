#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "core/common/textfile.h"
#include "core/corpus/counts/wordtable.h"

namespace termsift {

// The keywords of a whole batch: for every word type that got a batch line in some processed
// file, in how many files its MR was above 1 and below 1, and its highest MR.
class BatchSummary {
 public:
  // Opens the output at once, so that one that cannot be created stops the run before any work.
  // Throws Error("Cannot create file \"<path>\". <reason>").
  explicit BatchSummary(const std::filesystem::path& path) : out_(path) {}

  // A file reached the scoring (it had data and was not larger than the reference).
  void FileProcessed() { ++files_; }
  // One batch line: `word` is held by the reference table, which outlives the summary.
  void Record(std::u16string_view word, double mr);

  // Writes the header and one line per word type, most files with MR above 1 first, ties in
  // the order of `reference`; the column of MRs below 1 only when `withBelow`.
  void Write(const WordTable& reference, bool withBelow, char16_t decimalSeparator);

 private:
  struct Tally {
    std::size_t above = 0;
    std::size_t below = 0;
    double highest = 0;
  };
  TextFileWriter out_;
  std::unordered_map<std::u16string_view, Tally> tallies_;
  std::size_t files_ = 0;
};

}  // namespace termsift
