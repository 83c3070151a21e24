/*
 * Lays out the rows of a result table as typed cells and passes them to a sink one by one. Column
 * names and cells come from separate functions, so both must keep the same order, or values end up
 * under the wrong name.
 */
#include "core/results/exportrows.h"

#include <cmath>

#include "core/results/resultsort.h"

namespace termsift {

std::vector<std::string_view> ExportColumnNames(std::span<const MeasureColumn* const> measures,
                                                bool withFile) {
  std::vector<std::string_view> names;
  if (withFile) names.push_back("file");
  for (const std::string_view name : {"type", "mr", "freq_reference", "freq_text", "lcl", "ucl",
                                      "total_reference", "total_text"}) {
    names.push_back(name);
  }
  for (const MeasureColumn* column : measures) names.push_back(column->name);
  return names;
}

void ExportTableRows(const ResultTable& table, std::optional<std::u16string_view> file,
                     ExportSink& sink) {
  std::vector<ExportCell> cells;
  // Row 0 holds the headers.
  for (std::size_t row = 1; row < table.RowCount(); ++row) {
    const TDatova& record = table.Record(row);
    cells.clear();
    if (file) cells.emplace_back(*file);
    // Text cells are views that own nothing, so a sink that keeps a text must copy it.
    cells.emplace_back(table.Word(row));
    cells.emplace_back(record.LPR);
    for (const Count count :
         {record.F, record.FSub, record.LCL, record.UCL, table.D(), table.Subd()}) {
      cells.emplace_back(count);
    }
    for (int column = ResultTable::kColumnCount; column < table.ColumnCount(); ++column) {
      const double value = table.MeasureValue(row, column);
      // Measure columns follow the fixed ones, so column kColumnCount is measure 0.
      const MeasureColumn& measure =
          *table.Measures()[static_cast<std::size_t>(column - ResultTable::kColumnCount)];
      // A value the files were not counted for is an empty cell, not a NaN.
      if (measure.fromFiles && std::isnan(value)) {
        cells.emplace_back(std::u16string_view());
      } else {
        cells.emplace_back(value);
      }
    }
    sink.Row(cells);
  }
}

void ExportResultRows(const ResultList& results, char16_t decimalSeparator, const TableView& view,
                      std::optional<std::u16string_view> file, ExportSink& sink) {
  // The temporary sorted table lives until the whole call ends, so it outlasts every cell that
  // refers to it.
  ExportTableRows(MrSortedTable(results, decimalSeparator, view), file, sink);
}

}  // namespace termsift
