#include "core/results/resultsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace termsift {
namespace {

// Each entry's text is its original position, so an order reads as a list of positions.
ResultData Entries(const std::vector<TDatova>& records) {
  ResultData data;
  for (std::size_t i = 0; i < records.size(); ++i) {
    data.push_back({std::u16string(1, static_cast<char16_t>(u'a' + i)), records[i]});
  }
  return data;
}

std::u16string Order(const ResultData& data) {
  std::u16string order;
  for (const auto& entry : data) order += entry.text;
  return order;
}

TDatova Counts(std::uint32_t f, std::uint32_t fSub, std::uint32_t lcl, std::uint32_t ucl) {
  return {0.0, f, fSub, lcl, ucl};
}

TDatova Mr(double lpr) {
  return {lpr, 0, 0, 0, 0};
}

struct SortCase {
  int key;
  bool descending;
  std::u16string expected;
};

class CountSortTest : public testing::TestWithParam<SortCase> {};

// Every count column has ties (equal keys keep their order) and the largest 32-bit value.
TEST_P(CountSortTest, OrdersByTheChosenColumnKeepingTiesInPlace) {
  ResultData data = Entries({Counts(5, 4294967295u, 2, 7), Counts(1, 0, 2, 9), Counts(5, 3, 0, 7),
                             Counts(4294967295u, 3, 1, 8)});
  ASSERT_TRUE(SortByNumericKey(data, GetParam().key, GetParam().descending));
  EXPECT_EQ(Order(data), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, CountSortTest,
                         testing::Values(SortCase{2, false, u"bacd"}, SortCase{2, true, u"dacb"},
                                         SortCase{3, false, u"bcda"}, SortCase{3, true, u"acdb"},
                                         SortCase{4, false, u"cdab"}, SortCase{4, true, u"abdc"},
                                         SortCase{5, false, u"acdb"}, SortCase{5, true, u"bdac"}));

TEST(MrSortTest, FarApartValuesFollowTheirValueInBothKeysAndDirections) {
  for (const int key : {-1, 1}) {
    ResultData data = Entries({Mr(5), Mr(0.5), Mr(1000), Mr(0), Mr(50)});
    ASSERT_TRUE(SortByNumericKey(data, key, true));
    EXPECT_EQ(Order(data), u"ceabd") << key;
    ASSERT_TRUE(SortByNumericKey(data, key, false));
    EXPECT_EQ(Order(data), u"dbaec") << key;
  }
}

TEST(MrSortTest, ValuesTwoHundredMillionthsApartAreNotTies) {
  ResultData data = Entries({Mr(2.0), Mr(2.00000002)});
  ASSERT_TRUE(SortByNumericKey(data, 1, true));
  EXPECT_EQ(Order(data), u"ba");
}

TEST(MrSortTest, NearTiesComeInExactOrderAndEqualValuesKeepTheirOrder) {
  ResultData data = Entries({Mr(2.000000009), Mr(3), Mr(2.000000001), Mr(2.000000009)});
  ASSERT_TRUE(SortByNumericKey(data, 1, false));
  EXPECT_EQ(Order(data), u"cadb");
}

TEST(MrSortTest, NotANumberSortsAfterEveryNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ResultData data = Entries({Mr(nan), Mr(inf), Mr(-1), Mr(nan), Mr(0)});
  ASSERT_TRUE(SortByNumericKey(data, 1, false));
  EXPECT_EQ(Order(data), u"cebad");
}

// Many values within 1E-9 of each other must still sort safely and keep every entry.
TEST(MrSortTest, ManyNearlyEqualValuesSortIntoAPermutationOrderedByValue) {
  ResultData data;
  constexpr int kNear = 100000;
  for (int i = 0; i < kNear; ++i) {
    const double offset = static_cast<double>((i * 7919) % 1000) * 1e-12;
    data.push_back({std::u16string(1, static_cast<char16_t>(u'n')), Mr(1.5 + offset)});
    if (i % 1000 == 0) {
      data.push_back({u"big", Mr(1000.0 + i)});
      data.push_back({u"small", Mr(0.001 * (i % 7))});
    }
  }
  const std::size_t total = data.size();
  ASSERT_TRUE(SortByNumericKey(data, 1, true));
  ASSERT_EQ(data.size(), total);
  std::size_t big = 0, near = 0, small = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0) {
      ASSERT_GE(data[i - 1].record.LPR, data[i].record.LPR) << i;
    }
    (data[i].text == u"big" ? big : data[i].text == u"n" ? near : small)++;
  }
  EXPECT_EQ(big, 100u);
  EXPECT_EQ(near, static_cast<std::size_t>(kNear));
  EXPECT_EQ(small, 100u);
  EXPECT_EQ(data.front().text, u"big");
  EXPECT_EQ(data.back().text, u"small");
}

TEST(SortByNumericKeyTest, OtherKeysLeaveTheDataUnchanged) {
  for (const int key : {0, 6, -2, 100}) {
    ResultData data = Entries({Counts(3, 3, 3, 3), Counts(1, 1, 1, 1), Counts(2, 2, 2, 2)});
    EXPECT_FALSE(SortByNumericKey(data, key, false)) << key;
    EXPECT_EQ(Order(data), u"abc") << key;
  }
}

TEST(SortByNumericKeyTest, EmptyAndSingleEntryListsAreFine) {
  ResultData empty;
  EXPECT_TRUE(SortByNumericKey(empty, 1, true));
  EXPECT_TRUE(empty.empty());
  ResultData one = Entries({Counts(4, 4, 4, 4)});
  EXPECT_TRUE(SortByNumericKey(one, 3, false));
  EXPECT_EQ(Order(one), u"a");
}

// Items are sorted stably by key in either direction, and items already in that order, equal keys
// among them, are reported as such and left as they are.
TEST(SortKeyedItemsTest, SortsStablyAndTellsWhetherAnythingMoved) {
  struct Case {
    std::vector<std::uint64_t> keys;
    bool descending;
    std::vector<std::uint64_t> tags;  // the items' tags afterwards; a tag is the item's position
    bool moved;
  };
  const std::vector<Case> cases{
      {{}, false, {}, false},
      {{5}, true, {0}, false},
      {{1, 1, 2, 2}, false, {0, 1, 2, 3}, false},
      {{2, 2, 1, 1}, true, {0, 1, 2, 3}, false},
      {{1, 1, 2, 2}, true, {2, 3, 0, 1}, true},
      {{3, 1, 3, 0, 1}, false, {3, 1, 4, 0, 2}, true},
      {{3, 1, 3, 0, 1}, true, {0, 2, 1, 4, 3}, true},
      {{0, UINT64_MAX, 0}, false, {0, 2, 1}, true},
  };
  for (const Case& c : cases) {
    std::vector<KeyedItem> items;
    for (std::size_t i = 0; i < c.keys.size(); ++i) items.push_back({c.keys[i], i});
    EXPECT_EQ(SortKeyedItems(items, c.descending), c.moved);
    std::vector<std::uint64_t> tags;
    for (const KeyedItem& item : items) tags.push_back(item.tag);
    EXPECT_EQ(tags, c.tags);
  }
}

// Moving entries along the cycles of the order gives what reading them in that order gives:
// no cycles beyond single entries, one cycle through all, short cycles, and random orders whose
// long cycles the lookahead runs around; texts short enough to be held inline and long ones.
TEST(ApplyOrderTest, PutsEveryEntryWhereTheOrderSays) {
  std::mt19937 random(7);
  auto identity = [](std::size_t n) {
    std::vector<std::uint32_t> order(n);
    for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
    return order;
  };
  std::vector<std::vector<std::uint32_t>> orders = {{}, {0}, {1, 0}, identity(40)};
  std::vector<std::uint32_t> rotation = identity(100);
  std::rotate(rotation.begin(), rotation.begin() + 1, rotation.end());
  orders.push_back(rotation);
  std::vector<std::uint32_t> pairs = identity(30);
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) std::swap(pairs[i], pairs[i + 1]);
  orders.push_back(pairs);
  for (const std::size_t n : {3u, 17u, 18u, 1000u}) {
    std::vector<std::uint32_t> shuffled = identity(n);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    orders.push_back(shuffled);
  }
  for (const std::vector<std::uint32_t>& order : orders) {
    ResultData data;
    for (std::uint32_t i = 0; i < order.size(); ++i) {
      const std::string digits = std::to_string(i);
      const std::u16string number(digits.begin(), digits.end());
      data.push_back(
          {i % 2 == 0 ? number : u"a long word type numbered " + number, Counts(i, i, i, i)});
    }
    ResultData expected;
    for (const std::uint32_t from : order) expected.push_back(data[from]);
    ApplyOrder(data, order);
    ASSERT_EQ(data.size(), expected.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
      EXPECT_EQ(data[i].text, expected[i].text) << order.size() << " entries, entry " << i;
      EXPECT_EQ(data[i].record.F, expected[i].record.F) << order.size() << " entries, entry " << i;
    }
  }
}

// Every cell of a table, row by row.
std::vector<std::u16string> Cells(const ResultTable& table) {
  std::vector<std::u16string> cells;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < table.ColumnCount(); ++column) {
      cells.push_back(table.Cell(row, column));
    }
  }
  return cells;
}

// The table in MR order made without moving the entries must show exactly the table of the
// list sorted in place: rows, their order among ties (equal MR, -0 and 0, NaN), the filters' cut.
TEST(MrSortedTableTest, EqualsTheTableOfTheListSortedInPlace) {
  std::mt19937 random(3);
  const double mrs[] = {1.0,
                        -0.0,
                        0.0,
                        2.5,
                        -3.0,
                        1.0 + 1e-12,
                        std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  ResultList list;
  ResultData& data = list.Ensure();
  for (int i = 0; i < 3000; ++i) {
    const std::string number = std::to_string(i);
    data.push_back({u"w" + std::u16string(number.begin(), number.end()),
                    {mrs[random() % std::size(mrs)], random() % 9, random() % 9, random() % 5,
                     random() % 50}});
  }
  list.D = 100000;
  list.Subd = 900;
  const ResultData before = data;
  for (const RowFilter& filter : {RowFilter{}, RowFilter{3, std::nullopt, true},
                                  RowFilter{0, 100, false}, RowFilter{5, 0, true}}) {
    const TableView view{{FindMeasureColumn("log_ratio")}, filter};
    ResultList sorted = list;
    ASSERT_TRUE(SortByNumericKey(*sorted.Data, -1, true));
    ResultTable expected;
    expected.Fill(sorted, u',', view);
    EXPECT_EQ(Cells(MrSortedTable(list, u',', view)), Cells(expected));
  }
  ASSERT_EQ(data.size(), before.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    ASSERT_EQ(data[i].text, before[i].text) << i;
  }
}

}  // namespace
}  // namespace termsift
