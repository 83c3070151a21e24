/*
 * Checks how rows of a filled result table become the bars of a plot. Each test builds a small
 * table through one helper, asks for the bars of a column and compares value, range and direction.
 */
#include "core/results/plotbars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/stats/measures.h"

namespace termsift {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a table from literal entries under fixed totals. Any extra measures become columns after
// the fixed ones.
ResultTable Table(ResultData entries, std::vector<const MeasureColumn*> measures = {}) {
  ResultList list;
  list.Data = std::move(entries);
  list.D = 1000;
  list.Subd = 100;
  ResultTable table;
  TableView view;
  view.measures = std::move(measures);
  table.Fill(list, u'.', view);
  return table;
}

TEST(PlotBars, MrBarsCarryTheRangeOfTheLimitsAndTheDirection) {
  // MR, F, FSub, LCL, UCL.
  const ResultTable table = Table({{u"up", {2.0, 40, 20, 3, 10}},
                                   {u"same", {1.0, 80, 8, 4, 12}},
                                   {u"down", {0.5, 300, 5, 10, 25}},
                                   {u"rare", {3.0, 1, 3, 0, 1}},
                                   {u"absent", {1.0, 5, 0, 0, 2}}});
  const std::vector<PlotBar> bars = PlotBars(table, 1, 10);
  struct Expected {
    std::u16string word;
    double value, low, high;
    int direction;
  };
  // The range is FSub divided by each limit, so the upper limit gives the low end: "up" has 20 /
  // 10 = 2 and 20 / 3. A lower limit of 0 gives infinity, even for "absent" where FSub is 0 too.
  // Direction is 1 when FSub is above UCL, -1 when below LCL, else 0.
  const Expected expected[] = {{u"up", 2.0, 2.0, 20.0 / 3.0, 1},
                               {u"same", 1.0, 8.0 / 12.0, 2.0, 0},
                               {u"down", 0.5, 0.2, 0.5, -1},
                               {u"rare", 3.0, 3.0, kInf, 1},
                               {u"absent", 1.0, 0.0, kInf, 0}};
  ASSERT_EQ(bars.size(), std::size(expected));
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].word, expected[i].word) << i;
    EXPECT_EQ(bars[i].value, expected[i].value) << i;
    EXPECT_DOUBLE_EQ(bars[i].low, expected[i].low) << i;
    EXPECT_DOUBLE_EQ(bars[i].high, expected[i].high) << i;
    EXPECT_EQ(bars[i].direction, expected[i].direction) << i;
  }
}

TEST(PlotBars, TakesTheFirstRowsInTheTablesOrder) {
  const ResultTable table =
      Table({{u"c", {5.0, 1, 9, 1, 2}}, {u"a", {4.0, 1, 8, 1, 2}}, {u"b", {3.0, 1, 7, 1, 2}}});
  struct Case {
    std::size_t count;
    std::vector<std::u16string> words;
  };
  // A count past the last row, such as 20 for three rows, gives just the rows there are.
  const Case cases[] = {
      {0, {}}, {2, {u"c", u"a"}}, {3, {u"c", u"a", u"b"}}, {20, {u"c", u"a", u"b"}}};
  for (const Case& c : cases) {
    std::vector<std::u16string> words;
    for (const PlotBar& bar : PlotBars(table, 1, c.count)) words.push_back(bar.word);
    EXPECT_EQ(words, c.words) << c.count;
  }
}

TEST(PlotBars, AMeasureColumnGivesItsValueAndNoRange) {
  const MeasureColumn* logRatio = FindMeasureColumn("log_ratio");
  ASSERT_NE(logRatio, nullptr);
  const ResultTable table = Table({{u"down", {0.5, 300, 5, 10, 25}}}, {logRatio});
  const std::vector<PlotBar> bars = PlotBars(table, ResultTable::kColumnCount, 20);
  ASSERT_EQ(bars.size(), 1u);
  // Table row 0 is the header, so bar 0 belongs to row 1.
  EXPECT_EQ(bars[0].value, table.MeasureValue(1, ResultTable::kColumnCount));
  EXPECT_LT(bars[0].value, 0.0);
  EXPECT_TRUE(std::isnan(bars[0].low));
  EXPECT_TRUE(std::isnan(bars[0].high));
  EXPECT_EQ(bars[0].direction, -1);
}

// An unfilled table still has blank rows, and these must not turn into bars.
TEST(PlotBars, ATableNeverFilledHasNoBars) {
  EXPECT_TRUE(PlotBars(ResultTable(), 1, 20).empty());
}

}  // namespace
}  // namespace termsift
