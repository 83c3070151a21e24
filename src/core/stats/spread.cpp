/*
 * Sums, file by file, how far the counts of each word type stray from an even spread, and turns
 * the sums into DP on request. AddFile keeps the differences multiplied by f n, and Dp divides
 * that factor out again. Positions in totals index words_, so totals must outlive the counter
 * unchanged.
 */
#include "core/stats/spread.h"

#include <limits>

namespace termsift {

SpreadCounter::SpreadCounter(const WordTable& totals, std::uint64_t tokens)
    : totals_(totals), tokens_(tokens), words_(totals.size()) {}

void SpreadCounter::AddFile(const WordTable& file) {
  ++files_;
  std::uint64_t fileTokens = 0;
  for (const WordTable::Entry& entry : file) fileTokens += entry.cell.H;
  const Wide n = tokens_;
  const Wide t = fileTokens;
  for (const WordTable::Entry& entry : file) {
    const std::size_t position = totals_.Position(entry.word);
    if (position >= words_.size()) continue;
    Word& word = words_[position];
    const Wide observed = static_cast<Wide>(entry.cell.H) * n;
    const Wide expected = t * static_cast<Wide>(totals_[position].cell.H);
    // Wide is unsigned, so the smaller product is taken from the larger.
    word.deviations += observed > expected ? observed - expected : expected - observed;
    word.tokensIn += fileTokens;
    ++word.range;
  }
}

double SpreadCounter::Dp(std::size_t position) const {
  const Word& word = words_[position];
  const Count f = totals_[position].cell.H;
  if (f == 0 || tokens_ == 0 || word.range == 0) return std::numeric_limits<double>::quiet_NaN();
  // The files without the word type add t_i f each: f (n - the tokens of the files with it).
  const Wide absent = word.tokensIn < tokens_ ? static_cast<Wide>(tokens_ - word.tokensIn) : 0;
  const Wide sum = word.deviations + absent * f;
  // With f = 4 and n = 100, two files of 50 tokens holding 3 and 1 add 100 each: 200 / 800 = 0.25.
  const long double below = 2.0L * static_cast<long double>(f) * static_cast<long double>(tokens_);
  return static_cast<double>(static_cast<long double>(sum) / below);
}

}  // namespace termsift
