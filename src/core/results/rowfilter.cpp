/*
 * Picks the positions of the entries a filter keeps, walking the data either as stored or in a
 * given order.
 */
#include "core/results/rowfilter.h"

#include <algorithm>

namespace termsift {

namespace {

// `positionAt(i)` is the position of the i-th entry in the order the rows are taken in.
template <class PositionAt>
std::vector<std::uint32_t> Shown(const ResultData& data, const RowFilter& filter,
                                 PositionAt positionAt) {
  std::vector<std::uint32_t> rows;
  const std::size_t limit = filter.top.value_or(data.size());
  rows.reserve(std::min(limit, data.size()));
  // The limit counts kept rows, not visited ones: with top = 2, minimumFrequency = 5 and FSub
  // values 3, 9, 7, 8, the result is positions 1 and 2.
  for (std::size_t i = 0; i < data.size() && rows.size() < limit; ++i) {
    const std::uint32_t position = positionAt(i);
    const TDatova& record = data[position].record;
    if (record.FSub < filter.minimumFrequency) continue;
    if (filter.hideMrOne && record.LPR == 1.0) continue;
    rows.push_back(position);
  }
  return rows;
}

}  // namespace

std::vector<std::uint32_t> ShownRows(const ResultData& data, const RowFilter& filter) {
  return Shown(data, filter, [](std::size_t i) { return static_cast<std::uint32_t>(i); });
}

std::vector<std::uint32_t> ShownRows(const ResultData& data, const RowFilter& filter,
                                     std::span<const std::uint32_t> order) {
  // `order` needs at least as many positions as the data has entries, since i may run through them
  // all.
  return Shown(data, filter, [order](std::size_t i) { return order[i]; });
}

}  // namespace termsift
