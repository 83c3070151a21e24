#include "core/results/rowfilter.h"

namespace termsift {

std::vector<std::uint32_t> ShownRows(const ResultData& data, const RowFilter& filter) {
  std::vector<std::uint32_t> rows;
  const std::size_t limit = filter.top.value_or(data.size());
  for (std::size_t i = 0; i < data.size() && rows.size() < limit; ++i) {
    const TDatova& record = data[i].record;
    if (record.FSub < filter.minimumFrequency) continue;
    if (filter.hideMrOne && record.LPR == 1.0) continue;
    rows.push_back(static_cast<std::uint32_t>(i));
  }
  return rows;
}

}  // namespace termsift
