#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/results/resultlist.h"

namespace termsift {

// Which rows of the results are shown and exported; the statistics never change with it.
struct RowFilter {
  Count minimumFrequency = 0;      // fewer tokens in the text to explore hide the row
  std::optional<std::size_t> top;  // at most this many rows, the first in the current order
  bool hideMrOne = false;          // hide the rows whose MR is exactly 1, which are not keywords
  bool operator==(const RowFilter&) const = default;
};

// The positions of the entries the filter keeps, in the order of `data`.
std::vector<std::uint32_t> ShownRows(const ResultData& data, const RowFilter& filter);
// The same, taking the entries in `order` (a permutation of their positions) as if the data were
// sorted so; the positions come in that order.
std::vector<std::uint32_t> ShownRows(const ResultData& data, const RowFilter& filter,
                                     std::span<const std::uint32_t> order);

}  // namespace termsift
