#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "core/results/resultlist.h"
#include "core/results/resulttable.h"

namespace termsift {

// One cell of an exported row: a text (a word type, a file name), a count, or a real.
using ExportCell = std::variant<std::u16string_view, Count, double>;

// Receives an export: the column names once, then one row after another.
class ExportSink {
 public:
  virtual ~ExportSink() = default;
  virtual void Columns(std::span<const std::string_view> names) = 0;
  virtual void Row(std::span<const ExportCell> cells) = 0;
};

// type, mr, freq_reference, freq_text, lcl, ucl, total_reference, total_text, then the measures'
// columns; "file" first when `withFile`.
std::vector<std::string_view> ExportColumnNames(std::span<const MeasureColumn* const> measures,
                                                bool withFile);

// Hands every data row of the table, top to bottom, to `sink`, with `file` first when given.
// The columns were named before (ExportColumnNames with the table's measures).
void ExportTableRows(const ResultTable& table, std::optional<std::u16string_view> file,
                     ExportSink& sink);

// The rows of one run's results as an export has them: sorted by MR, largest first, as the
// result file is, then as `view` shows them; `file` first in every row when given. The results
// keep their order.
void ExportResultRows(const ResultList& results, char16_t decimalSeparator, const TableView& view,
                      std::optional<std::u16string_view> file, ExportSink& sink);

}  // namespace termsift
