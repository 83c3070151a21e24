#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/results/resulttable.h"

namespace termsift {

// One bar of the keyness plot: a word type and the value of the plotted column.
struct PlotBar {
  std::u16string word;
  double value = 0.0;
  // For MR the ratios the confidence limits allow, k/UCL to k/LCL (a zero limit gives
  // infinity); NaN for every other column.
  double low = 0.0;
  double high = 0.0;
  int direction = 0;  // +1 a positive keyword (MR > 1), -1 a negative one (MR < 1), 0 neither
};

// The first `count` data rows of the table, in its order, with the values of `column`: 1 (MR)
// or a measure column.
std::vector<PlotBar> PlotBars(const ResultTable& table, int column, std::size_t count);

}  // namespace termsift
