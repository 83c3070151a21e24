#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/results/resultlist.h"

namespace termsift {

// The cell texts of the six-column result table, row 0 being the header row. A new table is
// blank (2 rows of empty cells) until the first Fill. It keeps a copy of the list's entries
// (so it shows them after the list changes) and makes cell texts on demand, so a million rows cost
// no million strings.
class ResultTable {
 public:
  static constexpr int kColumnCount = 6;

  // Rewrites every cell from the list (an absent list counts as empty).
  void Fill(const ResultList& list, char16_t decimalSeparator);

  std::size_t RowCount() const;
  // Cell text, UTF-16 as the table shows it.
  std::u16string Cell(std::size_t row, int column) const;

 private:
  bool filled_ = false;
  // The entries' texts one after another, so a refill copies two arrays and not a million
  // separate strings; row i's text ends at textEnds_[i].
  std::u16string texts_;
  std::vector<std::size_t> textEnds_;
  std::vector<TDatova> records_;
  Count D_ = 0;
  Count Subd_ = 0;
  char16_t separator_ = u'.';
};

}  // namespace termsift
