/*
 * Turns the top rows of a result table into bars for a plot, stopping at the end of the data or at
 * the requested count.
 */
#include "core/results/plotbars.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace termsift {

namespace {

constexpr int kMrColumn = 1;

double Ratio(Count k, Count limit) {
  // This covers 0 of 0 too, which a division would make NaN.
  if (limit == 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(k) / static_cast<double>(limit);
}

}  // namespace

std::vector<PlotBar> PlotBars(const ResultTable& table, int column, std::size_t count) {
  const std::size_t rows = table.DataRowCount();
  std::vector<PlotBar> bars;
  bars.reserve(std::min(rows, count));
  for (std::size_t row = 1; row <= rows && bars.size() < count; ++row) {
    const TDatova& record = table.Record(row);
    PlotBar bar;
    bar.word = std::u16string(table.Word(row));
    // A NaN ratio fails both comparisons and gets 0.
    bar.direction = record.LPR > 1.0 ? 1 : record.LPR < 1.0 ? -1 : 0;
    if (column == kMrColumn) {
      bar.value = record.LPR;
      // The larger limit gives the smaller ratio: frequency 12 with limits 4 and 8 spans 1.5 to 3.
      bar.low = Ratio(record.FSub, record.UCL);
      bar.high = Ratio(record.FSub, record.LCL);
    } else {
      bar.value = table.MeasureValue(row, column);
      bar.low = bar.high = std::numeric_limits<double>::quiet_NaN();
    }
    bars.push_back(std::move(bar));
  }
  return bars;
}

}  // namespace termsift
