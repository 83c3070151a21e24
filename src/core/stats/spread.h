#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/common/count.h"
#include "core/corpus/counts/wordtable.h"

namespace termsift {

// The spread of word types over files counted one by one: in how many files each occurs (its
// range) and Gries' DP (deviation of proportions, 2008),
//   DP = 1/2 sum_i |c_i / f - t_i / n|,
// with c_i its count in file i, f its count in all files, t_i the tokens of file i and n those
// of all files: 0 when it is spread over the files in proportion to their sizes, 1 - t_i / n when
// it occurs in file i only. The sums are kept in whole numbers, so the result does not depend on
// the order of the files.
//   SpreadCounter spread(allFiles, tokensOfAllFiles);
//   for (file : files) spread.AddFile(tableOfThatFileAlone);
//   spread.Dp(allFiles.Position(u"sea"));
class SpreadCounter {
 public:
  // `totals`: every word type with its count in all files; `tokens`: the tokens of all files.
  // Both are read while files are added.
  SpreadCounter(const WordTable& totals, std::uint64_t tokens);

  // One file's word types with their counts; word types that `totals` lacks are passed over.
  void AddFile(const WordTable& file);

  std::size_t Files() const { return files_; }
  // Of the word type at `position` of `totals`.
  Count Range(std::size_t position) const { return words_[position].range; }
  // NaN for a word type without tokens or files without tokens.
  double Dp(std::size_t position) const;

 private:
  __extension__ using Wide = unsigned __int128;

  struct Word {
    Wide deviations = 0;         // sum over its files of |c_i n - t_i f|
    std::uint64_t tokensIn = 0;  // sum over its files of t_i
    Count range = 0;
  };

  const WordTable& totals_;
  std::uint64_t tokens_;
  std::vector<Word> words_;
  std::size_t files_ = 0;
};

}  // namespace termsift
