/*
 * Checks the grid of texts a ResultTable makes from a ResultList. List() builds the input from two
 * totals and some entries, Fill() turns it into cells, and Row() reads a row back so that it can
 * be compared as a whole. Row 0 is the header, so the first entry shown is row 1.
 */
#include "core/results/resulttable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace termsift {
namespace {

std::vector<std::u16string> Row(const ResultTable& table, std::size_t row) {
  std::vector<std::u16string> cells;
  // Reads the fixed columns; measure columns that a view adds come after them and have to be read
  // with Cell().
  for (int column = 0; column < ResultTable::kColumnCount; ++column) {
    cells.push_back(table.Cell(row, column));
  }
  return cells;
}

ResultList List(std::uint32_t D, std::uint32_t Subd, ResultData entries) {
  ResultList list;
  // Data is set even when entries is empty, so List(..., {}) is a present list without rows,
  // unlike a ResultList whose Data was not set.
  list.Data = std::move(entries);
  list.D = D;
  list.Subd = Subd;
  return list;
}

TEST(ResultTableTest, ANewTableIsTwoRowsOfEmptyCells) {
  const ResultTable table;
  ASSERT_EQ(table.RowCount(), 2u);
  for (std::size_t row = 0; row < 2; ++row) {
    EXPECT_EQ(Row(table, row), std::vector<std::u16string>(6)) << row;
  }
}

TEST(ResultTableTest, HeaderRowCarriesBothTotals) {
  ResultTable table;
  table.Fill(List(250000, 12000, {}), u'.');
  ASSERT_EQ(table.RowCount(), 1u);
  EXPECT_EQ(Row(table, 0),
            (std::vector<std::u16string>{u"Type", u"MR (Minimal Ratio)",
                                         u"Freq. in the ref. text (out of 250000 tokens)",
                                         u"Freq. in the subtext (out of 12000 tokens)",
                                         u"Lower confidence limit", u"Upper confidence limit"}));
}

// Data is not set here, yet the header still takes its totals from the list: D is 7 and Subd keeps
// its initial 0.
TEST(ResultTableTest, AnAbsentListShowsTheHeaderRowWithItsTotals) {
  ResultList list;
  list.D = 7;
  ResultTable table;
  table.Fill(list, u'.');
  ASSERT_EQ(table.RowCount(), 1u);
  EXPECT_EQ(table.Cell(0, 2), u"Freq. in the ref. text (out of 7 tokens)");
  EXPECT_EQ(table.Cell(0, 3), u"Freq. in the subtext (out of 0 tokens)");
}

struct CellCase {
  TDatova record;
  char16_t separator;
  std::vector<std::u16string> cells;
};

class ResultTableCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(ResultTableCellTest, EntryRowShowsNumberTexts) {
  ResultTable table;
  table.Fill(List(1, 1, {{u"house", GetParam().record}}), GetParam().separator);
  ASSERT_EQ(table.RowCount(), 2u);
  EXPECT_EQ(Row(table, 1), GetParam().cells);
}

// 7/3 shows 15 significant digits, a whole MR has no decimal part, and 1e-5 turns to exponent
// form. The separator changes the MR text alone, and 4294967295 is the largest 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Values, ResultTableCellTest,
    testing::Values(CellCase{{7.0 / 3, 140, 35, 3, 15},
                             u'.',
                             {u"house", u"2.33333333333333", u"140", u"35", u"3", u"15"}},
                    CellCase{{1.0, 0, 0, 0, 0}, u',', {u"house", u"1", u"0", u"0", u"0", u"0"}},
                    CellCase{{2.5, 1, 2, 3, 4}, u',', {u"house", u"2,5", u"1", u"2", u"3", u"4"}},
                    CellCase{{1e-5, 4294967295u, 4294967295u, 4294967295u, 4294967295u},
                             u'.',
                             {u"house", u"1E-5", u"4294967295", u"4294967295", u"4294967295",
                              u"4294967295"}},
                    CellCase{{}, u'.', {u"house", u"0", u"0", u"0", u"0", u"0"}}));

// The list is changed after Fill(), so the old row "b" and the old total 10, not 99, prove that
// the table holds its own copy of what it shows.
TEST(ResultTableTest, KeepsItsRowsWhenTheListIsEmptiedAfterwards) {
  ResultList list = List(10, 5, {{u"a", {1, 1, 1, 1, 1}}, {u"b", {2, 2, 2, 2, 2}}});
  ResultTable table;
  table.Fill(list, u'.');
  list.Data->clear();
  list.D = 99;
  ASSERT_EQ(table.RowCount(), 3u);
  EXPECT_EQ(table.Cell(2, 0), u"b");
  EXPECT_EQ(table.Cell(0, 2), u"Freq. in the ref. text (out of 10 tokens)");
}

// The second list is shorter and uses another separator: a row left over from the first Fill()
// would make the count 3 instead of 2.
TEST(ResultTableTest, RefillingRewritesEveryRow) {
  ResultTable table;
  table.Fill(List(1, 1, {{u"a", {1, 1, 1, 1, 1}}, {u"b", {2, 2, 2, 2, 2}}}), u'.');
  table.Fill(List(2, 3, {{u"c", {3.5, 3, 3, 3, 3}}}), u',');
  ASSERT_EQ(table.RowCount(), 2u);
  EXPECT_EQ(Row(table, 1), (std::vector<std::u16string>{u"c", u"3,5", u"3", u"3", u"3", u"3"}));
  EXPECT_EQ(table.Cell(0, 3), u"Freq. in the subtext (out of 3 tokens)");
}

}  // namespace
}  // namespace termsift

namespace termsift {
namespace {

// The filter drops "wall" because its MR is exactly 1, which leaves the header and "house". The
// two measures follow the six fixed columns as columns 6 and 7.
TEST(ResultTableTest, AViewAddsMeasureColumnsAndShowsTheRowsItsFilterKeeps) {
  ResultList list =
      List(250000, 12000, {{u"house", {35.0 / 15, 140, 35, 3, 15}}, {u"wall", {1.0, 20, 1, 0, 4}}});
  list.settings = {Correction::kBonferroni, 1234, {0.5}, {}};
  TableView view;
  view.measures = {FindMeasureColumn("log_ratio"), FindMeasureColumn("simple_maths")};
  view.filter.hideMrOne = true;
  ResultTable table;
  table.Fill(list, u',', view);
  ASSERT_EQ(table.RowCount(), 2u);
  ASSERT_EQ(table.ColumnCount(), 8);
  EXPECT_EQ(table.Cell(0, 4), u"Lower confidence limit (Bonferroni, m = 1234)");
  EXPECT_EQ(table.Cell(0, 6), u"Log Ratio");
  EXPECT_EQ(table.Cell(0, 7), u"Simple maths (S = 0,5)");
  EXPECT_EQ(table.Cell(1, 0), u"house");
  // The last number is the reference without the subtext, 250000 - 12000 = 238000. Simple maths
  // works per million with S added to both sides: (2916.67 + 0.5) / (588.24 + 0.5) = 4.95497.
  const KeynessCounts counts{35, 140, 12000, 238000};
  EXPECT_EQ(table.MeasureValue(1, 6), LogRatio(counts));
  EXPECT_EQ(table.Cell(1, 7), u"4,95497160746699");
}

}  // namespace
}  // namespace termsift
