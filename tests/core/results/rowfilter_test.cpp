/*
 * Checks which row positions ShownRows() keeps for a RowFilter, using five fixed rows already in
 * MR order.
 */
#include "core/results/rowfilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace termsift {
namespace {

ResultData Rows() {
  // MR, F, FSub: the order is that of a sort by MR, largest first.
  ResultData data;
  const struct {
    double mr;
    Count fsub;
  } rows[] = {{5.0, 10}, {2.0, 1}, {1.0, 7}, {1.0, 2}, {0.5, 3}};
  // F is 100 in each row, so a minimum frequency of 3 can tell the rows apart by FSub alone.
  for (const auto& row : rows) data.push_back({u"w", {row.mr, 100, row.fsub, 2, 6}});
  return data;
}

TEST(RowFilter, KeepsTheRowsItIsAskedFor) {
  struct Case {
    RowFilter filter;
    std::vector<std::uint32_t> expected;
  };
  // The top limit counts rows that passed the other tests: {2, 2, true} gives 0 and 4, while
  // cutting to two rows first would leave just 0. A top of 0 keeps nothing, and no value means no
  // limit.
  const Case cases[] = {
      {{}, {0, 1, 2, 3, 4}},
      {{3, std::nullopt, false}, {0, 2, 4}},
      {{0, 2, false}, {0, 1}},
      {{0, 0, false}, {}},
      {{0, std::nullopt, true}, {0, 1, 4}},
      {{2, 2, true}, {0, 4}},
      {{0, 100, false}, {0, 1, 2, 3, 4}},
  };
  const ResultData data = Rows();
  for (const Case& c : cases) {
    EXPECT_EQ(ShownRows(data, c.filter), c.expected)
        << c.filter.minimumFrequency << ' ' << c.filter.top.value_or(999) << ' '
        << c.filter.hideMrOne;
  }
}

}  // namespace
}  // namespace termsift
