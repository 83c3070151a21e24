#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/results/resultlist.h"
#include "core/results/rowfilter.h"
#include "core/stats/measures.h"

namespace termsift {

// What a table shows of a result list: the measures after the six columns, and which rows.
struct TableView {
  std::vector<const MeasureColumn*> measures;
  RowFilter filter;
  bool operator==(const TableView&) const = default;
};

// The cell texts of the result table, row 0 being the header row: the six columns of every
// table, then the view's measures. A new table is blank (2 rows of 6 empty cells) until the first
// Fill. It keeps a copy of the list's entries (so it shows them after the list changes) and makes
// cell texts on demand, so a million rows cost no million strings.
class ResultTable {
 public:
  static constexpr int kColumnCount = 6;  // the columns every table has

  // Rewrites every cell from the list (an absent list counts as empty).
  void Fill(const ResultList& list, char16_t decimalSeparator, const TableView& view = {});
  // The same, taking the list's entries in `order` (a permutation of their positions) as if the
  // list were sorted so, without changing it.
  void Fill(const ResultList& list, char16_t decimalSeparator, const TableView& view,
            std::span<const std::uint32_t> order);

  std::size_t RowCount() const;
  // The data rows, 1 to DataRowCount(); none before the first Fill.
  std::size_t DataRowCount() const { return records_.size(); }
  int ColumnCount() const { return kColumnCount + static_cast<int>(measures_.size()); }
  // Cell text, UTF-16 as the table shows it.
  std::u16string Cell(std::size_t row, int column) const;
  // The same text appended to `out`, so that copying many cells makes no string for each.
  void AppendCell(std::u16string& out, std::size_t row, int column) const;
  // The same cell text in UTF-8, appended to `out`: number cells are made in UTF-8 to begin
  // with, so a writer saves their way through UTF-16 and back.
  void AppendCellUtf8(std::string& out, std::size_t row, int column) const;

  // The values behind the cells of data row `row` (1 for the first entry).
  const TDatova& Record(std::size_t row) const { return records_[row - 1]; }
  std::u16string_view Word(std::size_t row) const;
  // The value of measure column `column` (kColumnCount and up) in data row `row`.
  double MeasureValue(std::size_t row, int column) const;
  const std::vector<const MeasureColumn*>& Measures() const { return measures_; }
  Count D() const { return D_; }
  Count Subd() const { return Subd_; }
  const ResultSettings& Settings() const { return settings_; }
  const DispersionTable* Spread() const { return dispersion_.get(); }

 private:
  std::u16string Header(int column) const;
  // Keeps the entries at `shown`, in that order, with the list's totals and the view.
  void Take(const ResultList& list, std::span<const std::uint32_t> shown, char16_t decimalSeparator,
            const TableView& view);

  bool filled_ = false;
  // The entries' texts one after another, so a refill copies two arrays and not a million
  // separate strings; row i's text ends at textEnds_[i].
  std::u16string texts_;
  std::vector<std::size_t> textEnds_;
  std::vector<TDatova> records_;
  std::vector<const MeasureColumn*> measures_;
  Count D_ = 0;
  Count Subd_ = 0;
  ResultSettings settings_;
  std::shared_ptr<const DispersionTable> dispersion_;
  char16_t separator_ = u'.';
};

// The 2x2 table of a result record: its counts and the totals without the text in the reference.
KeynessCounts CountsOf(const TDatova& record, Count D, Count Subd);
// What the measures of the word type `word` with `record` are computed from; `dispersion` may
// be null.
MeasureInput MeasureInputOf(std::u16string_view word, const TDatova& record, Count D, Count Subd,
                            const DispersionTable* dispersion);

}  // namespace termsift
