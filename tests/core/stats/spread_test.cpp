/*
 * Tests how evenly a word type is spread over files, and the keyness computed from numbers of
 * files. The Spread helper sums word counts into totals, builds a SpreadCounter on them and adds
 * the files one by one; Range and Dp are then asked for by the word's position in the totals.
 * Later tests fill a MeasureInput by hand for TextDispersionKeyness, check how dispersion columns
 * are written as text, and look words up in a DispersionTable. A value that was not counted is
 * NaN.
 */
#include "core/stats/spread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/stats/dispersion.h"
#include "core/stats/measures.h"
#include "tests/support/wordtables.h"

namespace termsift {
namespace {

using Counts = testing::WordCounts;
using testing::TableOf;

// Each file as its word types with counts; the totals are their sums.
struct Spread {
  // Two passes are needed: the counter is given the totals of all files and their token sum, so
  // both must be complete before the first AddFile.
  explicit Spread(const std::vector<Counts>& files) {
    std::uint64_t tokens = 0;
    for (const Counts& file : files) {
      for (const auto& [word, count] : file) {
        totals.AddCount(word, count);
        tokens += count;
      }
    }
    counter.emplace(totals, tokens);
    for (const Counts& file : files) counter->AddFile(TableOf(file));
  }
  // The word must occur in at least one file. For a word the totals lack, Position returns the
  // table's size, which is not the position of an entry.
  Count Range(std::u16string_view word) const { return counter->Range(totals.Position(word)); }
  double Dp(std::u16string_view word) const { return counter->Dp(totals.Position(word)); }

  WordTable totals;
  // Optional because it can be constructed only after the constructor body has filled the totals.
  std::optional<SpreadCounter> counter;
};

// Every file holds "x" for its size; `sea` occurs as each case says.
struct Case {
  const char* name;
  std::vector<Count> fileSizes;
  // Runs parallel to fileSizes, and each count is included in the size of its file.
  std::vector<Count> sea;
  Count range;
  double dp;  // by hand: 1/2 sum |sea_i / f - size_i / n|
};

const Case kCases[] = {
    {"one file", {10}, {3}, 1, 0.0},
    {"even spread over equal files", {10, 10, 10}, {2, 2, 2}, 3, 0.0},
    {"spread in proportion to unequal sizes", {10, 20, 30}, {1, 2, 3}, 3, 0.0},
    // 1/2 (|1 - 1/4| + 3 * 1/4)
    {"all in one of four equal files", {10, 10, 10, 10}, {0, 5, 0, 0}, 1, 0.75},
    // The small file alone: 1/2 (|1 - 10/40| + 30/40)
    {"all in the smaller of two files", {10, 30}, {4, 0}, 1, 0.75},
    // v = (3/4, 1/4), s = (1/2, 1/2): 1/2 (1/4 + 1/4)
    {"three to one in two equal files", {50, 50}, {3, 1}, 2, 0.25},
    // v = (1/2, 1/2, 0), s = (1/5, 2/5, 2/5): 1/2 (3/10 + 1/10 + 2/5)
    {"two of three files", {10, 20, 20}, {2, 2, 0}, 2, 0.4},
};

TEST(SpreadTest, RangeAndDpMatchTheHandComputedCases) {
  for (const Case& c : kCases) {
    std::vector<Counts> files;
    for (std::size_t i = 0; i < c.fileSizes.size(); ++i) {
      Counts file;
      // A zero count leaves the word type out of the file's table altogether. "x" fills the rest,
      // so a file of size 10 with 2 of "sea" gets 8 of "x" and the token sum equals the sum of
      // fileSizes.
      if (c.sea[i] > 0) file.emplace_back(u"sea", c.sea[i]);
      if (c.fileSizes[i] > c.sea[i]) file.emplace_back(u"x", c.fileSizes[i] - c.sea[i]);
      files.push_back(file);
    }
    const Spread spread(files);
    EXPECT_EQ(spread.counter->Files(), c.fileSizes.size()) << c.name;
    EXPECT_EQ(spread.Range(u"sea"), c.range) << c.name;
    EXPECT_DOUBLE_EQ(spread.Dp(u"sea"), c.dp) << c.name;
  }
}

TEST(SpreadTest, AnEvenSpreadIsExactlyZeroWhateverTheOrderOfTheFiles) {
  // The files hold 1/6, 2/6 and 3/6 of all "a" and 3/18, 6/18 and 9/18 of all tokens, so each
  // difference is zero. EXPECT_EQ leaves no room for a rounding residue, unlike EXPECT_DOUBLE_EQ
  // above.
  const Spread forward({{{u"a", 1}, {u"b", 2}}, {{u"b", 4}, {u"a", 2}}, {{u"a", 3}, {u"b", 6}}});
  const Spread backward({{{u"a", 3}, {u"b", 6}}, {{u"b", 4}, {u"a", 2}}, {{u"a", 1}, {u"b", 2}}});
  EXPECT_EQ(forward.Dp(u"a"), 0.0);
  EXPECT_EQ(forward.Dp(u"b"), 0.0);
  EXPECT_EQ(backward.Dp(u"a"), 0.0);
}

TEST(SpreadTest, WordTypesTheTotalsLackArePassedOverAndNoTokensLeaveDpUndefined) {
  WordTable totals = TableOf({{u"a", 2}});
  SpreadCounter spread(totals, 2);
  // "stray" has no entry in the totals, and its 5 tokens must not disturb the count kept for "a"
  // at position 0.
  spread.AddFile(TableOf({{u"a", 2}, {u"stray", 5}}));
  EXPECT_EQ(spread.Range(0), 1u);
  EXPECT_EQ(totals.Position(u"stray"), totals.size());

  SpreadCounter noTokens(totals, 0);
  // With a total of 0 tokens a file's share of the size has no denominator, so Dp is NaN. The
  // range is a plain count of files and remains 1.
  noTokens.AddFile(TableOf({{u"a", 2}}));
  EXPECT_EQ(noTokens.Range(0), 1u);
  EXPECT_TRUE(std::isnan(noTokens.Dp(0)));
}

// G^2 = 2 sum O ln(O / E) over the four cells of files with and without the word type, written
// out here apart from the program's own log-likelihood.
double IndependentG2(double a, double c, double b, double d) {
  // Text files come first, then reference files, each split into with and without, so cell % 2
  // picks the row and cell / 2 the column. For 8 of 10 against 5 of 20 the rows are 13 and 17, and
  // the first expected value is 13 * 10 / 30 = 4.3333.
  const double observed[4] = {a, c - a, b, d - b};
  const double rows[2] = {a + b, (c - a) + (d - b)};
  const double columns[2] = {c, d};
  const double total = c + d;
  double sum = 0;
  for (int cell = 0; cell < 4; ++cell) {
    const double expected = rows[cell % 2] * columns[cell / 2] / total;
    // An empty cell adds nothing, which is the limit of x ln x at 0; computed directly, 0 * log(0)
    // would be NaN. The case of 3 of 3 against 0 of 7 has two such cells.
    if (observed[cell] > 0) sum += observed[cell] * std::log(observed[cell] / expected);
  }
  return 2 * sum;
}

TEST(TextDispersionKeynessTest, IsTheLogLikelihoodOfTheFileCounts) {
  const struct {
    double rangeText, filesText, rangeReference, filesReference;
  } cases[] = {{8, 10, 5, 20}, {1, 12, 30, 40}, {3, 3, 0, 7}, {4, 8, 10, 20}};
  for (const auto& c : cases) {
    MeasureInput in;
    in.dispersion.rangeText = c.rangeText;
    in.dispersion.rangeReference = c.rangeReference;
    in.filesText = c.filesText;
    in.filesReference = c.filesReference;
    EXPECT_NEAR(TextDispersionKeyness(in),
                IndependentG2(c.rangeText, c.filesText, c.rangeReference, c.filesReference), 1e-12)
        << c.rangeText << "/" << c.filesText << " vs " << c.rangeReference << "/"
        << c.filesReference;
  }
  // 8 of 10 files against 5 of 20, by hand: 2 (8 ln(8/4.3333) + 2 ln(2/5.6667) + 5 ln(5/8.6667)
  // + 15 ln(15/11.3333)).
  MeasureInput in;
  in.dispersion = {8, 5, 0.1};
  in.filesText = 10;
  in.filesReference = 20;
  EXPECT_NEAR(TextDispersionKeyness(in), 8.5525, 5e-4);
  // The same share of files on both sides is no keyness.
  in.dispersion = {4, 8, 0.1};
  // 4 of 10 equals 8 of 20, and the result must be exactly 0, with no remainder from cancelling
  // logarithms.
  EXPECT_EQ(TextDispersionKeyness(in), 0.0);
}

TEST(TextDispersionKeynessTest, IsUndefinedWhereTheFilesWereNotCounted) {
  MeasureInput in;
  in.dispersion.rangeText = 3;
  // The reference side keeps its initial values, and the result must be NaN instead of a keyness
  // against zero files.
  in.filesText = 4;
  EXPECT_TRUE(std::isnan(TextDispersionKeyness(in)));
}

TEST(DispersionColumnsTest, AreBlankWhereNotCountedAndNeedTheFiles) {
  const MeasureColumn* range = FindMeasureColumn("range_text");
  ASSERT_NE(range, nullptr);
  for (const char* name : {"range_reference", "dp_text", "tdk"}) {
    ASSERT_NE(FindMeasure(name), nullptr) << name;
    EXPECT_TRUE(FindMeasure(name)->columns[0].fromFiles) << name;
  }
  EXPECT_EQ(MeasureText(*range, kNotCounted, u'.'), "");
  EXPECT_EQ(MeasureText(*range, 3, u'.'), "3");
  EXPECT_EQ(MeasureText(*FindMeasureColumn("dp_text"), 0.25, u','), "0,25");
  // The measures of counts keep writing NAN.
  EXPECT_EQ(MeasureText(*FindMeasureColumn("ll"), kNotCounted, u'.'), "NAN");
  // One column computed from the files is enough to need them, whatever stands beside it.
  const MeasureColumn* const counted[] = {FindMeasureColumn("ll")};
  const MeasureColumn* const withFiles[] = {FindMeasureColumn("ll"), range};
  EXPECT_FALSE(NeedFiles(counted));
  EXPECT_TRUE(NeedFiles(withFiles));
}

TEST(DispersionTableTest, GivesWhatWasAddedAndNotCountedForOtherWordTypes) {
  DispersionTable table(3, kNotCounted);
  table.Add(u"sea", {2, kNotCounted, 0.5});
  // A second Add for the same word changes nothing: the first values, 2 and 0.5, are still read
  // back below.
  table.Add(u"sea", {1, 1, 1});
  EXPECT_EQ(table.Of(u"sea").rangeText, 2);
  EXPECT_EQ(table.Of(u"sea").dpText, 0.5);
  EXPECT_TRUE(std::isnan(table.Of(u"land").rangeText));
  EXPECT_EQ(table.FilesText(), 3);
  EXPECT_TRUE(std::isnan(table.FilesReference()));
}

}  // namespace
}  // namespace termsift
